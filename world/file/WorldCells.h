// Which cells a world's file holds, and where the hero starts in a world:
// the game places the hero by it, vornamap check says where.
#pragma once
#include <cstdint>
#include <string>

#include "world/file/TileMap.h"

// The grid: x 0 to ColumnCount and z 0 to LineCount, the reader's rim
// included, and always within the grid's array.
bool IsGridCell(const TTileMap& map, int32_t x, int32_t z);
// The cells the map file holds: x 0 to ColumnCount - 1, z 1 to LineCount.
// The row z = 0 and the column x = ColumnCount are the reader's rim.
bool IsFileCell(const TTileMap& map, int32_t x, int32_t z);
// Those cells as "x 0 to 39, z 1 to 30", or "no cells".
std::string FileCellsText(const TTileMap& map);
// The walkable cell of the grid nearest to (x, z), (x, z) itself when it is
// walkable; false when the grid has none.
bool NearestWalkableCell(const TTileMap& map, int32_t x, int32_t z, int32_t& foundX, int32_t& foundZ);

// The fixed start and heading when the hero may stand on that cell of the
// world; otherwise the walkable cell nearest to it, facing the
// start's heading when the cell ahead is walkable, else the first way of
// east, west and south that is.
struct THeroPlace {
  int32_t X, Z, Dir;
  bool Moved;  // not the fixed start
  bool Found;  // false: no cell of the world is walkable, the start stays
};
THeroPlace HeroPlaceIn(const TTileMap& map);
// A heading of the four the start takes: north is growing z, east growing x.
const char* HeadingName(int32_t dir);
// Why the hero does not start at the fixed start and where it stands
// instead, one sentence; empty when it starts there.
std::string HeroPlaceNote(const TTileMap& map, const THeroPlace& place);
