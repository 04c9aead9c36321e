#include "tests/world/worldfixture.h"

#include <GL/glu.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "shell/KebSdlMain.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

Rgba AtlasColour(int code) {
  return Rgba{static_cast<unsigned char>(code * 2), static_cast<unsigned char>(255 - code),
              static_cast<unsigned char>((code % 16) * 16), 255};
}

namespace {

Rgba Solid(int r, int g, int b) {
  return Rgba{static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b), 255};
}

// A flat colour with a darker checker, so shapes read in the screenshots.
PixelFn Checked(int r, int g, int b) {
  return [=](int x, int y) { return ((x / 4 + y / 4) % 2) ? Solid(r, g, b) : Solid(r * 3 / 4, g * 3 / 4, b * 3 / 4); };
}

void WriteAtlas(const std::string& dir) {
  // 16 x 8 cells of 8 x 8 texels; a dark frame marks each cell's edge.
  WriteTga(dir + "/world.tga", 128, 64, true, [](int x, int y) {
    int code = (y / 8) * 16 + x / 8;
    bool edge = x % 8 == 0 || y % 8 == 0;
    Rgba c = AtlasColour(code);
    return edge ? Solid(c.r / 2, c.g / 2, c.b / 2) : c;
  });
}

}  // namespace

void WriteFixtureTextures(const std::string& dir, bool withAtlas) {
  const struct {
    const char* File;
    PixelFn Pixel;
  } pictures[] = {
      {"sky1.tga", Checked(120, 170, 255)},       {"heart1.tga", Checked(255, 0, 0)},
      {"heart2.tga", Checked(255, 90, 90)},       {"heart3.tga", Checked(90, 0, 0)},
      {"sun.tga", Checked(255, 255, 0)},          {"compass1.tga", Checked(0, 200, 0)},
      {"compass2.tga", Checked(0, 0, 200)},       {"compass4.tga", Checked(200, 200, 0)},
      {"lightmap1.tga", Checked(128, 128, 128)},  {"groundbrown.tga", Checked(150, 100, 50)},
      {"groundwhite.tga", Checked(235, 235, 245)}, {"treebarkwhite.tga", Checked(240, 240, 240)},
      {"treewhite.tga", Checked(250, 250, 250)},  {"greenrock1.tga", Checked(90, 160, 90)},
      {"brownrock1.tga", Checked(140, 110, 80)},  {"waterc.tga", Checked(40, 90, 220)},
      {"watert.tga", Checked(40, 90, 200)},       {"watertr.tga", Checked(40, 90, 180)},
      {"sand.tga", Checked(230, 210, 140)},
      // Dark shadow blob in the middle of an otherwise white picture.
      {"groundshadow1.tga",
       [](int x, int y) {
         double d = std::hypot(x - 7.5, y - 7.5) / 8;
         int v = static_cast<int>(255 * std::min(1.0, 0.3 + d));
         return Solid(v, v, v);
       }},
      // Planks across, the left end red: turned bridges show it.
      {"bridgewoodlr.tga",
       [](int x, int y) { return x < 3 ? Solid(200, 0, 0) : (y % 4 == 0 ? Solid(80, 50, 20) : Solid(170, 120, 60)); }},
  };
  for (const auto& p : pictures) WriteTga(dir + "/" + p.File, 16, 16, false, p.Pixel);
  if (withAtlas) WriteAtlas(dir);
}

std::string GeneratedDataDir() {
  std::vector<std::string> candidates;
  if (const char* run = getenv("VORNA_RUN_DIR")) candidates.push_back(run);
  candidates.push_back("/work/main/build-assets/run");
  candidates.push_back("/work/main/build/run");
  for (const std::string& dir : candidates) {
    struct stat info;
    if (stat((dir + "/world.tga").c_str(), &info) == 0 && stat((dir + "/map.txt").c_str(), &info) == 0) return dir;
  }
  return "";
}

std::string ScreenshotPath(const std::string& name) {
  const char* run = getenv("VORNA_RUN_DIR");
  std::string dir = std::string(run ? run : "/tmp") + "/../screens";
  mkdir(dir.c_str(), 0755);
  return dir + "/" + name + ".ppm";
}

namespace {
std::unique_ptr<TempDir> FixtureDir;
}

void WorldGL::SetUpTestSuite() {
  if (FixtureDir || !OpenTestWindow(ViewWidth, ViewHeight)) return;
  FixtureDir = std::make_unique<TempDir>();
  WriteFixtureTextures(FixtureDir->Path, true);
  InitGL();
  const GLfloat position[4] = {10.0f, 2.5f, 0.0f, 1.0f}, diffuse[4] = {0.8f, 0.8f, 0.8f, 0.8f};
  const GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f}, none[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    SceneLight.Position[i] = position[i];
    SceneLight.Diffuse[i] = diffuse[i];
    SceneLight.Ambient[i] = ambient[i];
    SceneLight.Specular[i] = none[i];
  }
  ApplyLight(SceneLight);
  char previous[4096];
  if (!getcwd(previous, sizeof previous)) previous[0] = 0;
  if (chdir(FixtureDir->Path.c_str()) != 0) return;
  LoadTextures();
  BuildWorldLists();
  if (previous[0] && chdir(previous) != 0) return;
}

void WorldGL::SetUp() {
  ASSERT_TRUE(FixtureDir && SDLSystem.Screen) << "needs an X display";
  glDisable(GL_FOG);
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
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
  glOrtho(-0.5, 0.5, -0.5, 0.5, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

WorldFrom::WorldFrom(const std::string& dir)
    : SavedMaterials(Materials), SavedTileLists(TileLists), SavedMapTileLists(MapTileLists),
      SavedBlockLists(BlockLists) {
  char previous[4096];
  SavedDir = getcwd(previous, sizeof previous) ? previous : "/tmp";
  Materials = new TKEBMaterial();
  if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir;
  LoadTextures();
  BuildWorldLists();
}

WorldFrom::~WorldFrom() {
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
