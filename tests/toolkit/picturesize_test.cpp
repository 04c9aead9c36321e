// Picture headers that claim more than the game reads or than their file
// holds. They are refused with the reader's usual failure before the decoder
// allocates or fills anything; pictures of the same kind within bounds load.
#include <gtest/gtest.h>


#include "shell/Logger.h"
#include "tests/support/testsupport.h"
#include "tests/support/fixtures.h"
#include "toolkit/SDLUtils.h"
#include "toolkit/kebsdlgl.h"

namespace {

// An 18-byte TGA header of the given image type, size and depth.
std::string TgaHeader(int type, int width, int height, int depth) {
  std::string h(18, '\0');
  h[2] = static_cast<char>(type);
  h[12] = static_cast<char>(width & 0xFF);
  h[13] = static_cast<char>(width >> 8);
  h[14] = static_cast<char>(height & 0xFF);
  h[15] = static_cast<char>(height >> 8);
  h[16] = static_cast<char>(depth);
  return h;
}

// File and 40-byte info header of an uncompressed BMP whose colour table of
// `colours` entries follows at once.
std::string BmpHeader(int32_t width, int32_t height, int bits, uint32_t colours = 0) {
  std::string out = "BM";
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 54 + 4 * colours);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, bits);
  for (uint32_t v : {0u, 0u, 2835u, 2835u, colours, 0u}) Put32(out, v);
  return out;
}

// The same with the 12-byte header, whose sides are 16 bits.
std::string CoreBmpHeader(int width, int height, int bits) {
  std::string out = "BM";
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 26);
  Put32(out, 12);
  Put16(out, width);
  Put16(out, height);
  Put16(out, 1);
  Put16(out, bits);
  return out;
}

// Zero bytes for the rows of a 24-bit BMP, each padded to 4 bytes.
std::string BmpRows(int width, int height) { return std::string(static_cast<size_t>((width * 3 + 3) / 4 * 4) * height, '\0'); }

struct SizeCase {
  const char* name;
  std::string bytes;
  bool loads;
};

void ExpectLoads(SDL_Surface* (*load)(const std::string&), const char* type, const std::string& file,
                 const std::string& bytes, bool loads) {
  WriteFile(file, bytes);
  LogCapture log;
  const long before = PeakMemoryKb();
  SDL_Surface* surface = load(file);
  EXPECT_LT(PeakMemoryKb() - before, 32 * 1024) << "kB allocated for the picture";
  EXPECT_EQ(surface != nullptr, loads);
  if (surface) SDL_FreeSurface(surface);
  std::vector<std::string> expected;
  if (!loads)
    expected.push_back("MSG : Load " + std::string(type) + " for file " + file + " failed. IN : Load" + type);
  EXPECT_EQ(log.Errors(), expected);
}

TEST(PictureSize, TgaLargerThanItsFileOrTooLongASideIsRefused) {
  const std::string red24("\x00\x00\xFF", 3);
  const SizeCase cases[] = {
      {"run-length, huge, 5 bytes of packets", TgaHeader(10, 15104, 6184, 16) + std::string("\x28\x18\x10\x00\x00", 5), false},
      {"run-length 2 x 2 in one packet", TgaHeader(10, 2, 2, 24) + "\x83" + red24, true},
      {"run-length 200 x 1 short of its second packet", TgaHeader(10, 200, 1, 24) + "\xFF" + red24, false},
      {"uncompressed one pixel short", TgaHeader(2, 2, 2, 24) + red24 + red24 + red24, false},
      {"uncompressed 2 x 2", TgaHeader(2, 2, 2, 24) + red24 + red24 + red24 + red24, true},
      {"header alone claiming 65535 x 65535", TgaHeader(2, 65535, 65535, 32), false},
      {"4097 x 1, whole", TgaHeader(2, 4097, 1, 24) + std::string(4097 * 3, '\0'), false},
      {"1 x 4097, whole", TgaHeader(2, 1, 4097, 24) + std::string(4097 * 3, '\0'), false},
      {"4096 x 1, whole", TgaHeader(2, 4096, 1, 24) + std::string(4096 * 3, '\0'), true},
      {"1 x 4096 run-length, whole", TgaHeader(10, 1, 4096, 24) + [&] {
         std::string packets;
         for (int i = 0; i < 32; ++i) packets += "\xFF" + red24;
         return packets;
       }(), true},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ExpectLoads(LoadTGA, "TGA", dir.File("picture.tga"), c.bytes, c.loads);
  }
}

TEST(PictureSize, BmpClaimingTooLongASideOrTooManyColoursIsRefused) {
  const SizeCase cases[] = {
      {"54-byte header claiming 16383 x 43690", BmpHeader(16383, 43690, 24), false},
      {"4097 x 1, whole", BmpHeader(4097, 1, 24) + BmpRows(4097, 1), false},
      {"4096 x 1, whole", BmpHeader(4096, 1, 24) + BmpRows(4096, 1), true},
      {"1 x 4097 top row first, whole", BmpHeader(1, -4097, 24) + BmpRows(1, 4097), false},
      {"1 x 4096 top row first, whole", BmpHeader(1, -4096, 24) + BmpRows(1, 4096), true},
      {"12-byte header, 5000 x 1, whole", CoreBmpHeader(5000, 1, 24) + BmpRows(5000, 1), false},
      {"12-byte header, 4096 x 1, whole", CoreBmpHeader(4096, 1, 24) + BmpRows(4096, 1), true},
      {"8 bits listing 300 colours", BmpHeader(4, 1, 8, 300) + std::string(300 * 4 + 4, '\0'), false},
      {"8 bits listing 256 colours", BmpHeader(4, 1, 8, 256) + std::string(256 * 4 + 4, '\0'), true},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ExpectLoads(LoadBMP, "BMP", dir.File("picture.bmp"), c.bytes, c.loads);
    // SDL's own loader, which reads the font picture, is bounded the same way.
    const long before = PeakMemoryKb();
    SDL_Surface* surface = LoadBMPFile(dir.File("picture.bmp"));
    EXPECT_LT(PeakMemoryKb() - before, 32 * 1024) << "kB allocated for the font picture";
    EXPECT_EQ(surface != nullptr, c.loads);
    if (surface) SDL_FreeSurface(surface);
  }
}

}  // namespace
