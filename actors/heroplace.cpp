/*
 * Both ways of placing the hero end in PutHeroAt, which resets position, previous position, cells
 * and heading together.
 */
#include "actors/brekdef.h"
#include "world/file/TileEdits.h"
#include "world/file/WorldCells.h"

void PutHeroAt(float x, float z, int32_t dir) {
  if (!Hero) return;
  tbrek& hero = *Hero;
  hero.X = hero.OldX = x;
  hero.Z = hero.OldZ = z;
  // The cast truncates, so 3.7 gives cell 3, where StandingCell gives 4.
  hero.CellX = hero.NextX = static_cast<int32_t>(x);
  hero.CellZ = hero.NextZ = static_cast<int32_t>(z);
  hero.Dir = hero.OldDir = dir;
  AimCamera();
}

THeroPlacing PutHeroOnWalkableCell(int32_t& x, int32_t& z) {
  if (!Hero) return THeroPlacing::Stays;
  x = StandingCell(Hero->X);
  z = StandingCell(Hero->Z);
  // The grid test comes first because x and z index Tiles.
  if (IsGridCell(Map, x, z) && IsPassableCode(Map.Tiles[x][z])) return THeroPlacing::Stays;
  int32_t nearX, nearZ;
  if (!NearestWalkableCell(Map, x, z, nearX, nearZ)) return THeroPlacing::NoWalkableCell;
  x = nearX;
  z = nearZ;
  PutHeroAt(static_cast<float>(x), static_cast<float>(z), Hero->Dir);
  return THeroPlacing::Moved;
}
