// The game's window resized larger, smaller and back, to wide and tall
// shapes: both views fill the window, and the hearts, the compass in each
// style and the debug line keep their corners at their 4:3 distances, in
// window heights, whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/brekdef.h"
#include "game/game.h"
#include "hud/mapview/mapview.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "tests/support/game_harness.h"
#include "world/VornaTiles.h"

namespace {

struct Rgb {
  unsigned char r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Left in the read-back wherever the frame has no pixel of its own.
const Rgb Undrawn = {1, 2, 3};

void Resize(int w, int h) { ResizeWindow(w, h); }

std::vector<Rgb> Frame(void (*render)()) {
  SkyScrollS = SkyScrollT = 0;
  render();
  const int w = static_cast<int>(SDLSystem.Width), h = static_cast<int>(SDLSystem.Height);
  std::vector<Rgb> pixels(static_cast<size_t>(w) * h, Undrawn);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

int UndrawnPixels(const std::vector<Rgb>& pixels) {
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), Undrawn));
}

class Resizing : public ::testing::Test {
protected:
  void SetUp() override {
    SettleEvents();
    if (MapView) ReleaseKey(SDLK_TAB);
    SDLSystem.Paused = true;  // the monsters keep still between frames
    LimitFrameRate = false;
    savedHero = *Hero;
    *Hero = tbrek();  // at the start, far from the waving Madusa
  }
  void TearDown() override {
    Resize(1024, 768);
    *Hero = savedHero;
    if (MapView) ReleaseKey(SDLK_TAB);
    SDLSystem.Paused = false;
  }
  tbrek savedHero;
};

TEST_F(Resizing, MainViewFillsTheWindowWithTheHeartsInItsUpperLeft) {
  const int sizes[][2] = {{1280, 1000}, {800, 600}, {1024, 768}};
  for (const auto& size : sizes) {
    Resize(size[0], size[1]);
    ASSERT_EQ(SDLSystem.Width, static_cast<Uint32>(size[0]));
    ASSERT_EQ(SDLSystem.Height, static_cast<Uint32>(size[1]));
    const auto withHearts = Frame(RenderMainView);
    EXPECT_EQ(UndrawnPixels(withHearts), 0) << size[0] << "x" << size[1];
    Hero->Hearts = Hero->MaxHearts = 0;
    const auto without = Frame(RenderMainView);
    *Hero = tbrek();
    // Where the two frames differ is where the hearts are.
    int x0 = size[0], y0 = size[1], x1 = -1, y1 = -1;
    for (int y = 0; y < size[1]; ++y)
      for (int x = 0; x < size[0]; ++x)
        if (!(withHearts[static_cast<size_t>(y) * size[0] + x] == without[static_cast<size_t>(y) * size[0] + x])) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
    ASSERT_GE(x1, 0) << size[0] << "x" << size[1] << ": no hearts drawn";
    // Rows are read from the bottom up: the top of the window is row h - 1.
    EXPECT_LT(x1, size[0] / 4) << size[0] << "x" << size[1] << ": hearts not at the left";
    EXPECT_GT(y0, size[1] * 7 / 8) << size[0] << "x" << size[1] << ": hearts not at the top";
    EXPECT_GT(size[1] - 1 - y1, 0) << size[0] << "x" << size[1] << ": hearts cut by the top edge";
  }
}

TEST_F(Resizing, MapViewFillsTheWindow) {
  ReleaseKey(SDLK_TAB);
  Map.MapTransition = MapFlatTilt;
  const int sizes[][2] = {{1280, 1000}, {640, 480}, {1200, 500}, {600, 900}, {1024, 768}};
  for (const auto& size : sizes) {
    Resize(size[0], size[1]);
    EXPECT_EQ(UndrawnPixels(Frame(RenderMapView)), 0) << size[0] << "x" << size[1];
  }
}

// Where two frames differ, as pixel edges from the window's sides; rows are
// read from the bottom up, so the top of the window is row h - 1. Only the
// top rows down to `rows` are looked at when given.
struct TBox {
  int Left = -1, Top = -1, Right = -1, Bottom = -1;  // distances from each side
  bool Found() const { return Left >= 0; }
};

TBox DifferenceBox(const std::vector<Rgb>& a, const std::vector<Rgb>& b, int topRows = 0) {
  const int w = static_cast<int>(SDLSystem.Width), h = static_cast<int>(SDLSystem.Height);
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = topRows > 0 ? h - topRows : 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!(a[static_cast<size_t>(y) * w + x] == b[static_cast<size_t>(y) * w + x])) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  TBox box;
  if (x1 < 0) return box;
  box.Left = x0;
  box.Right = w - 1 - x1;
  box.Top = h - 1 - y1;
  box.Bottom = y0;
  return box;
}

// The pieces of the HUD, each found as what changes when it is left out.
TBox HeartsBox() {
  const auto with = Frame(RenderMainView);
  Hero->Hearts = Hero->MaxHearts = 0;
  const auto without = Frame(RenderMainView);
  *Hero = tbrek();
  return DifferenceBox(with, without);
}

TBox CompassBox(int style) {
  CompassStyle = style;
  const auto with = Frame(RenderMainView);
  ShowCompass = false;
  const auto without = Frame(RenderMainView);
  ShowCompass = true;
  CompassStyle = 0;
  return DifferenceBox(with, without);
}

const int GlyphHeight = 24;  // the bitmap font's, in pixels at any window size

// The main view's cell labels lie on the ground, below the top fifth.
TBox DebugLineBox(void (*render)()) {
  ShowDebug = true;
  const auto with = Frame(render);
  ShowDebug = false;
  const auto without = Frame(render);
  return DifferenceBox(with, without, static_cast<int>(SDLSystem.Height) / 5);
}

// The 1024 x 768 distances scaled to this window's height, to a pixel or two.
void ExpectKept(const char* piece, const TBox& box, const TBox& at768, bool left, const char* shape) {
  ASSERT_TRUE(box.Found()) << piece << " not drawn at " << shape;
  const double scale = SDLSystem.Height / 768.0;
  const int slack = 2 + static_cast<int>(scale);
  EXPECT_NEAR(box.Top, at768.Top * scale, slack) << piece << " from the top at " << shape;
  EXPECT_NEAR(box.Bottom, at768.Bottom * scale, slack) << piece << " from the bottom at " << shape;
  if (left) {
    EXPECT_NEAR(box.Left, at768.Left * scale, slack) << piece << " from the left at " << shape;
  } else {
    EXPECT_NEAR(box.Right, at768.Right * scale, slack) << piece << " from the right at " << shape;
  }
  // Whole: it touches no edge of the window that it keeps clear of at 4:3
  // (the upright drum runs past the bottom edge there too).
  const int sides[4][2] = {{box.Left, at768.Left}, {box.Right, at768.Right}, {box.Top, at768.Top},
                           {box.Bottom, at768.Bottom}};
  for (const auto& side : sides)
    if (side[1] > 0) {
      EXPECT_GT(side[0], 0) << piece << " cut at " << shape;
    }
}

TEST_F(Resizing, TheHudKeepsItsCornersAtEveryShape) {
  Resize(1024, 768);
  const TBox hearts = HeartsBox(), debug = DebugLineBox(RenderMainView);
  const TBox compass[3] = {CompassBox(0), CompassBox(1), CompassBox(2)};
  // 21:9, 16:9, 1:2 and back.
  const int shapes[][2] = {{1260, 540}, {1280, 720}, {500, 1000}, {1024, 768}};
  for (const auto& size : shapes) {
    Resize(size[0], size[1]);
    const std::string shape = std::to_string(size[0]) + "x" + std::to_string(size[1]);
    ExpectKept("hearts", HeartsBox(), hearts, true, shape.c_str());
    for (int style = 0; style < 3; ++style)
      ExpectKept(("compass " + std::to_string(style)).c_str(), CompassBox(style), compass[style], false,
                 shape.c_str());
    // The debug line runs on past a narrow window's right edge: only its
    // start and its height are kept. Its glyphs keep their size in pixels,
    // so its top is kept to within a glyph's height.
    const TBox line = DebugLineBox(RenderMainView);
    ASSERT_TRUE(line.Found()) << "debug line at " << shape;
    const double scale = size[1] / 768.0;
    EXPECT_NEAR(line.Left, debug.Left * scale, 2 + scale) << "debug line from the left at " << shape;
    EXPECT_NEAR(line.Top, debug.Top * scale, GlyphHeight) << "debug line from the top at " << shape;
    EXPECT_GT(line.Top, 0) << "debug line cut by the top edge at " << shape;
  }
}

TEST_F(Resizing, TheMapViewsDebugLineKeepsTheUpperLeft) {
  ReleaseKey(SDLK_TAB);
  Map.MapTransition = MapFlatTilt;
  Resize(1024, 768);
  const TBox at768 = DebugLineBox(RenderMapView);
  ASSERT_TRUE(at768.Found());
  const int shapes[][2] = {{1260, 540}, {500, 1000}, {1024, 768}};
  for (const auto& size : shapes) {
    Resize(size[0], size[1]);
    const TBox line = DebugLineBox(RenderMapView);
    ASSERT_TRUE(line.Found()) << size[0] << "x" << size[1];
    const double scale = size[1] / 768.0;
    EXPECT_NEAR(line.Left, at768.Left * scale, 2 + scale) << size[0] << "x" << size[1];
    EXPECT_NEAR(line.Top, at768.Top * scale, GlyphHeight) << size[0] << "x" << size[1];
  }
}

}  // namespace
