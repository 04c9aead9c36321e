// The designed world written to "map.txt".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The grid as the game sees it after loading: cell (x, z), x = 0 .. Width-1
// along a line, z = 1 .. Lines from the file's last line to its first.
struct WorldMap {
  static constexpr int Width = 176, Lines = 128;
  std::vector<uint8_t> Cells = std::vector<uint8_t>(Width * (Lines + 1), 5);
  bool Inside(int x, int z) const { return x >= 0 && x < Width && z >= 1 && z <= Lines; }
  uint8_t Get(int x, int z) const { return Inside(x, z) ? Cells[z * Width + x] : 0; }
  void Set(int x, int z, uint8_t code) {
    if (Inside(x, z)) Cells[z * Width + x] = code;
  }
};

WorldMap MakeWorldMap();
// The file text: one line per row from z = Lines down to z = 1.
std::string MapFileText(const WorldMap& map);

// Steps of building the world, in the order MakeWorldMap runs them.
void PaintLandscape(WorldMap& map);  // grounds, snow, water, forests, hills
void PaintSettlements(WorldMap& map);  // villages, castle, farm, hamlet
void PaintPaths(WorldMap& map);      // roads and paths, bridges where they cross water
void FinishWater(WorldMap& map);     // banks and decorations by neighbours
