// The desktop icon the generator draws, written as PNG and read back.
#include <gtest/gtest.h>

#include "tests/support/pngfile.h"
#include "tests/support/testsupport.h"
#include "tools/assetgen/Icon.h"

// Each installed size, written and read back: a rounded square on a
// transparent background, sky at the top and ground at the foot.
TEST(Icon, EachSizeIsARoundedLandscapeRightWayUp) {
  for (int size : {48, 256}) {
    TempDir dir;
    std::string file = dir.File("icon.png");
    Image icon = MakeIcon(size);
    ASSERT_EQ(icon.W, size);
    ASSERT_EQ(icon.H, size);
    ASSERT_TRUE(WritePng(file, icon)) << size;
    TPng png;
    ASSERT_TRUE(ReadPng(file, png, 4)) << size;
    ASSERT_EQ(png.Width, size);
    ASSERT_EQ(png.Height, size);

    int last = size - 1, mid = size / 2;
    for (auto corner : {png.At(0, 0), png.At(last, 0), png.At(0, last), png.At(last, last)})
      EXPECT_EQ(corner[3], 0) << size << ": corners are see-through";
    EXPECT_EQ(png.At(mid, mid)[3], 255) << size;
    const unsigned char* sky = png.At(size / 8, size / 4);
    const unsigned char* ground = png.At(mid, size * 7 / 8);
    EXPECT_GT(sky[2], sky[0]) << size << ": blue sky at the top";
    EXPECT_GT(ground[0], ground[2]) << size << ": brown ground at the foot";

    // The file holds the picture's own colours, not a channel or row swap.
    const Color& c = icon.At(size / 8, size / 4);
    EXPECT_NEAR(sky[0], c.r * 255, 1);
    EXPECT_NEAR(sky[1], c.g * 255, 1);
    EXPECT_NEAR(sky[2], c.b * 255, 1);
  }
}

TEST(Icon, UnwritablePathFails) {
  EXPECT_FALSE(WritePng("/proc/no-such-folder/icon.png", MakeIcon(48)));
}
