// TGA headers that claim more picture than their file holds. Found by the
// image fuzzer: a run-length TGA of 23 bytes claiming 15104 x 6184 pixels
// kept SDL_image busy for seven seconds per load. Such files are refused at
// once with the reader's failure; pictures whose files hold them still load.
#include <gtest/gtest.h>

#include <chrono>

#include "shell/Logger.h"
#include "tests/support/testsupport.h"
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

struct SizeCase {
  const char* name;
  std::string bytes;
  bool loads;
};

TEST(TgaSize, PicturesLargerThanTheirFileAreRefusedAtOnce) {
  const std::string red24("\x00\x00\xFF", 3);
  const SizeCase cases[] = {
      {"run-length, huge, 5 bytes of packets", TgaHeader(10, 15104, 6184, 16) + std::string("\x28\x18\x10\x00\x00", 5), false},
      {"run-length 2 x 2 in one packet", TgaHeader(10, 2, 2, 24) + "\x83" + red24, true},
      {"run-length 200 x 1 short of its second packet", TgaHeader(10, 200, 1, 24) + "\xFF" + red24, false},
      {"uncompressed one pixel short", TgaHeader(2, 2, 2, 24) + red24 + red24 + red24, false},
      {"uncompressed 2 x 2", TgaHeader(2, 2, 2, 24) + red24 + red24 + red24 + red24, true},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    LogCapture log;
    std::string path = dir.File("picture.tga");
    WriteFile(path, c.bytes);
    auto start = std::chrono::steady_clock::now();
    SDL_Surface* surface = LoadTGA(path);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 0.5);
    EXPECT_EQ(surface != nullptr, c.loads);
    if (surface) SDL_FreeSurface(surface);
    std::vector<std::string> expected;
    if (!c.loads) expected.push_back("MSG : " + FormatMsg("Load TGA for file %s failed.", path) + " IN : LoadTGA");
    EXPECT_EQ(log.Errors(), expected);
  }
}

}  // namespace
