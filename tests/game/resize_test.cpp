// The game's window resized larger, smaller and back: both views fill the
// window and the hearts stay in its upper left corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/brekdef.h"
#include "game/game.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "tests/game/game_harness.h"
#include "world/VornaTiles.h"

namespace {

struct Rgb {
  unsigned char r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Left in the read-back wherever the frame has no pixel of its own.
const Rgb Undrawn = {1, 2, 3};

void Resize(int w, int h) {
  SDL_Event e{};
  e.type = SDL_VIDEORESIZE;
  e.resize.w = w;
  e.resize.h = h;
  SDL_PushEvent(&e);
  SettleEvents();
}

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
  Map.MapTransition = 180;
  const int sizes[][2] = {{1280, 1000}, {640, 480}, {1024, 768}};
  for (const auto& size : sizes) {
    Resize(size[0], size[1]);
    EXPECT_EQ(UndrawnPixels(Frame(RenderMapView)), 0) << size[0] << "x" << size[1];
  }
}

}  // namespace
