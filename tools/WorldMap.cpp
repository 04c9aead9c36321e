/*
 * Paints the world map in layers and writes it as comma-separated rows, highest z first, z from 1
 * and x from 0.
 */
#include "tools/WorldMap.h"

WorldMap MakeWorldMap() {
  WorldMap map;
  PaintLandscape(map);
  PaintSettlements(map);
  PaintPaths(map);
  FinishWater(map);
  return map;
}

std::string MapFileText(const WorldMap& map) {
  std::string text;
  for (int z = WorldMap::Lines; z >= 1; --z) {
    for (int x = 0; x < WorldMap::Width; ++x) {
      text += std::to_string(map.Get(x, z));
      text += ',';
    }
    text += '\n';
  }
  return text;
}
