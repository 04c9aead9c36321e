/*
 * Passes one grid through the painting steps, where later steps overwrite or read what earlier
 * ones left, then hands its rows to MapText as numbers.
 */
#include "tools/assetgen/WorldMap.h"

#include "world/file/MapText.h"

WorldMap MakeWorldMap() {
  WorldMap map;
  PaintLandscape(map);
  PaintSettlements(map);
  PaintPaths(map);
  FinishWater(map);
  return map;
}

std::string MapFileText(const WorldMap& map) {
  std::vector<std::vector<int>> lines;
  for (int z = WorldMap::Lines; z >= 1; --z) {
    lines.emplace_back();
    for (int x = 0; x < WorldMap::Width; ++x) lines.back().push_back(map.Get(x, z));
  }
  return MapText(lines);
}
