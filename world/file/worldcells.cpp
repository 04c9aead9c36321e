/*
 * Tells which cells belong to the grid or to the file, which can be walked on, and where the hero
 * starts. HeroPlaceIn keeps the fixed start if it is walkable, and otherwise takes the nearest
 * walkable cell and a heading with an open way. HeroPlaceNote puts that choice into words.
 */
#include "world/file/WorldCells.h"


namespace {

bool WalkableAt(const TTileMap& map, int32_t x, int32_t z) {
  return IsGridCell(map, x, z) && IsPassableCode(map.Tiles[x][z]);
}

// The heading whose forward step, (-cos d, +sin d), leads to a walkable
// cell: the start's own first.
int32_t OpenHeading(const TTileMap& map, int32_t x, int32_t z) {
  // The step (0, 1) fits a heading of 90 degrees, so it must change along with HeroStartDir.
  const struct {
    int32_t Dir, dx, dz;
  } ways[] = {{HeroStartDir, 0, 1}, {180, 1, 0}, {0, -1, 0}, {270, 0, -1}};
  for (const auto& w : ways)
    if (WalkableAt(map, x + w.dx, z + w.dz)) return w.Dir;
  return HeroStartDir;
}

std::string CellText(int32_t x, int32_t z) { return "(" + std::to_string(x) + ", " + std::to_string(z) + ")"; }

}  // namespace

// foundX and foundZ are written only when a walkable cell is found; on false they keep what they
// held.
bool NearestWalkableCell(const TTileMap& map, int32_t x, int32_t z, int32_t& foundX, int32_t& foundZ) {
  int64_t best = -1;
  for (int32_t cx = 0; cx <= map.ColumnCount && cx < MapSize; ++cx)
    for (int32_t cz = 0; cz <= map.LineCount && cz < MapSize; ++cz) {
      if (!IsPassableCode(map.Tiles[cx][cz])) continue;
      const int64_t d = int64_t(cx - x) * (cx - x) + int64_t(cz - z) * (cz - z);
      // Squared distances are enough for comparing. A tie keeps the cell met first, the one with
      // the lower x, then the lower z.
      if (best >= 0 && d >= best) continue;
      best = d;
      foundX = cx;
      foundZ = cz;
    }
  return best >= 0;
}

const char* HeadingName(int32_t dir) {
  switch (dir) {
    case 0: return "west";
    case 180: return "east";
    case 270: return "south";
    default: return "north";
  }
}

// The grid has one column and one line more than the file's cells: with 10 columns and 8 lines it
// takes x 0 to 10 and z 0 to 8, the file x 0 to 9 and z 1 to 8.
bool IsGridCell(const TTileMap& map, int32_t x, int32_t z) {
  return x >= 0 && z >= 0 && x <= map.ColumnCount && z <= map.LineCount && x < MapSize && z < MapSize;
}

bool IsFileCell(const TTileMap& map, int32_t x, int32_t z) {
  return x >= 0 && z >= 1 && x < map.ColumnCount && z <= map.LineCount && x < MapSize && z < MapSize;
}

std::string FileCellsText(const TTileMap& map) {
  if (map.ColumnCount < 1 || map.LineCount < 1) return "no cells";
  return "x 0 to " + std::to_string(map.ColumnCount - 1) + ", z 1 to " + std::to_string(map.LineCount);
}

THeroPlace HeroPlaceIn(const TTileMap& map) {
  THeroPlace place{HeroStartX, HeroStartZ, HeroStartDir, false, true};
  if (WalkableAt(map, HeroStartX, HeroStartZ)) return place;
  int32_t x, z;
  if (!NearestWalkableCell(map, HeroStartX, HeroStartZ, x, z)) {
    place.Found = false;
    return place;
  }
  place = {x, z, OpenHeading(map, x, z), true, true};
  return place;
}

std::string HeroPlaceNote(const TTileMap& map, const THeroPlace& place) {
  if (place.Found && !place.Moved) return "";
  std::string why = "The hero's start " + CellText(HeroStartX, HeroStartZ);
  if (!IsFileCell(map, HeroStartX, HeroStartZ))
    why += " lies outside the world (" + FileCellsText(map) + ")";
  else
    why += " holds " + std::string(TileName(map.Tiles[HeroStartX][HeroStartZ])) + " (code " +
           std::to_string(map.Tiles[HeroStartX][HeroStartZ]) + "), which the hero cannot walk on";
  // x and z of the place are still the fixed start here, so they are not named as a new one.
  if (!place.Found) return why + ", and no cell of the world is walkable";
  return why + ": the hero starts at " + CellText(place.X, place.Z) + ", facing " + HeadingName(place.Dir);
}
