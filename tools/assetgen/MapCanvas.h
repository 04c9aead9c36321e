// Small drawing helpers over the world grid shared by the map painters.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/assetgen/Noise.h"
#include "tools/assetgen/WorldMap.h"

struct GridPoint {
  float X, Z;
};

// Smooth noise over the grid in [0, 1], features about `scale` cells wide.
float MapNoise(float x, float z, float scale, uint32_t seed);
// Distance from (x, z) to a polyline.
float DistanceToLine(float x, float z, const std::vector<GridPoint>& line);
// Every cell within `radius` of the polyline.
template <class F>
void ForCellsNearLine(const std::vector<GridPoint>& line, float radius, F visit) {
  for (int z = 1; z <= WorldMap::Lines; ++z)
    for (int x = 0; x < WorldMap::Width; ++x)
      if (DistanceToLine(x, z, line) <= radius) visit(x, z);
}
void FillRect(WorldMap& map, int x0, int z0, int x1, int z1, uint8_t code);  // inclusive
bool IsSnowArea(float x, float z);
// The rivers and lakes, shared by the landscape and the paths.
const std::vector<GridPoint>& NorthRiver();
const std::vector<GridPoint>& EastRiver();
const std::vector<GridPoint>& WestRiver();
bool InCentralLake(float x, float z);
bool InSouthPond(float x, float z);
