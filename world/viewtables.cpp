// The visible-cell lists by heading, the look-at offsets and the walking bob.
// Visibility is decided here once per view distance, never per frame.
#include <cmath>
#include <cstring>

#include "shell/KebSdlMain.h"
#include "shell/TrigTables.h"
#include "world/VornaTiles.h"

namespace {

void Append(TVisibleList& list, int32_t dx, int32_t dz) {
  for (int32_t i = 0; i < list.Count; ++i)
    if (list.Cells[i].dx == dx && list.Cells[i].dz == dz) return;
  if (list.Count == MaxVisibleCells) return;  // unreachable at view distances 4 to 15
  list.Cells[list.Count++] = {dx, dz};
}

// A cone of 91 angles around the heading, from the far ring in to the hero.
void AddCone(TVisibleList& list, int heading) {
  const double* cosTable = SDLSystem.CosTable;
  const double* sinTable = SDLSystem.SinTable;
  for (int32_t r = ViewDistance; r >= 0; --r) {
    bool havePrevious = false;
    TCellOffset previous{0, 0};
    for (int a = heading - 45; a <= heading + 45; ++a) {
      const int angle = WrapDegrees(a);
      int32_t dx = -static_cast<int32_t>(std::trunc(r * cosTable[angle]));
      int32_t dz = static_cast<int32_t>(std::trunc(r * sinTable[angle]));
      if (havePrevious && previous.dx == dx && previous.dz == dz) continue;
      Append(list, dx, dz);
      previous = {dx, dz};
      havePrevious = true;
    }
  }
}

// The 5 x 5 cells around the hero that the cone missed: beside and behind.
void AddSquare(TVisibleList& list) {
  for (int32_t dx = -2; dx <= 2; ++dx)
    for (int32_t dz = -2; dz <= 2; ++dz) Append(list, dx, dz);
}

}  // namespace

void ComputeViewTables() {
  memset(VisibleCells, 0, sizeof VisibleCells);
  memset(LookX, 0, sizeof LookX);
  memset(LookZ, 0, sizeof LookZ);
  memset(BobTable, 0, sizeof BobTable);
  for (int d = 0; d <= 360; ++d) {
    LookX[d] = static_cast<float>(-SDLSystem.CosTable[d] * 16);
    LookZ[d] = static_cast<float>(-SDLSystem.SinTable[d] * 16);
    BobTable[d] = static_cast<float>(std::fabs(0.05 * SDLSystem.SinTable[d]) + 0.15);
    if (ViewDistance >= 0) AddCone(VisibleCells[d], d);
    AddSquare(VisibleCells[d]);
  }
}
