// Pictures of the world to look at: one tile of each kind, and the view
// around the hero's start cell from the generated map.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <cmath>
#include <set>

#include "tests/support/buildpaths.h"
#include "tests/world/worldfixture.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"
#include "world/file/WorldCells.h"

namespace {

// Projects the tile-frame point (x, y, z) to window pixels.
bool Project(double x, double y, double z, int& px, int& py) {
  GLdouble model[16], projection[16], wx, wy, wz;
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (!gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz)) return false;
  px = static_cast<int>(wx);
  py = static_cast<int>(wy);
  return px >= 0 && py >= 0 && px < ViewWidth && py < ViewHeight;
}

// The main view's frame: camera, light, then the tile grid turned flat.
void LookAlong(int heading) {
  glLoadIdentity();
  Camera = TCameraRec();
  for (float& v : Camera.Eye) v = 0;
  Camera.Center[0] = LookX[heading];
  Camera.Center[2] = LookZ[heading];
  ApplyCamera(Camera);
  ApplyLight(SceneLight);
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glTranslatef(0, BobTable[0], 0);
  glRotatef(-90, 1, 0, 0);
}

void DrawTile(int code, float dx, float dz) {
  if (!HasTileList(static_cast<uint8_t>(code))) return;
  glPushMatrix();
  glTranslatef(dx, dz, 0);
  glCallList(TileLists + code);
  glPopMatrix();
}

const int Kinds[] = {0, 61, 35, 5, 36, 48, 6, 8, 71, 9, 49, 50, 95, 68, 87, 16};

// One tile of each kind in two rows of eight, seen from above and in front.
// Returns how many of them changed the pixel under their centre.
int DrawTileKinds() {
  glClearColor(0.25f, 0.25f, 0.3f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  gluLookAt(0, 9.5, 9.5, 0, 0, -1.5, 0, 1, 0);
  ApplyLight(SceneLight);
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glRotatef(-90, 1, 0, 0);
  int drawn = 0;
  for (int i = 0; i < 16; ++i) {
    float dx = (i % 8) * 1.3f - 4.55f, dz = (i / 8) * 1.8f + 0.6f;
    int px, py;
    if (!Project(dx, dz, -0.5, px, py)) continue;
    Rgba before = ReadPixel(px, py);
    DrawTile(Kinds[i], dx, dz);
    drawn += !SameColour(before, ReadPixel(px, py), 0);
  }
  return drawn;
}

int DistinctColours(int fromY, int toY) {
  std::set<int> colours;
  for (int y = fromY; y < toY; y += 4)
    for (int x = 0; x < ViewWidth; x += 4) {
      Rgba p = ReadPixel(x, y);
      colours.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
    }
  return static_cast<int>(colours.size());
}

}  // namespace

using WorldView = WorldGL;

TEST_F(WorldView, EveryTileKindDrawsOnTheFixtureTextures) {
  EXPECT_EQ(DrawTileKinds(), 16);
  SaveScreenshot(ScreenshotPath("world-tile-kinds-fixture"), ViewWidth, ViewHeight);
}

TEST_F(WorldView, EveryTileKindDrawsOnTheGeneratedTextures) {
  const std::string data = RunDir();
  ASSERT_FALSE(data.empty());
  WorldFrom world(data);
  EXPECT_EQ(DrawTileKinds(), 16);
  SaveScreenshot(ScreenshotPath("world-tile-kinds"), ViewWidth, ViewHeight);
}

// The main view's drawing of the cells around the start cell (116, 5),
// heading 90, with the sky and the game's fog.
TEST_F(WorldView, WorldAroundTheStartCell) {
  const std::string data = RunDir();
  ASSERT_FALSE(data.empty());
  TTileMap saved = Map;
  ASSERT_EQ(ReadMapFile(RunFile(TDataMaker::WorldMap), Map), "");
  WorldFrom world(data);
  ViewDistance = 10;
  ComputeViewTables();
  const int heroX = 116, heroZ = 5, heading = 90;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DriftSky();
  DrawSky();
  LookAlong(heading);
  SetFogFor(Fog, ViewDistance);
  ApplyFog();
  int drawn = 0;
  const TVisibleList& list = VisibleCells[heading];
  for (int i = 0; i < list.Count; ++i) {
    int x = heroX + list.Cells[i].dx, z = heroZ + list.Cells[i].dz;
    if (!IsGridCell(Map, x, z)) continue;
    DrawTile(Map.Tiles[x][z], static_cast<float>(list.Cells[i].dx), static_cast<float>(list.Cells[i].dz));
    ++drawn;
  }
  glDisable(GL_FOG);
  SaveScreenshot(ScreenshotPath("world-start-view"), ViewWidth, ViewHeight);
  EXPECT_GT(drawn, 60);
  EXPECT_GT(DistinctColours(0, ViewHeight / 2), 20) << "the ground in front of the hero shows";

  // From above and behind: the cells up to 12 away from the start cell.
  glClearColor(0.25f, 0.25f, 0.3f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  gluLookAt(0, 14, 10, 0, 0, -5, 0, 1, 0);
  ApplyLight(SceneLight);
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glRotatef(-90, 1, 0, 0);
  for (int dz = 12; dz >= -4; --dz)
    for (int dx = -12; dx <= 12; ++dx) {
      int x = heroX + dx, z = heroZ + dz;
      if (!IsGridCell(Map, x, z)) continue;
      DrawTile(Map.Tiles[x][z], static_cast<float>(dx), static_cast<float>(dz));
    }
  SaveScreenshot(ScreenshotPath("world-start-overview"), ViewWidth, ViewHeight);
  EXPECT_GT(DistinctColours(0, ViewHeight), 40);
  Map = saved;
}
