/*
 * Prepares the world's GL tests: small pictures are generated into a temporary folder, and the
 * textures and display lists are built from that folder once the window is open. Each test then
 * starts by resetting the GL state and projection left by the one before. WorldFrom swaps the
 * global material library and list bases for a set loaded from another folder, and restores them
 * when destroyed. Both ways of loading enter the picture folder first, because the catalogue's
 * file names are relative.
 */
#include "tests/world/worldfixture.h"

#include <GL/glu.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "shell/KebSdlMain.h"
#include "tests/support/atlas.h"
#include "tests/support/buildpaths.h"
#include "toolkit/kebsdlgl.h"
#include "world/file/AtlasLayout.h"
#include "world/VornaTiles.h"

// Red wraps past code 127 in the cast, but green differs for every code from 0 to 255. Code 10
// gives 20, 245, 160.
Rgba AtlasColour(int code) {
  return Rgba{static_cast<unsigned char>(code * 2), static_cast<unsigned char>(255 - code),
              static_cast<unsigned char>((code % 16) * 16), 255};
}

namespace {

using M = TDataMaker;

Rgba Solid(int r, int g, int b) {
  return Rgba{static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b), 255};
}

// A flat colour with a darker checker, so shapes read in the screenshots.
PixelFn Checked(int r, int g, int b) {
  // Squares are four texels wide. Texel (0, 0) has an even sum and gets three quarters of the
  // colour, (4, 0) the full colour.
  return [=](int x, int y) { return ((x / 4 + y / 4) % 2) ? Solid(r, g, b) : Solid(r * 3 / 4, g * 3 / 4, b * 3 / 4); };
}

void WriteAtlas(const std::string& dir) {
  // Cells of 8 x 8 texels; a dark frame marks each cell's edge.
  WriteAtlasPicture(dir + "/" + DataFileName(M::WorldAtlas), 8, true, [](int code, int x, int y) {
    const Rgba c = AtlasColour(code);
    // Darkening only the first column and row is enough between neighbours: the next cell's own
    // dark line closes the other side.
    return x == 0 || y == 0 ? Solid(c.r / 2, c.g / 2, c.b / 2) : c;
  });
}

}  // namespace

void WriteFixtureTextures(const std::string& dir, bool withAtlas) {
  const struct {
    TDataMaker Maker;
    PixelFn Pixel;
  } pictures[] = {
      {M::Sky, Checked(120, 170, 255)},          {M::HeartFull, Checked(255, 0, 0)},
      {M::HeartHalf, Checked(255, 90, 90)},      {M::HeartEmpty, Checked(90, 0, 0)},
      {M::Sun, Checked(255, 255, 0)},            {M::CompassBand, Checked(0, 200, 0)},
      {M::CompassRound, Checked(0, 0, 200)},     {M::CompassSquare, Checked(200, 200, 0)},
      {M::Lightmap, Checked(128, 128, 128)},     {M::GroundBrown, Checked(150, 100, 50)},
      {M::GroundWhite, Checked(235, 235, 245)},  {M::TreeBark, Checked(240, 240, 240)},
      {M::TreeLeaves, Checked(250, 250, 250)},   {M::GreenRock, Checked(90, 160, 90)},
      {M::BrownRock, Checked(140, 110, 80)},     {M::WaterSphereMap, Checked(40, 90, 220)},
      {M::WaterTile, Checked(40, 90, 200)},      {M::WaterShore, Checked(40, 90, 180)},
      {M::Sand, Checked(230, 210, 140)},
      // Dark shadow blob in the middle of an otherwise white picture.
      {M::GroundShadow,
       [](int x, int y) {
         // The centre of a 16 x 16 picture lies at 7.5. Texel (7, 7) gives d of about 0.09 and a
         // grey of 99; from d = 0.7 outwards the clamp keeps it at 255.
         double d = std::hypot(x - 7.5, y - 7.5) / 8;
         int v = static_cast<int>(255 * std::min(1.0, 0.3 + d));
         return Solid(v, v, v);
       }},
      // Planks across, the left end red: turned bridges show it.
      {M::BridgeWood,
       [](int x, int y) { return x < 3 ? Solid(200, 0, 0) : (y % 4 == 0 ? Solid(80, 50, 20) : Solid(170, 120, 60)); }},
  };
  // DataFileName gives a maker's first entry, so CompassRound is written once although two
  // materials load that file.
  for (const auto& p : pictures) WriteTga(dir + "/" + DataFileName(p.Maker), 16, 16, false, p.Pixel);
  if (withAtlas) WriteAtlas(dir);
}

std::string ScreenshotPath(const std::string& name) { return ScreensDir() + "/" + name + ".ppm"; }

namespace {
// Also the mark that setup has run: it stays null when no window opens, which SetUp checks.
std::unique_ptr<TempDir> FixtureDir;
}

void WorldGL::SetUpTestSuite() {
  if (FixtureDir || !OpenTestWindow(ViewWidth, ViewHeight)) return;
  FixtureDir = std::make_unique<TempDir>();
  WriteFixtureTextures(FixtureDir->Path, true);
  // Must come before the light values below, since InitGL resets SceneLight to its own defaults.
  InitGL();
  const GLfloat position[4] = {10.0f, 2.5f, 0.0f, 1.0f}, diffuse[4] = {0.8f, 0.8f, 0.8f, 0.8f};
  const GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f}, none[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    SceneLight.Position[i] = position[i];
    SceneLight.Diffuse[i] = diffuse[i];
    SceneLight.Ambient[i] = ambient[i];
    SceneLight.Specular[i] = none[i];
  }
  // InitGL already sent its default light to GL, so the changed record has to be sent again.
  ApplyLight(SceneLight);
  char previous[4096];
  if (!getcwd(previous, sizeof previous)) previous[0] = 0;
  if (chdir(FixtureDir->Path.c_str()) != 0) return;
  LoadTextures();
  BuildWorldLists();
  if (previous[0] && chdir(previous) != 0) return;
}

void WorldGL::SetUp() {
  // A fatal failure here makes gtest skip the test body, so no test draws without a window.
  ASSERT_TRUE(FixtureDir && SDLSystem.Screen) << "needs an X display";
  glDisable(GL_FOG);
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  // glClear obeys the depth mask: with writes still off from an earlier test, the old depths would
  // survive the clear.
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Perspective();
}

void WorldGL::Perspective() {
  SDLSystem.Width = ViewWidth;
  SDLSystem.Height = ViewHeight;
  SDLSystem.SetupProjection();
}

void WorldGL::Ortho() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit spans 512 pixels across but 384 down, so squares look wide; x = 0.25 lands 384 pixels
  // from the left edge.
  glOrtho(-0.5, 0.5, -0.5, 0.5, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

WorldFrom::WorldFrom(const std::string& dir)
    : SavedMaterials(Materials), SavedTileLists(TileLists), SavedMapTileLists(MapTileLists),
      SavedBlockLists(BlockLists) {
  char previous[4096];
  SavedDir = getcwd(previous, sizeof previous) ? previous : "/tmp";
  // The old library is already saved by the initialisers, so replacing the pointer loses nothing.
  // The working directory stays at dir until destruction.
  Materials = new TKEBMaterial();
  if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir;
  LoadTextures();
  BuildWorldLists();
}

WorldFrom::~WorldFrom() {
  // The globals still hold this object's lists here, so deletion must come before the restore or
  // the fixture's lists would go instead. A base of 0 is skipped because the range would reach
  // real lists from 1 up.
  if (TileLists) glDeleteLists(TileLists, TileCodeCount);
  if (MapTileLists) glDeleteLists(MapTileLists, TileCodeCount);
  DeleteBlockLists();
  delete Materials;
  Materials = SavedMaterials;
  TileLists = SavedTileLists;
  MapTileLists = SavedMapTileLists;
  BlockLists = SavedBlockLists;
  if (chdir(SavedDir.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << SavedDir;
}
