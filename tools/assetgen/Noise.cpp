/*
 * Turns integers into repeatable pseudo-random values and builds patterns on them. ValueNoise
 * blends the hashes of the four lattice corners round a point, Fbm2 sums that over octaves, and
 * Cellular scatters one point per cell. These keep no state, so equal arguments give equal
 * results, and they wrap lattice indices before hashing, which makes the patterns repeat. Rng
 * stands apart and carries its state from call to call.
 */
#include "tools/assetgen/Noise.h"

#include <cmath>

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Only 24 bits are kept, which a float holds exactly, so the largest result is 1 - 2^-24 and never
// a rounded 1.
float Hash01(uint32_t a, uint32_t b, uint32_t c) { return (Hash(a, b, c) >> 8) * (1.0f / 16777216.0f); }

namespace {

// The added period lifts a negative remainder: -1 with period 4 gives -1 + 4 = 3.
int Wrap(int v, int period) { return ((v % period) + period) % period; }

float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

float ValueNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = Smooth(x - ix), fy = Smooth(y - iy);
  auto v = [&](int i, int j) { return Hash01(Wrap(i, periodX), Wrap(j, periodY), seed); };
  float a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * fx;
  float b = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * fx;
  return a + (b - a) * fy;
}

float Fbm2(float x, float y, int periodX, int periodY, int octaves, uint32_t seed) {
  float sum = 0, weight = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += ValueNoise(x, y, periodX, periodY, seed + o * 101) * weight;
    total += weight;
    x *= 2;
    y *= 2;
    // Periods double with the coordinates, so each octave still repeats over the caller's original
    // distance.
    periodX *= 2;
    periodY *= 2;
    weight *= 0.5f;
  }
  return sum / total;
}

float Fbm(float x, float y, int period, int octaves, uint32_t seed) {
  return Fbm2(x, y, period, period, octaves, seed);
}

float Cellular(float x, float y, int period, uint32_t seed, float* secondOut, uint32_t* idOut) {
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  float best = 9, second = 9;
  uint32_t bestId = 0;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      uint32_t cx = Wrap(ix + i, period), cy = Wrap(iy + j, period);
      // The jitter is hashed from the wrapped cell but added to the unwrapped one, so distances
      // stay right across the seam.
      float px = ix + i + 0.15f + 0.7f * Hash01(cx, cy, seed);
      float py = iy + j + 0.15f + 0.7f * Hash01(cx, cy, seed + 7);
      float d = std::hypot(x - px, y - py);
      if (d < best) {
        second = best;
        best = d;
        bestId = Hash(cx, cy, seed + 13);
      } else if (d < second) {
        second = d;
      }
    }
  if (secondOut) *secondOut = second;
  if (idOut) *idOut = bestId;
  return best;
}

// A zero state would stay zero for good; the constructor's + 1 makes seed 0 start at 1.
uint32_t Rng::Next() {
  State ^= State << 13;
  State ^= State >> 17;
  State ^= State << 5;
  return State;
}

float Rng::Unit() { return (Next() >> 8) * (1.0f / 16777216.0f); }
int Rng::Below(int n) { return n > 0 ? int(Next() % uint32_t(n)) : 0; }
float Rng::Range(float a, float b) { return a + (b - a) * Unit(); }
