// The rule of the hero's step, one for the game's movement and for vornamap
// check: a step along one of the headings stands when the cell one cell
// length ahead of where it ends lies in the grid's array and is walkable.
// Only that cell is tested, never the one the hero stands on, and turning
// tests nothing.
#pragma once
#include <cstdint>

#include "world/file/TileMap.h"

const double HeroStepLength = 0.1;
const int32_t HeroTurnStep = 2;  // degrees; the headings are its multiples

// The way the hero faces at a heading of whole degrees 0 to 360: the unit
// vector (-cos, +sin) in grid (x, z), from the shell's tables.
struct THeading {
  double X, Z;
};
THeading HeroForward(int32_t degrees);

struct TLookAhead {
  int32_t X, Z;
};

// The cell a step ending at (x, z) along the unit vector (dx, dz) looks into.
TLookAhead LookAheadCell(double x, double z, double dx, double dz);
// Whether a step that looks into the cell stands, by the tiles alone.
bool HeroMayLookInto(const TTileMap& map, TLookAhead cell);
