// One 3D list and one map-view list per tile code, compiled once at start.
#include "shell/Logger.h"
#include "toolkit/kebsdlgl.h"
#include "world/file/AtlasLayout.h"
#include "world/VornaTiles.h"

namespace {

// Issues a whole glBegin/glEnd pair, so material and lighting must be set before the call; GL
// rejects such state changes between the two.
void AtlasSquare(const TAtlasCell& a, float height) {
  glBegin(GL_QUADS);
  AtlasSquareVertices(a, -0.5f, -0.5f, 0.5f, 0.5f, height);
  glEnd();
}

void FlatTile(const TAtlasCell& a) {
  CountedDisable(GL_LIGHTING);
  Materials->SetMaterial("overworld");
  AtlasSquare(a, -0.5f);
}

// There is no default case, so a new shape without a case here would compile into a list that
// draws nothing.
void TileShape(int c, const TAtlasCell& a) {
  switch (TileCode(c).Shape) {
    case TTileShape::BrownMound:
    case TTileShape::GreenMound:
    case TTileShape::SnowMound: DrawMound(c, 0.5f); break;
    case TTileShape::Ground: DrawGround(c, 0.5); break;
    case TTileShape::Flat: FlatTile(a); break;
    case TTileShape::Rocks: DrawRocks(c, 0.5f); break;
    case TTileShape::Water: DrawWater(0.5); break;
    case TTileShape::Tree: DrawTree(c, 0.5f); break;
    case TTileShape::Bridge: DrawBridge(c, 0.5); break;
    case TTileShape::Block:
    // A code with no shape still gets a full block, so its list is not empty.
    case TTileShape::None: DrawBlock(a, AllBlockSides); break;
  }
}

void CompileMapViewList(int c, const TAtlasCell& a) {
  // The list name is base plus code: with a base of 101, code 5 is list 106.
  CountedNewList(MapTileLists + c, GL_COMPILE);
  CountedDisable(GL_CULL_FACE);
  Materials->SetMaterial("overworld");
  CountedDisable(GL_LIGHTING);
  // Recorded without a push or pop, so the half turn stays in the current matrix after each call
  // of the list.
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
  // glGenLists returns the first name of a contiguous range, or 0 on failure.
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


// Returns 0, GL's name for no texture, when Materials is null or has no "overworld" entry.
static GLuint AtlasTexture() {
  const TMaterialRec* atlas = Materials ? Materials->Find("overworld") : nullptr;
  return atlas ? atlas->Texture : 0;
}

// Needs a current GL context. If list allocation fails, it returns before changing GL state or
// baking anything.
void BuildWorldLists() {
  if (!MakeListBlocks()) return;
  glMatrixMode(GL_MODELVIEW);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  CountedEnable(GL_TEXTURE_2D);
  CountedDisable(GL_BLEND);
  CountedEnable(GL_DEPTH_TEST);
  CountedEnable(GL_COLOR_MATERIAL);
  BakeMapShades(AtlasTexture());
  for (int c = 0; c < TileCodeCount; ++c) {
    // One cell lookup feeds both lists, so the two views take the same atlas square.
    const TAtlasCell atlas = AtlasCell(c);
    CompileMapViewList(c, atlas);
    CompileTileList(c, atlas);
  }
  BuildBlockLists();
}
