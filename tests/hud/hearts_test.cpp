// The heart row, counted icon by icon from the pixels of distinct test
// pictures: F full (red), H half (green), E empty (blue), . nothing.
#include <gtest/gtest.h>

#include "actors/brekdef.h"
#include "hud/hearts.h"
#include "tests/hud/hudfixture.h"

namespace {

// Wider than the longest expected row, the five icons of "FFFFH", so an icon drawn past the
// expected end is still read.
const int Slots = 8;

// Samples one pixel at the slot's centre, 0.05 apart from x = -0.6 on the plane z = -2, so slot 2
// is read at x = -0.5. A colour that fits no picture gives '?', which no expected row contains.
char IconAt(int slot) {
  double wx, wy;
  ProjectEyePoint(-0.6 + 0.05 * slot, 0.5, -2.0, wx, wy);
  const Rgba p = ReadPixel(static_cast<int>(wx), static_cast<int>(wy));
  if (p.r > 200 && p.g < 50 && p.b < 50) return 'F';
  if (p.g > 200 && p.r < 50 && p.b < 50) return 'H';
  if (p.b > 200 && p.r < 50 && p.g < 50) return 'E';
  if (p.r < 30 && p.g < 30 && p.b < 30) return '.';
  return '?';
}

std::string DrawnRow(int hearts, int maxHearts) {
  tbrek hero;
  hero.Hearts = static_cast<uint8_t>(hearts);
  hero.MaxHearts = static_cast<uint8_t>(maxHearts);
  // Hero points at a local here, so it goes back to null before the function returns.
  Hero = &hero;
  ClearView();
  DrawHearts();
  Hero = nullptr;
  std::string row;
  for (int slot = 0; slot < Slots; ++slot) row += IconAt(slot);
  return row;
}

class HeartsTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(PrepareHudView()); }
};

TEST_F(HeartsTest, RowShowsFullThenHalfThenEmptyIcons) {
  struct Case {
    int hearts, maxHearts;
    std::string row;
  };
  // Two half hearts make one icon: 3 of 6 is one full, one half and one empty. With 4 of 7 the
  // capacity's odd half adds no fourth icon.
  const Case cases[] = {
      {5, 6, "FFH"}, {4, 6, "FFE"}, {3, 6, "FHE"}, {1, 6, "HEE"}, {0, 6, "EEE"},
      {6, 6, "FFF"}, {4, 7, "FFE"},
      // More hearts than capacity: full icons and the odd half, no empty ones.
      {9, 6, "FFFFH"}, {8, 2, "FFFF"},
  };
  for (const Case& c : cases) {
    std::string expected = c.row;
    // Padding "FFH" to "FFH....." also demands that the slots after the row stay black.
    expected.resize(Slots, '.');
    EXPECT_EQ(DrawnRow(c.hearts, c.maxHearts), expected) << c.hearts << " of " << c.maxHearts;
  }
}

TEST_F(HeartsTest, StartingRowSitsInTheUpperLeft) {
  tbrek hero;  // 5 of 6 half hearts
  Hero = &hero;
  ClearView();
  DrawHearts();
  Hero = nullptr;
  SaveHudShot("hearts-5-of-6");
  double left, top, right, bottom;
  // Three icons centred at x = -0.6, -0.55 and -0.5, each 0.05 wide, span these corners. Window y
  // grows upward, so top is the larger number.
  ProjectEyePoint(-0.625, 0.525, -2.0, left, top);
  ProjectEyePoint(-0.475, 0.475, -2.0, right, bottom);
  EXPECT_LT(left, ViewWidth / 4);
  EXPECT_GT(bottom, ViewHeight * 3 / 4);
  EXPECT_LE(top, ViewHeight);
  // Lit pixels only inside the three icons.
  std::vector<unsigned char> rgb(ViewWidth * ViewHeight * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, ViewWidth, ViewHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  int lit = 0, outside = 0;
  for (int y = 0; y < ViewHeight; ++y)
    for (int x = 0; x < ViewWidth; ++x) {
      const unsigned char* p = &rgb[(y * ViewWidth + x) * 3];
      if (p[0] + p[1] + p[2] < 60) continue;
      ++lit;
      if (x < left - 1 || x > right + 1 || y < bottom - 1 || y > top + 1) ++outside;
    }
  // Without this minimum of 2700 lit pixels a blank picture would pass the check on outside.
  EXPECT_GT(lit, 3 * 30 * 30);
  EXPECT_EQ(outside, 0);
}

// The flare is drawn next and relies on this state.
TEST_F(HeartsTest, LeavesBlendingOnAndDepthLightingFogOff) {
  tbrek hero;
  Hero = &hero;
  ClearView();
  // These settings start opposite to what is expected below, so the checks on them pass only if
  // DrawHearts changes them.
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_FOG);
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ZERO);
  DrawHearts();
  Hero = nullptr;
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLint src = 0, dst = 0;
  GLboolean depthMask = GL_FALSE;
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_BLEND_DST, &dst);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  EXPECT_EQ(src, GL_SRC_ALPHA);
  EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(depthMask, GL_TRUE);
}

}  // namespace
