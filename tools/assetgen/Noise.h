// Deterministic noise: a hash, a seeded generator, and value noise that
// repeats with a chosen period so textures tile without seams.
#pragma once
#include <cstdint>

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
float Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);  // in [0, 1)

// Smooth value noise in [0, 1] on a lattice that repeats every `period`
// units on both axes.
float ValueNoise(float x, float y, int periodX, int periodY, uint32_t seed);
// Sum of octaves, each of double frequency and half weight; normalised to [0, 1].
float Fbm(float x, float y, int period, int octaves, uint32_t seed);
// The same with separate periods across and down, for stretched patterns.
float Fbm2(float x, float y, int periodX, int periodY, int octaves, uint32_t seed);
// Distance to the nearest of a repeating set of jittered points (cells of
// size 1), in cell units: a cellular pattern for cobbles, scales and stones.
float Cellular(float x, float y, int period, uint32_t seed, float* secondOut = nullptr,
               uint32_t* idOut = nullptr);

// A small sequence generator for placing things.
struct Rng {
  explicit Rng(uint32_t seed) : State(seed * 2654435761u + 1) {}
  uint32_t State;
  uint32_t Next();
  float Unit();                // [0, 1)
  int Below(int n);            // [0, n)
  float Range(float a, float b);
};
