// The three compass styles drawn on the test window: where they sit, what
// turns with the heading and what stays, and the lists of the default style.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hud/compases.h"
#include "tests/hud/hudfixture.h"

namespace {

using CompassFn = void (*)(int32_t);
using PixelTest = std::function<bool(const unsigned char* rgb)>;

// The pixels of a frame that pass a test: how many, their mean position and their bounding box.
// The box starts inside out, so the first match sets all four sides. With no match it stays so and
// the centre stays at (0, 0), which is why the tests check the count before trusting a position.
struct Blob {
  int count = 0;
  double cx = 0, cy = 0;
  int x0 = ViewWidth, y0 = ViewHeight, x1 = -1, y1 = -1;
};

std::vector<unsigned char> Frame() {
  std::vector<unsigned char> rgb(ViewWidth * ViewHeight * 3);
  // Rows packed without padding, so that pixel (x, y) starts at byte (y * ViewWidth + x) * 3
  // whatever the width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, ViewWidth, ViewHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

// Sums the coordinates of the matching pixels and divides at the end. Row 0 is the bottom of the
// window, as GL reads it, so a larger y is higher up.
Blob Find(const std::vector<unsigned char>& frame, const PixelTest& test) {
  Blob b;
  for (int y = 0; y < ViewHeight; ++y)
    for (int x = 0; x < ViewWidth; ++x) {
      if (!test(&frame[(y * ViewWidth + x) * 3])) continue;
      ++b.count;
      b.cx += x;
      b.cy += y;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x);
      b.y1 = std::max(b.y1, y);
    }
  if (b.count) b.cx /= b.count, b.cy /= b.count;
  return b;
}

const PixelTest Lit = [](const unsigned char* p) { return p[0] + p[1] + p[2] > 30; };
const PixelTest Red = [](const unsigned char* p) { return p[0] > 180 && p[1] < 60 && p[2] < 60; };
const PixelTest Green = [](const unsigned char* p) { return p[1] > 100 && p[0] < 60 && p[2] < 60; };
// Blue is judged against the other channels, not by brightness alone: (10, 10, 61) passes, while a
// pale (100, 100, 140) fails because 140 is not above 150.
const PixelTest Blue = [](const unsigned char* p) { return p[2] > 60 && p[2] > p[0] + 50 && p[2] > p[1] + 50; };

int DifferentPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 3)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
  return n;
}

class CompassTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(PrepareHudView()); }
  // Sets the GL state before each compass, so a test that looks at these switches afterwards
  // learns what the compass itself left behind. A shot is saved only when a name is given.
  std::vector<unsigned char> Draw(CompassFn compass, int heading, const std::string& shot = "") {
    ClearView();
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);  // as the world's tiles leave it
    compass(heading);
    if (!shot.empty()) SaveHudShot(shot + "-" + std::to_string(heading));
    return Frame();
  }
};

TEST_F(CompassTest, EachStyleSitsInItsCornerAtEveryHeading) {
  struct Style {
    CompassFn compass;
    const char* name;
    bool upper;
  };
  const Style styles[] = {{DrawCompass4, "compass4", false}, {DrawCompass3, "compass3", true}, {DrawCompass1, "compass1", false}};
  for (const Style& s : styles)
    for (int heading : {90, 180, 0, 240}) {
      const Blob b = Find(Draw(s.compass, heading, s.name), Lit);
      SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(heading));
      // An empty blob would pass the position checks below (x0 = ViewWidth, y1 = -1), so this
      // count is what catches a compass that was not drawn.
      EXPECT_GT(b.count, 1500);
      EXPECT_GT(b.x0, ViewWidth / 2);
      if (s.upper) {
        EXPECT_GT(b.y0, ViewHeight / 2);
      } else {
        EXPECT_LT(b.y1, ViewHeight / 2);
      }
    }
}

TEST_F(CompassTest, RoseOfTheSquareDialTurnsWithTheHeading) {
  // The middle of everything lit serves as the pivot that the red point's positions are measured
  // from.
  const Blob dial = Find(Draw(DrawCompass4, 90), Lit);
  // The red north point swings round the dial's middle as the hero turns.
  std::vector<Blob> north;
  // The order matters below: north[0] is heading 90, north[1] is 180, north[2] is 270 and north[3]
  // is 0.
  for (int heading : {90, 180, 270, 0}) north.push_back(Find(Draw(DrawCompass4, heading), Red));
  for (const Blob& b : north) ASSERT_GT(b.count, 20);
  const double dx90 = north[0].cx - dial.cx, dy90 = north[0].cy - dial.cy;
  const double dx270 = north[2].cx - dial.cx, dy270 = north[2].cy - dial.cy;
  // A negative dot product means the two offsets from the middle are more than 90 degrees apart.
  EXPECT_LT(dx90 * dx270 + dy90 * dy270, 0) << "opposite headings point opposite ways";
  EXPECT_GT(std::abs(north[1].cx - north[3].cx) + std::abs(north[1].cy - north[3].cy), 10);
  // Facing east (180) north is on the left; facing west (0 or 360), on the right.
  EXPECT_LT(north[1].cx, dial.cx - 5);
  EXPECT_GT(north[3].cx, dial.cx + 5);
  // 0 and 360 are the same heading.
  EXPECT_EQ(DifferentPixels(Draw(DrawCompass4, 0), Draw(DrawCompass4, 360)), 0);
}

TEST_F(CompassTest, RoundDialTurnsUnderAFixedNeedleInsideABlueRim) {
  const std::vector<unsigned char> at90 = Draw(DrawCompass3, 90), at180 = Draw(DrawCompass3, 180);
  const Blob needle90 = Find(at90, Red), needle180 = Find(at180, Red);
  ASSERT_GT(needle90.count, 20);
  // The same pixel count and a centre within half a pixel show that the needle stays put, while
  // the green quarter below has to move.
  EXPECT_EQ(needle90.count, needle180.count);
  EXPECT_NEAR(needle90.cx, needle180.cx, 0.5);
  EXPECT_NEAR(needle90.cy, needle180.cy, 0.5);
  const Blob quarter90 = Find(at90, Green), quarter180 = Find(at180, Green);
  ASSERT_GT(quarter90.count, 100);
  EXPECT_GT(std::abs(quarter90.cx - quarter180.cx) + std::abs(quarter90.cy - quarter180.cy), 10);
  // The rim's colour shows once colour tracks the material (the map view
  // turns that on for good).
  glEnable(GL_COLOR_MATERIAL);
  const Blob rim = Find(Draw(DrawCompass3, 90), Blue);
  // Switched off again so that the tests that follow start without colour tracking.
  glDisable(GL_COLOR_MATERIAL);
  EXPECT_GT(rim.count, 100);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_F(CompassTest, DrumTurnsWithTheHeading) {
  const Blob stripe0 = Find(Draw(DrawCompass1, 0), Green), stripe60 = Find(Draw(DrawCompass1, 60), Green);
  ASSERT_GT(stripe0.count, 20);
  EXPECT_GT(std::abs(stripe0.cx - stripe60.cx), 5);
  // 240 turns the drum by -360 degrees: as drawn unturned (heading -120).
  EXPECT_LT(DifferentPixels(Draw(DrawCompass1, 240), Draw(DrawCompass1, -120)), 50);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_F(CompassTest, SquareDialListsAreBuiltOnceAcrossStyleChanges) {
  Draw(DrawCompass4, 90);
  const GLuint lists = CompassLists;
  ASSERT_NE(lists, 0u);
  const GLUquadric* quadric = nullptr;
  for (int round = 0; round < 3; ++round) {
    Draw(DrawCompass3, 90);
    // Taken after the first round dial; the later rounds then show whether any style replaces it.
    if (!quadric) quadric = CompassQuadric;
    Draw(DrawCompass1, 90);
    Draw(DrawCompass4, 180);
    EXPECT_EQ(CompassLists, lists);
    EXPECT_EQ(CompassQuadric, quadric);
  }
  // Without this, the comparisons above would also hold if the quadric had stayed null throughout.
  EXPECT_NE(quadric, nullptr);
  EXPECT_TRUE(glIsList(lists));
  // The square dial uses two lists with consecutive names, and CompassLists holds the first.
  EXPECT_TRUE(glIsList(lists + 1));
}

}  // namespace
