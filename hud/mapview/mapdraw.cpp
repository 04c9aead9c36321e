// The flat map seen from above, with the hero's and the monsters' markers.
#include <GL/gl.h>
#include <algorithm>
#include <cmath>

#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "hud/mapview/mapcamera.h"
#include "hud/mapview/mapview.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"
#include "world/file/WorldCells.h"

int32_t MapCellsVisited = 0;

// The part of -reach..reach whose cells, counted from the centre, lie inside
// 0..count: at any zoom never more than the grid's cells.
struct TCellRange {
  int32_t First, Last;
};
static TCellRange CellsInside(int64_t centre, int64_t reach, int32_t count) {
  const int64_t first = std::max<int64_t>(-reach, -centre);
  const int64_t last = std::min<int64_t>(reach, count - centre);
  return {static_cast<int32_t>(first), static_cast<int32_t>(last)};
}

// The cell i across and j up from the view's centre, and its distance from
// Hero->CellX, Hero->CellZ, the cell the map centres on.
struct TMapCell {
  int32_t i, j, x, z;
  float d;
};

static TMapCell MapCell(int32_t i, int32_t j) {
  const int32_t x = static_cast<int32_t>(MapCentreX() + i);
  const int32_t z = static_cast<int32_t>(MapCentreZ() + j);
  const float d = std::sqrt(static_cast<float>((x - Hero->CellX) * (x - Hero->CellX) +
                                               (z - Hero->CellZ) * (z - Hero->CellZ)));
  return {i, j, x, z, d};
}

// Rows from the top down, each from the left, but only the cells inside the
// grid are visited.
template <class TDraw>
static void ForEachMapCell(TDraw draw) {
  const TMapReach reach = MapReach();
  const TCellRange cols = CellsInside(MapCentreX(), reach.Across, Map.ColumnCount);
  const TCellRange rows = CellsInside(MapCentreZ(), reach.Up, Map.LineCount);
  for (int32_t j = rows.Last; j >= rows.First; --j)
    for (int32_t i = cols.First; i <= cols.Last; ++i) draw(MapCell(i, j));
}

// 0 for a cell inside the map's radius, 1 beyond it: the index of its shade.
static int MapShade(const TMapCell& c) { return c.d <= Map.MapRadius ? 0 : 1; }

// The cell's square as its map-view list lies (the atlas picture turned half
// about y, at (-i, j)). The colour only shows without an atlas: the tile's
// grey beyond three cells with the shade mixed in.
static void MapCellSquare(const TMapCell& c, uint8_t code, bool textured) {
  const float tile = c.d > 3 ? 0.5f : 1.0f;
  const float colour = textured ? 1.0f : tile * (1 - MapShadeWeight) + MapShades[MapShade(c)] * MapShadeWeight;
  glColor4f(colour, colour, colour, 1.0f);
  const TAtlasCell a = AtlasCell(code);
  const float x = static_cast<float>(-c.i), y = static_cast<float>(c.j);
  AtlasSquareVertices(a, x + 0.5f, y - 0.5f, x - 0.5f, y + 0.5f, 0);
}

// Every cell in one pass, drawn with the copy of the atlas that has its
// shade baked in: one batch of squares per shade, rather than a list and a
// blended square a cell, whose state changes cost the software renderer more
// than the pixels.
static void DrawMapCells() {
  CountedDisable(GL_BLEND);
  CountedEnable(GL_TEXTURE_2D);
  CountedDisable(GL_LIGHTING);
  CountedDisable(GL_CULL_FACE);
  MapCellsVisited = 0;
  for (int shade = 0; shade < 2; ++shade) {
    const GLuint texture = MapShadeTextures[shade];
    CountedBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    ForEachMapCell([shade, texture](const TMapCell& c) {
      if (MapShade(c) != shade) return;
      MapCellsVisited += 1;
      const uint8_t code = Map.Tiles[c.x][c.z];
      if (HasTileList(code)) MapCellSquare(c, code, texture != 0);
    });
    glEnd();
  }
}

static int32_t HeroMarker(int32_t dir) {
  if (dir >= 45 && dir <= 135) return codes::HeroUp;
  if (dir >= 136 && dir <= 224) return codes::HeroRight;
  if (dir >= 225 && dir <= 315) return codes::HeroDown;
  return codes::HeroLeft;
}

// Markers sit on the centre of the cell whose tile the hero or the monster
// stands on, its place rounded (not the map's centre, Hero->CellX).
static void DrawMarker(double x, double z, int32_t list) {
  glPushMatrix();
  TranslateToTile(StandingCell(x), StandingCell(z), 0.01f);
  CountedCallList(MapTileLists + list);
  glPopMatrix();
}

static void DrawMarkers() {
  if (!HasTileList(codes::MonsterMark)) return;  // the world lists could not be made
  CountedEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawMarker(Hero->X, Hero->Z, HeroMarker(Hero->Dir));
  for (int32_t k = 0; k < MonsterCount; ++k) {
    const tmonster* m = Monsters[k];
    if (m->Motion < MotionHalted) continue;
    const double ddx = m->X - Hero->CellX, ddz = m->Z - Hero->CellZ;
    if (std::sqrt(ddx * ddx + ddz * ddz) > Map.MapRadius) continue;
    DrawMarker(m->X, m->Z, codes::MonsterMark);
  }
}

void DrawMapView(TWorldView) {
  CountedDisable(GL_DEPTH_TEST);
  CountedEnable(GL_TEXTURE_2D);
  CountedEnable(GL_COLOR_MATERIAL);
  CountedDisable(GL_FOG);
  CountedDisable(GL_BLEND);
  CountedDisable(GL_CULL_FACE);
  PlaceMapCamera();
  DrawMapCells();
  DrawMarkers();
}
