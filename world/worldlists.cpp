// One 3D list and one map-view list per tile code, compiled once at start.
#include "shell/Logger.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

// Code c's picture in the 16 x 8 atlas, row 0 at the top of the image. The
// left and top edges are pulled in a little so the neighbours never bleed.
struct TAtlasCell {
  float s0, s1, t0, t1;
};

TAtlasCell AtlasCell(int code) {
  float u = (code % 16) / 16.0f;
  float v = (code / 16) / 8.0f;
  return {u + 0.001f, u + 0.0625f, 1 - v - 0.125f, 0.9999f - v};
}

void AtlasSquare(const TAtlasCell& a, float height) {
  glBegin(GL_QUADS);
  glTexCoord2f(a.s0, a.t0);
  glVertex3f(-0.5f, -0.5f, height);
  glTexCoord2f(a.s1, a.t0);
  glVertex3f(0.5f, -0.5f, height);
  glTexCoord2f(a.s1, a.t1);
  glVertex3f(0.5f, 0.5f, height);
  glTexCoord2f(a.s0, a.t1);
  glVertex3f(-0.5f, 0.5f, height);
  glEnd();
}

// Each face runs top-left, top-right, bottom-right, bottom-left: the picture
// stands upright on the sides.
void BlockFaces(const TAtlasCell& a) {
  static const float Faces[5][4][3] = {
      {{-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}},
      {{0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}},
      {{-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}},
      {{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}},
      {{-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}},
  };
  const float st[4][2] = {{a.s0, a.t1}, {a.s1, a.t1}, {a.s1, a.t0}, {a.s0, a.t0}};
  glBegin(GL_QUADS);
  for (const auto& face : Faces)
    for (int corner = 0; corner < 4; ++corner) {
      glTexCoord2f(st[corner][0], st[corner][1]);
      glVertex3fv(face[corner]);
    }
  glEnd();
}

void FlatTile(const TAtlasCell& a) {
  CountedDisable(GL_LIGHTING);
  Materials->SetMaterial("overworld");
  AtlasSquare(a, -0.5f);
}

void Block(const TAtlasCell& a) {
  CountedDisable(GL_LIGHTING);
  CountedDisable(GL_CULL_FACE);
  Materials->SetMaterial("overworld");
  BlockFaces(a);
  CountedEnable(GL_CULL_FACE);
}

bool IsMound(int c) {
  return c <= 4 || c == 35 || (c >= 37 && c <= 39) || (c >= 61 && c <= 66) || c == 69 || c == 70 || c == 94;
}

bool IsWater(int c) {
  return (c >= 9 && c <= 15) || (c >= 52 && c <= 55) || (c >= 75 && c <= 86) || (c >= 88 && c <= 90) || c == 101;
}

void TileShape(int c, const TAtlasCell& a) {
  if (IsMound(c))
    DrawMound(c, 0.5f);
  else if (c == 5 || c == 36 || c == 48)
    DrawGround(c, 0.5);
  else if (c == 6 || c == 7 || c == 41 || c == 67)
    FlatTile(a);
  else if (c == 8 || c == 71)
    DrawRocks(c, 0.5f);
  else if (IsWater(c))
    DrawWater(0.5);
  else if (c == 49 || c == 50 || c == 95)
    DrawTree(c, 0.5f);
  else if (c == 68 || c == 87)
    DrawBridge(c, 0.5);
  else
    Block(a);
}

void CompileMapViewList(int c, const TAtlasCell& a) {
  CountedNewList(MapTileLists + c, GL_COMPILE);
  CountedDisable(GL_CULL_FACE);
  Materials->SetMaterial("overworld");
  CountedDisable(GL_LIGHTING);
  glRotatef(180, 0, 1, 0);
  AtlasSquare(a, 0);
  CountedEnable(GL_CULL_FACE);
  CountedEndList();
}

// Every shape sets its own lighting and material before it draws.
void CompileTileList(int c, const TAtlasCell& a) {
  CountedNewList(TileLists + c, GL_COMPILE);
  CountedEnable(GL_CULL_FACE);
  TileShape(c, a);
  CountedEndList();
}

// Both blocks or neither: a half-made pair would have the map view and the
// 3D view disagree about which codes can be drawn.
bool MakeListBlocks() {
  MapTileLists = glGenLists(TileCodeCount);
  TileLists = glGenLists(TileCodeCount);
  if (MapTileLists != 0 && TileLists != 0) return true;
  if (MapTileLists != 0) glDeleteLists(MapTileLists, TileCodeCount);
  if (TileLists != 0) glDeleteLists(TileLists, TileCodeCount);
  MapTileLists = TileLists = 0;
  Log.LogError("glGenLists failed: the world has no tiles to draw", "BuildWorldLists");
  return false;
}

}  // namespace

bool HasTileList(uint8_t code) { return code < TileCodeCount && TileLists != 0 && MapTileLists != 0; }

void BuildWorldLists() {
  if (!MakeListBlocks()) return;
  glMatrixMode(GL_MODELVIEW);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  CountedEnable(GL_TEXTURE_2D);
  CountedDisable(GL_BLEND);
  CountedEnable(GL_DEPTH_TEST);
  CountedEnable(GL_COLOR_MATERIAL);
  for (int c = 0; c < TileCodeCount; ++c) {
    const TAtlasCell atlas = AtlasCell(c);
    CompileMapViewList(c, atlas);
    CompileTileList(c, atlas);
  }
}
