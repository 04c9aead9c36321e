// Where a tile code's picture lies in the atlas "overworld", and a square
// of it: the tile lists, the blocks, the map view and the edit panel cut
// their pictures so.
#include "toolkit/kebsdlgl.h"
#include "world/file/AtlasLayout.h"
#include "world/VornaTiles.h"

TAtlasCell AtlasCell(int code) {
  float u = AtlasSlot(code).Column / float(AtlasColumns);
  float v = AtlasSlot(code).Row / float(AtlasRows);
  return {u + 0.001f, u + 1.0f / AtlasColumns, 1 - v - 1.0f / AtlasRows, 0.9999f - v};
}

void AtlasSquareVertices(const TAtlasCell& a, float x0, float y0, float x1, float y1, float z) {
  glTexCoord2f(a.s0, a.t0);
  glVertex3f(x0, y0, z);
  glTexCoord2f(a.s1, a.t0);
  glVertex3f(x1, y0, z);
  glTexCoord2f(a.s1, a.t1);
  glVertex3f(x1, y1, z);
  glTexCoord2f(a.s0, a.t1);
  glVertex3f(x0, y1, z);
}
