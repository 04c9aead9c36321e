#include "actors/herostep.h"

#include <cmath>

#include "actors/brekdef.h"
#include "shell/TrigTables.h"

THeading HeroForward(int32_t degrees) { return {-TrigTables().Cos[degrees], TrigTables().Sin[degrees]}; }

int32_t StandingCell(double v) { return static_cast<int32_t>(std::lrint(v)); }

TLookAhead LookAheadCell(double x, double z, double dx, double dz) {
  return {StandingCell(x + dx), StandingCell(z + dz)};
}

// A look-ahead cell beyond the grid's array has no tile: it counts as a wall.
bool HeroMayLookInto(const TTileMap& map, TLookAhead cell) {
  if (cell.X < 0 || cell.X >= MapSize || cell.Z < 0 || cell.Z >= MapSize) return false;
  return IsPassableCode(map.Tiles[cell.X][cell.Z]);
}
