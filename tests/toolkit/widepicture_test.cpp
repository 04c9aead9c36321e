// BMP headers with a nonsense bit count: SDL and SDL_image make surfaces of
// 0-byte or 32-byte pixels with a pitch of 0 from them, and anything that
// steps along such rows leaves the pixels. Found by the image fuzzer (a bit
// count of 256, and of 4098, whose 1-byte pixels without a palette crashed
// the conversion to GL's depth); the loaders must refuse the picture, and the row flip and
// the glyph scan must leave such a surface alone.
#include <gtest/gtest.h>

#include "shell/Logger.h"
#include "tests/support/testsupport.h"
#include "tests/support/fixtures.h"
#include "toolkit/SDLUtils.h"
#include "toolkit/SFont.h"
#include "toolkit/kebsdlgl.h"

namespace {

// A 3 x 2 24-bit BMP whose header claims another bit count.
std::string BmpWithBitCount(int bitCount) {
  std::string bytes = Bmp24Bytes(TestPicture(3, 2));
  bytes[28] = static_cast<char>(bitCount & 0xFF);
  bytes[29] = static_cast<char>(bitCount >> 8);
  return bytes;
}

class BrokenBitCount : public ::testing::TestWithParam<int> {};

TEST_P(BrokenBitCount, IsRefusedByBothBmpReaders) {
  TempDir dir;
  LogCapture log;
  std::string path = dir.File("broken.bmp");
  WriteFile(path, BmpWithBitCount(GetParam()));
  EXPECT_EQ(LoadImage(path), nullptr);
  ASSERT_FALSE(log.Errors().empty());
  EXPECT_EQ(log.Errors()[0], "MSG : " + FormatMsg("Load BMP for file %s failed.", path) + " IN : LoadBMP");
  EXPECT_EQ(LoadBMPFile(path), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Bmp, BrokenBitCount, ::testing::Values(0, 256, 4096, 2056, 4098, 772));

// The surface SDL_image made from the fuzzer's file, built directly.
TEST(BrokenSurface, RowFlipAndGlyphScanLeaveItAlone) {
  SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 2835, 4, 24, 0xFF, 0xFF00, 0xFF0000, 0);
  ASSERT_NE(surface, nullptr);
  surface->pitch = 0;  // what SDL_image left
  ASSERT_FALSE(SurfaceIsWhole(surface));
  SFontInfo = TSFontInfo();
  SFontInfo.Edges[0] = 7;  // left over from an earlier font
  InitSFont(surface);
  EXPECT_EQ(SFontInfo.Surface, surface);
  EXPECT_EQ(SFontInfo.FontHeight, 0);
  FlipSurfaceRows(surface);
  surface->pitch = 2835 * 3;
  SDL_FreeSurface(surface);
  SFontInfo = TSFontInfo();
}

}  // namespace
