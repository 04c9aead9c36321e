/*
 * Supplies the noise, distances and outlines that decide what lies on a grid cell. Each river is a
 * bent polyline built on the first call and then shared by reference, so callers measure against
 * the same line. The snow edge and lake shores are simple formulas roughened by MapNoise.
 */
#include "tools/assetgen/MapCanvas.h"

#include <algorithm>
#include <cmath>

float MapNoise(float x, float z, float scale, uint32_t seed) {
  return Fbm(x / scale, z / scale, 64, 3, seed);
}

float DistanceToLine(float x, float z, const std::vector<GridPoint>& line) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    float ax = line[i].X, az = line[i].Z, vx = line[i + 1].X - ax, vz = line[i + 1].Z - az;
    float len2 = vx * vx + vz * vz;
    float t = len2 > 0 ? std::clamp(((x - ax) * vx + (z - az) * vz) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, std::hypot(x - ax - vx * t, z - az - vz * t));
  }
  return best;
}

void FillRect(WorldMap& map, int x0, int z0, int x1, int z1, uint8_t code) {
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) map.Set(x, z, code);
}

bool IsSnowArea(float x, float z) {
  // The smaller margin to z = 86 and x = 70, shifted by up to 4 cells either way by the noise.
  float edge = std::min(z - 86, 70 - x) + 8 * (MapNoise(x, z, 10, 3) - 0.5f);
  return edge > 0;
}

namespace {

std::vector<GridPoint> Meander(GridPoint from, GridPoint to, float amplitude, float wavelength) {
  std::vector<GridPoint> line;
  float dx = to.X - from.X, dz = to.Z - from.Z, len = std::hypot(dx, dz);
  int steps = std::max(2, int(len));
  for (int i = 0; i <= steps; ++i) {
    // The second sine fades the bend out at both ends, so rivers meet their given points. The
    // points from and to must differ, since len divides below.
    float t = float(i) / steps, bend = amplitude * std::sin(t * len / wavelength * 6.2831853f) *
                                       std::sin(t * 3.14159265f);
    line.push_back({from.X + dx * t - dz / len * bend, from.Z + dz * t + dx / len * bend});
  }
  return line;
}

}  // namespace

const std::vector<GridPoint>& NorthRiver() {
  static const auto line = Meander({86, 130}, {96, 74}, 4, 30);
  return line;
}

const std::vector<GridPoint>& EastRiver() {
  static const auto line = Meander({108, 68}, {178, 64}, 3, 26);
  return line;
}

const std::vector<GridPoint>& WestRiver() {
  static const std::vector<GridPoint> line = [] {
    std::vector<GridPoint> all = Meander({88, 66}, {38, 58}, 3, 24);
    auto bend = Meander({38, 58}, {25, 44}, 1, 20);
    // Skips the point shared with the previous stretch.
    all.insert(all.end(), bend.begin() + 1, bend.end());
    auto south = Meander({25, 44}, {24, 26}, 0.5f, 20);
    all.insert(all.end(), south.begin() + 1, south.end());
    return all;
  }();
  return line;
}

bool InCentralLake(float x, float z) {
  float dx = (x - 98) / 14, dz = (z - 68) / 9;
  // The noise moves the rim between 0.85 and 1.15 of the ellipse, so the half width of 14 varies
  // from 11.9 to 16.1 cells.
  return std::hypot(dx, dz) < 0.85f + 0.3f * MapNoise(x, z, 5, 7);
}

bool InSouthPond(float x, float z) {
  float dx = (x - 22) / 7, dz = (z - 20) / 6;
  return std::hypot(dx, dz) < 0.85f + 0.3f * MapNoise(x, z, 4, 8);
}
