// The map view on the running game's window: where the markers land, which
// cells the map loop visits, and how far Page Up zooms out.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "game/game.h"
#include "hud/mapview/mapview.h"
#include "hud/mapview/mapcamera.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "tests/support/game_harness.h"
#include "toolkit/glcount.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"
#include "world/file/WorldCells.h"

namespace {

// The map view on a game of its own.
const auto* const Game = ::testing::AddGlobalTestEnvironment(new TRunningGame);

// Tile codes of the test world and the colours the test's own map lists give
// them: a grey checkerboard, two beacon tiles, and the markers.
const uint8_t Light = 5, Dark = 6, HeroBeacon = 7, MonsterBeacon = 36;
const int32_t HeroMarkers[] = {103, 105, 107, 109};
const int32_t MonsterMarker = 111;

struct Rgb {
  unsigned char r, g, b;
};

bool IsRed(Rgb p) { return p.r > 200 && p.g < 50 && p.b < 50; }
bool IsGreen(Rgb p) { return p.g > 200 && p.r < 50 && p.b < 50; }
bool IsBlue(Rgb p) { return p.b > p.r + 80 && p.b > p.g + 80; }
bool IsYellow(Rgb p) { return p.b + 80 < std::min(p.r, p.g); }

// Flat squares centred on the list's origin, the side given in cells.
void CompileSquare(GLuint list, Rgb colour, float side) {
  glNewList(list, GL_COMPILE);
  glDisable(GL_TEXTURE_2D);
  glColor4ub(colour.r, colour.g, colour.b, 255);
  glBegin(GL_QUADS);
  glVertex3f(-side / 2, -side / 2, 0);
  glVertex3f(side / 2, -side / 2, 0);
  glVertex3f(side / 2, side / 2, 0);
  glVertex3f(-side / 2, side / 2, 0);
  glEnd();
  glEnable(GL_TEXTURE_2D);
  glEndList();
}

// The map view draws its cells from the atlas copies with the shade baked
// in: this one stands in for both, one texel of the colour of code c's list
// in c's place of the 16 x 8 atlas (row 0 at the top).
GLuint ColourAtlas(const std::vector<Rgb>& colours) {
  std::vector<Rgb> texels(16 * 8);
  for (int c = 0; c < TileCodeCount; ++c) texels[(7 - c / 16) * 16 + c % 16] = colours[c];
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 16, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
  return texture;
}

struct Box {
  int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  double CentreX() const { return (x0 + x1) / 2.0; }
  double CentreY() const { return (y0 + y1) / 2.0; }
  bool Touches(int w, int h) const { return x0 == 0 || y0 == 0 || x1 == w - 1 || y1 == h - 1; }
};

class MapPicture : public ::testing::Test {
protected:
  void SetUp() override {
    SettleEvents();
    if (!MapView) ReleaseKey(SDLK_TAB);
    savedMap = new TTileMap(Map);
    savedHero = *Hero;
    savedCount = MonsterCount;
    savedLists = MapTileLists;
    MapTileLists = glGenLists(TileCodeCount);
    ASSERT_NE(MapTileLists, 0u);
    std::vector<Rgb> colours(TileCodeCount, Rgb{90, 90, 90});
    colours[Light] = {150, 150, 150};
    colours[Dark] = {40, 40, 40};
    colours[HeroBeacon] = {0, 0, 255};
    colours[MonsterBeacon] = {255, 255, 0};
    for (int c = 0; c < TileCodeCount; ++c) CompileSquare(MapTileLists + c, colours[c], 1);
    for (int k = 0; k < 2; ++k) savedShades[k] = MapShadeTextures[k];
    MapShadeTextures[0] = MapShadeTextures[1] = ColourAtlas(colours);
    for (int32_t m : HeroMarkers) CompileSquare(MapTileLists + m, {255, 0, 0}, 0.4f);
    CompileSquare(MapTileLists + MonsterMarker, {0, 255, 0}, 0.4f);
    Map.MapOffsetX = Map.MapOffsetZ = Map.MapZoom = 0;
    Map.MapRadius = 6;
    Map.MapTransition = MapFlatTilt;
    MonsterCount = 0;
  }
  void TearDown() override {
    glDeleteLists(MapTileLists, TileCodeCount);
    MapTileLists = savedLists;
    glDeleteTextures(1, &MapShadeTextures[0]);
    for (int k = 0; k < 2; ++k) MapShadeTextures[k] = savedShades[k];
    Map = *savedMap;
    delete savedMap;
    *Hero = savedHero;
    MonsterCount = savedCount;
    ReleaseKey(SDLK_TAB);
  }

  static void Checkerboard() {
    for (int x = 0; x < MapSize; ++x)
      for (int z = 0; z < MapSize; ++z) Map.Tiles[x][z] = (x + z) % 2 ? Dark : Light;
  }
  // One map frame, read back as rows from the bottom up.
  void Frame() {
    width = static_cast<int>(SDLSystem.Width);
    height = static_cast<int>(SDLSystem.Height);
    RenderMapView();
    Map.MapTransition = MapFlatTilt;
    pixels.resize(static_cast<size_t>(width) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  }
  Box Find(bool (*is)(Rgb)) const {
    Box b;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (is(pixels[static_cast<size_t>(y) * width + x])) {
          ++b.count;
          b.x0 = std::min(b.x0, x);
          b.x1 = std::max(b.x1, x);
          b.y0 = std::min(b.y0, y);
          b.y1 = std::max(b.y1, y);
        }
    return b;
  }
  // The marker's square must sit on the centre of its beacon's cell.
  void ExpectCentred(bool (*marker)(Rgb), bool (*beacon)(Rgb), const std::string& what) const {
    const Box m = Find(marker), b = Find(beacon);
    ASSERT_GT(m.count, 0) << what << ": no marker drawn";
    ASSERT_GT(b.count, 0) << what << ": the expected cell is not in view";
    EXPECT_NEAR(m.CentreX(), b.CentreX(), 1.5) << what;
    EXPECT_NEAR(m.CentreY(), b.CentreY(), 1.5) << what;
  }

  TTileMap* savedMap = nullptr;
  tbrek savedHero;
  int32_t savedCount = 0;
  GLuint savedLists = 0;
  GLuint savedShades[2] = {0, 0};
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
};

// The hero stands on the tile its position rounds to (halves to even); the
// grid is laid around its truncated cell and does not follow the fraction.
TEST_F(MapPicture, HeroMarkerSitsOnTheCentreOfTheCellOfItsTile) {
  struct Case {
    float x, z;
    int32_t dir;
  } cases[] = {{118.3f, 40.2f, 90}, {118.5f, 40.5f, 180}, {118.7f, 40.8f, 270}, {119.5f, 41.5f, 0},
               {119.0f, 40.0f, 45}, {118.2f, 40.7f, 300}, {118.8f, 40.3f, 130}};
  for (const Case& c : cases) {
    Checkerboard();
    const int32_t tx = static_cast<int32_t>(std::nearbyint(c.x)), tz = static_cast<int32_t>(std::nearbyint(c.z));
    Map.Tiles[tx][tz] = HeroBeacon;
    PutHeroAt(c.x, c.z, c.dir);
    Frame();
    ExpectCentred(IsRed, IsBlue, "hero at " + std::to_string(c.x) + "," + std::to_string(c.z));
  }
}

TEST_F(MapPicture, MonsterMarkerSitsOnTheCentreOfTheCellOfItsTile) {
  struct Case {
    double x, z;
  } cases[] = {{120.5, 38.5}, {121.7, 42.3}, {116.5, 43.5}, {119.49, 38.51}, {116.2, 37.8}, {121.5, 40.5}};
  PutHeroAt(118.3f, 40.2f, 90);
  ASSERT_GT(savedCount, 0);
  tmonster* m = Monsters[0];
  const double savedX = m->X, savedZ = m->Z;
  const int32_t savedMotion = m->Motion;
  MonsterCount = 1;
  for (const Case& c : cases) {
    Checkerboard();
    m->X = c.x;
    m->Z = c.z;
    m->Motion = 2;
    Map.Tiles[static_cast<int>(std::nearbyint(c.x))][static_cast<int>(std::nearbyint(c.z))] = MonsterBeacon;
    Map.Tiles[118][40] = HeroBeacon;
    Frame();
    const std::string what = "monster at " + std::to_string(c.x) + "," + std::to_string(c.z);
    ExpectCentred(IsGreen, IsYellow, what);
    ExpectCentred(IsRed, IsBlue, what + ", the hero");
  }
  m->X = savedX;
  m->Z = savedZ;
  m->Motion = savedMotion;
}

// The loop's rows and columns around the view's centre, of which only the
// cells inside the grid are visited.
int32_t InsideCells(int32_t cx, int32_t cz, int32_t zoom) {
  int32_t n = 0;
  for (int32_t j = -5 - zoom; j <= 5 + zoom; ++j)
    for (int32_t i = -7 - zoom; i <= 7 + zoom; ++i) {
      const int32_t x = cx + i, z = cz + j;
      if (IsGridCell(Map, x, z)) ++n;
    }
  return n;
}

TEST_F(MapPicture, LoopVisitsOnlyTheCellsInsideTheGrid) {
  struct Case {
    float x, z;
    int32_t offsetX, offsetZ, zoom;
  } cases[] = {{118.3f, 40.2f, 0, 0, 0},   {0.2f, 0.4f, 0, 0, 3},     {256, 256, 0, 0, 10},
               {5, 5, -30, 2, 20},         {200, 100, 300, 0, 5},    {128, 128, 0, 0, -9},
               {3, 250, 0, 10, 40},        {128, 128, 0, 0, 130}};
  Checkerboard();
  for (const Case& c : cases) {
    PutHeroAt(c.x, c.z, 90);
    Map.MapOffsetX = c.offsetX;
    Map.MapOffsetZ = c.offsetZ;
    Map.MapZoom = c.zoom;
    RenderMapView();
    Map.MapTransition = MapFlatTilt;
    EXPECT_EQ(MapCellsVisited, InsideCells(Hero->CellX + c.offsetX, Hero->CellZ + c.offsetZ, c.zoom))
        << c.x << "," << c.z << " offset " << c.offsetX << "," << c.offsetZ << " zoom " << c.zoom;
  }
}

// Held Page Up stops at the cap; there the whole grid is in the picture even
// from its corner, and a zoom far beyond visits no more cells.
TEST_F(MapPicture, PageUpStopsWhereTheWholeGridIsInViewAndFartherCostsNoMore) {
  Checkerboard();
  const int32_t corners[][2] = {{0, 0}, {Map.ColumnCount, 0}, {0, Map.LineCount}, {Map.ColumnCount, Map.LineCount}};
  PutHeroAt(0.2f, 0.2f, 90);
  Map.MapZoom = MapZoomCap() - 1;
  HoldKey(SDLK_PAGEUP);
  RunPasses(3);
  LiftKey(SDLK_PAGEUP);
  EXPECT_EQ(Map.MapZoom, MapZoomCap());
  Map.MapTransition = MapFlatTilt;
  for (const auto& corner : corners) {
    Checkerboard();
    Map.Tiles[corner[0]][corner[1]] = HeroBeacon;
    Frame();
    const Box b = Find(IsBlue);
    EXPECT_GT(b.count, 0) << "corner " << corner[0] << "," << corner[1] << " out of view";
    EXPECT_FALSE(b.Touches(width, height)) << "corner " << corner[0] << "," << corner[1] << " cut by the window";
  }
  const int32_t atCap = MapCellsVisited;
  EXPECT_EQ(atCap, (Map.ColumnCount + 1) * (Map.LineCount + 1));
  Map.MapZoom = 100000;
  RenderMapView();
  EXPECT_LE(MapCellsVisited, atCap);
}

// The window at wide, tall and 4:3 shapes, at zoom 0 and zoomed in: at zoom
// 0 cells reach every edge; wherever the pointer finds a cell that very cell
// is drawn under it, and wherever it finds none no cell is drawn there.
TEST_F(MapPicture, AtAnyShapeCellsReachTheEdgesAndThePointerFindsOnlyDrawnCells) {
  struct Case {
    int w, h, zoom;
  } cases[] = {{1200, 500, 0}, {600, 900, 0}, {1024, 768, 0}, {320, 240, 0}, {1200, 500, -5}, {1024, 768, -5}};
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  const Rgb background = {static_cast<unsigned char>(std::lround(clear[0] * 255)),
                          static_cast<unsigned char>(std::lround(clear[1] * 255)),
                          static_cast<unsigned char>(std::lround(clear[2] * 255))};
  auto isBackground = [&](Rgb p) {
    return std::abs(p.r - background.r) <= 3 && std::abs(p.g - background.g) <= 3 && std::abs(p.b - background.b) <= 3;
  };
  // A pointer on a cell's edge may round to its neighbour: one pixel of play.
  auto near = [&](int px, int row, const std::function<bool(Rgb)>& is) {
    for (int y = std::max(row - 1, 0); y <= std::min(row + 1, height - 1); ++y)
      for (int x = std::max(px - 1, 0); x <= std::min(px + 1, width - 1); ++x)
        if (is(pixels[static_cast<size_t>(y) * width + x])) return true;
    return false;
  };
  for (int32_t m : HeroMarkers) {  // the hero's marker would hide its cell
    glNewList(MapTileLists + m, GL_COMPILE);
    glEndList();
  }
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " zoom " + std::to_string(c.zoom);
    ResizeWindow(c.w, c.h);
    for (int x = 0; x < MapSize; ++x)
      for (int z = 0; z < MapSize; ++z) Map.Tiles[x][z] = Dark;
    PutHeroAt(118.3f, 40.2f, 90);
    Map.MapZoom = c.zoom;
    Frame();
    int edgeBackground = 0;
    for (int x = 0; x < width; ++x)
      edgeBackground += isBackground(pixels[x]) + isBackground(pixels[static_cast<size_t>(height - 1) * width + x]);
    for (int y = 0; y < height; ++y)
      edgeBackground += isBackground(pixels[static_cast<size_t>(y) * width]) +
                        isBackground(pixels[static_cast<size_t>(y) * width + width - 1]);
    if (c.zoom == 0) {
      EXPECT_EQ(edgeBackground, 0) << what << ": the map leaves the window's edge bare";
    }
    int found = 0, probes = 0;
    for (int k = 0; k <= 8; ++k)
      for (int l = 0; l <= 6; ++l, ++probes) {
        const int px = k * (width - 1) / 8, py = l * (height - 1) / 6, row = height - 1 - py;
        SDLSystem.MouseX = static_cast<Uint16>(px);
        SDLSystem.MouseY = static_cast<Uint16>(py);
        int32_t x = -1, z = -1;
        if (!MapCellUnderPointer(x, z)) {
          EXPECT_TRUE(near(px, row, isBackground)) << what << ": a cell is drawn under " << px << "," << py;
          continue;
        }
        ++found;
        Map.Tiles[x][z] = HeroBeacon;
        Frame();
        EXPECT_TRUE(near(px, row, IsBlue)) << what << ": cell " << x << "," << z << " is not under " << px << "," << py;
        Map.Tiles[x][z] = Dark;
      }
    if (c.zoom == 0) {
      EXPECT_EQ(found, probes) << what;
    } else {
      EXPECT_LT(found, probes) << what << ": zoomed in, the corners show no cells";
    }
    EXPECT_GT(found, 0) << what;
  }
  ResizeWindow(1024, 768);
}

// Where the flat map's GL matrices unproject a pointer at a window's shape
// and zoom: (-i, j) of the cell, on the map's plane.
struct TUnprojected {
  bool ok;
  double i, j;
};
TUnprojected UnprojectOnFlatMap(double wx, double wy, const GLdouble* model, const GLdouble* projection,
                                const GLint* viewport) {
  GLdouble n[3], f[3];
  if (!gluUnProject(wx, wy, 0, model, projection, viewport, &n[0], &n[1], &n[2]) ||
      !gluUnProject(wx, wy, 1, model, projection, viewport, &f[0], &f[1], &f[2]))
    return {false, 0, 0};
  const double t = -n[2] / (f[2] - n[2]);
  return {true, -(n[0] + t * (f[0] - n[0])), n[1] + t * (f[1] - n[1])};
}

// The cell under the pointer comes from the camera's own numbers: it is the
// one the flat map's GL matrices unproject the pointer to, at any window
// shape and zoom, whatever GL state the last draw left behind.
TEST_F(MapPicture, ThePointersCellIsWhereTheFlatMapsMatricesUnprojectIt) {
  struct Case {
    int w, h, zoom;
  } cases[] = {{1024, 768, 0}, {1200, 500, 3}, {600, 900, -5}, {320, 240, 12}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " zoom " + std::to_string(c.zoom);
    ResizeWindow(c.w, c.h);
    PutHeroAt(118.3f, 40.2f, 90);
    Map.MapZoom = c.zoom;
    Map.MapTransition = MapFlatTilt;
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    PlaceMapCamera();
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glPopMatrix();
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // What another draw could leave: a corner's viewport, a flat projection,
    // the map mid-tilt.
    glViewport(0, 0, 8, 8);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    Map.MapTransition = 99;
    const TMapReach reach = MapReach();
    int compared = 0, found = 0;
    for (int px = 0; px < c.w; px += 7)
      for (int py = 0; py < c.h; py += 5) {
        const TUnprojected u = UnprojectOnFlatMap(px + 0.5, c.h - py - 0.5, model, projection, viewport);
        ASSERT_TRUE(u.ok) << what;
        // On a cell's edge the two roundings may part by a hair.
        if (std::fabs(u.i - std::floor(u.i) - 0.5) < 1e-3 || std::fabs(u.j - std::floor(u.j) - 0.5) < 1e-3)
          continue;
        const long i = std::lround(u.i), j = std::lround(u.j);
        const int32_t wantX = Hero->CellX + static_cast<int32_t>(i), wantZ = Hero->CellZ + static_cast<int32_t>(j);
        const bool wanted = std::labs(i) <= reach.Across && std::labs(j) <= reach.Up && IsGridCell(Map, wantX, wantZ);
        SDLSystem.MouseX = static_cast<Uint16>(px);
        SDLSystem.MouseY = static_cast<Uint16>(py);
        int32_t x = -1, z = -1;
        const bool on = MapCellUnderPointer(x, z);
        ++compared;
        ASSERT_EQ(on, wanted) << what << " at " << px << "," << py;
        if (!on) continue;
        ++found;
        ASSERT_EQ(x, wantX) << what << " at " << px << "," << py;
        ASSERT_EQ(z, wantZ) << what << " at " << px << "," << py;
      }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    EXPECT_GT(compared, c.w * c.h / 40) << what;
    EXPECT_GT(found, 0) << what;
  }
  Map.MapZoom = 0;
  ResizeWindow(1024, 768);
}

// The cells are one batch of squares per shade: a frame calls as many
// lists, binds as many textures and switches state as often at any zoom.
TEST(MapViewCost, AFrameCostsAsManyGLCallsAtAnyZoom) {
  SettleEvents();
  if (!MapView) ReleaseKey(SDLK_TAB);
  const tbrek savedHero = *Hero;
  const bool savedDebug = ShowDebug;
  const int32_t savedZoom = Map.MapZoom, savedRadius = Map.MapRadius;
  *Hero = tbrek();
  ShowDebug = false;
  Map.MapRadius = 6;
  Map.MapTransition = MapFlatTilt;
  std::vector<TGLCounts> frames;
  for (int32_t zoom : {0, 3, 12}) {
    Map.MapZoom = zoom;
    RenderMapView();
    frames.push_back(FrameCounts);
  }
  EXPECT_GT(MapCellsVisited, 400);
  for (const TGLCounts& f : frames) {
    EXPECT_EQ(f.ListCalls, frames[0].ListCalls);
    EXPECT_EQ(f.TextureBinds, frames[0].TextureBinds);
    EXPECT_EQ(f.Switches, frames[0].Switches);
  }
  EXPECT_LE(frames[0].ListCalls, static_cast<uint32_t>(1 + MonsterCount)) << "only the markers come from lists";
  *Hero = savedHero;
  ShowDebug = savedDebug;
  Map.MapZoom = savedZoom;
  Map.MapRadius = savedRadius;
}

// A tile under a shade square of weight 0.35 blended over it in eight bits,
// as a second pass would draw it: white inside the map's radius, grey
// beyond.
int Blended(int tile, int shade) { return static_cast<int>(std::lround(tile * 166 / 255.0) + std::lround(shade * 89 / 255.0)); }

// The one pass against the tiles drawn plain (the atlas itself in place of
// its shaded copies): every pixel is the plain one with white or grey mixed
// in as the blended squares did, within the rounding of the texture's
// filtering; white near the hero, grey in the corner beyond the radius.
TEST(MapViewShade, EachCellIsItsTileWithTheShadeOfItsDistanceMixedIn) {
  SettleEvents();
  if (!MapView) ReleaseKey(SDLK_TAB);
  const tbrek savedHero = *Hero;
  const bool savedDebug = ShowDebug;
  const int32_t savedZoom = Map.MapZoom, savedRadius = Map.MapRadius, savedCount = MonsterCount;
  *Hero = tbrek();
  ShowDebug = false;
  MonsterCount = 0;
  Map.MapRadius = 6;
  const int w = static_cast<int>(SDLSystem.Width), h = static_cast<int>(SDLSystem.Height);
  auto frame = []() {
    Map.MapTransition = MapFlatTilt;
    RenderMapView();
    return BackBufferRgb();
  };
  const TMaterialRec* material = Materials->Find("overworld");
  ASSERT_TRUE(material && material->Texture != 0);
  const GLuint atlas = material->Texture;
  for (int32_t zoom : {0, 20}) {
    Map.MapZoom = zoom;
    const std::vector<unsigned char> shaded = frame();
    const GLuint copies[2] = {MapShadeTextures[0], MapShadeTextures[1]};
    MapShadeTextures[0] = MapShadeTextures[1] = atlas;
    const std::vector<unsigned char> plain = frame();
    MapShadeTextures[0] = copies[0];
    MapShadeTextures[1] = copies[1];
    // 0: the pixel is the plain one with white mixed in, 1: with grey, -1: neither.
    auto shadeAt = [&](size_t p) {
      for (int s = 0; s < 2; ++s) {
        bool fits = true;
        for (size_t c = 0; c < 3; ++c)
          fits = fits && std::abs(shaded[p * 3 + c] - Blended(plain[p * 3 + c], s == 0 ? 255 : 128)) <= 2;
        if (fits) return s;
      }
      return -1;
    };
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    auto isBackground = [&](size_t p) {
      for (size_t c = 0; c < 3; ++c)
        if (plain[p * 3 + c] != std::lround(clear[c] * 255) || shaded[p * 3 + c] != plain[p * 3 + c]) return false;
      return true;
    };
    size_t misfits = 0, cells = 0;
    for (size_t p = 0; p < static_cast<size_t>(w) * h; ++p) {
      if (isBackground(p)) continue;
      cells += 1;
      misfits += shadeAt(p) < 0;
    }
    EXPECT_GT(cells, static_cast<size_t>(w) * h / 4) << "zoom " << zoom;
    EXPECT_LT(misfits, static_cast<size_t>(w) * h / 200) << "zoom " << zoom << ": pixels neither white nor grey mixed in";
    const size_t besideHero = static_cast<size_t>(h / 2) * w + w / 2 + w / 10, corner = static_cast<size_t>(4) * w + 4;
    EXPECT_EQ(shadeAt(besideHero), 0) << "zoom " << zoom << ": a cell near the hero is not mixed with white";
    if (zoom == 0) {
      EXPECT_EQ(shadeAt(corner), 1) << "a cell beyond the radius is not mixed with grey";
    }
  }
  *Hero = savedHero;
  ShowDebug = savedDebug;
  MonsterCount = savedCount;
  Map.MapZoom = savedZoom;
  Map.MapRadius = savedRadius;
}

}  // namespace
