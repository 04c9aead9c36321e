/*
 * Sorts tile codes into groups; IsWater's ranges must cover exactly WaterByBanks and WaterDecor
 * together.
 */
#include "tools/TileCodes.h"

#include <algorithm>

namespace codes {

bool IsWater(int c) {
  return (c >= 9 && c <= 15) || (c >= 52 && c <= 55) || (c >= 75 && c <= 86) ||
         (c >= 88 && c <= 90) || c == 101;
}

bool IsWalkable(int c) { return std::find(Walkable.begin(), Walkable.end(), c) != Walkable.end(); }

}  // namespace codes
