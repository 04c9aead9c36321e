// The one TGA reader, shared by the game and vornamap: the kinds it reads,
// the headers it refuses before allocating, and the game's surfaces made
// from it, the same to the byte as SDL_image's own decoder made them.
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>

#include "tests/support/testsupport.h"
#include "toolkit/SDLUtils.h"
#include "toolkit/TgaFile.h"
#include "toolkit/kebsdlgl.h"
#include "toolkit/texupload.h"

using namespace std::string_literals;

namespace {

std::string Little16(int v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }

// A TGA header; the colour map (first entry 0) takes `map` bytes after the
// identification field of `info` bytes.
std::string Header(int type, int width, int height, int bits, int descriptor = 0, int info = 0, int colours = 0,
                   int mapBits = 0) {
  return std::string{char(info), char(colours > 0 || mapBits > 0), char(type), 0, 0} + Little16(colours) +
         char(mapBits) + std::string(4, '\0') + Little16(width) + Little16(height) + char(bits) + char(descriptor);
}

// Reads the bytes with the one reader; false when it refuses them.
bool Read(const std::string& bytes, TTgaPicture& picture) {
  TempDir dir;
  WriteFile(dir.File("a.tga"), bytes);
  FILE* file = fopen(dir.File("a.tga").c_str(), "rb");
  EXPECT_NE(file, nullptr);
  const bool read = file && ReadTga(file, picture);
  if (file) fclose(file);
  return read;
}

// The kinds a world atlas comes in, read to the picture they hold, in either
// row order; a file that ends early or a kind the reader has no use for is
// refused.
TEST(TgaFile, ReadsEachKindToItsPixels) {
  auto header = [](int type, int bits, int descriptor) { return Header(type, 2, 2, bits, descriptor); };
  // B, G, R in the file.
  const std::string r("\x00\x00\xff", 3), g("\x00\xff\x00", 3), b("\xff\x00\x00", 3), w("\xff\xff\xff", 3);
  const std::map<char, std::vector<uint8_t>> rgba = {{'r', {255, 0, 0, 255}},    {'g', {0, 255, 0, 255}},
                                                     {'b', {0, 0, 255, 255}},    {'w', {255, 255, 255, 255}},
                                                     {'k', {0, 0, 0, 255}},      {'h', {0x80, 0x80, 0x80, 255}},
                                                     {'t', {255, 0, 0, 0}}};
  // x1R5G5B5, little-endian: red, green, blue, white.
  const std::string r16("\x00\x7c", 2), g16("\xe0\x03", 2), b16("\x1f\x00", 2), w16("\xff\x7f", 2);
  const struct {
    const char* Name;
    std::string Bytes;
    const char* Want;  // top row, then bottom row; empty: refused
  } cases[] = {
      {"plain, bottom row first", header(2, 24, 0) + b + w + r + g, "rgbw"},
      {"plain, top row first", header(2, 24, 0x20) + r + g + b + w, "rgbw"},
      {"plain with alpha", header(2, 32, 0) + b + '\xff' + w + '\xff' + r + '\xff' + g + '\xff', "rgbw"},
      {"run-length, raw packets", header(10, 24, 0x20) + '\x01' + r + g + '\x01' + b + w, "rgbw"},
      {"run-length, runs", header(10, 24, 0) + '\x80' + b + '\x00' + w + '\x81' + r, "rrbw"},
      {"run-length, one run over both rows", header(10, 24, 0) + '\x83' + g, "gggg"},
      {"run-length, a run past the last pixel", header(10, 24, 0) + '\x8f' + g, "gggg"},
      {"ends early", header(2, 24, 0) + b + w + r, ""},
      {"run-length ends early", header(10, 24, 0) + '\x82' + g, ""},
      {"run-length, a raw packet cut short", header(10, 24, 0) + '\x03' + g + g + g + '\x00', ""},
      {"grey", header(3, 8, 0x20) + "\x00\xff\x80\x00"s, "kwhk"},
      {"16 bits", header(2, 16, 0x20) + r16 + g16 + b16 + w16, "rgbw"},
      {"colour-mapped, 32-bit map with a see-through colour",
       Header(1, 2, 2, 8, 0x20, 0, 2, 32) + g + '\xff' + r + '\x00' + "\x00\x01\x05\x00"s, "gtkg"},
      {"colour-mapped without its map", header(1, 8, 0) + "abcd", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTgaPicture picture;
    const std::string want = c.Want;
    ASSERT_EQ(Read(c.Bytes, picture), !want.empty());
    if (want.empty()) continue;
    ASSERT_EQ(picture.Width, 2);
    ASSERT_EQ(picture.Height, 2);
    const std::vector<uint8_t> pixels = TgaRgba(picture);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(std::vector<uint8_t>(&pixels[i * 4], &pixels[i * 4] + 4), rgba.at(want[i])) << " pixel " << i;
  }
}

// Headers that promise more than their file holds, sides past 4096 or a
// layout the reader has no use for: each refused at once, nothing allocated
// for the picture; the same within bounds is read.
TEST(TgaFile, RefusesBadHeadersBeforeAllocating) {
  const std::string pixel24(3, '\x40');
  auto bytes = [](size_t n) { return std::string(n, '\x11'); };
  const struct {
    const char* Name;
    std::string Bytes;
    bool Reads;
  } cases[] = {
      {"nothing", "", false},
      {"17 bytes of header", Header(2, 1, 1, 24).substr(0, 17), false},
      {"18 bytes claiming 4096 x 4096 x 32 bits", Header(2, 4096, 4096, 32), false},
      {"18 bytes claiming 4096 x 4096 run-length", Header(10, 4096, 4096, 32), false},
      {"4096 x 4096 run-length, one packet short", Header(10, 4096, 4096, 32) + bytes(131072 * 5 - 1), false},
      {"65535 x 65535", Header(2, 65535, 65535, 24), false},
      {"4097 x 1, whole", Header(2, 4097, 1, 24) + bytes(4097 * 3), false},
      {"1 x 4097, whole", Header(2, 1, 4097, 24) + bytes(4097 * 3), false},
      {"4096 x 1, whole", Header(2, 4096, 1, 24) + bytes(4096 * 3), true},
      {"no width", Header(2, 0, 1, 24) + pixel24, false},
      {"no height", Header(2, 1, 0, 24) + pixel24, false},
      {"one byte short", Header(2, 2, 2, 24) + bytes(11), false},
      {"an identification field past the file's end", Header(2, 1, 1, 24, 0, 255) + pixel24, false},
      {"a colour map past the file's end", Header(1, 1, 1, 8, 0, 0, 256, 24) + bytes(10), false},
      {"a skipped colour map past the file's end", Header(2, 1, 1, 24, 0, 0, 200, 32) + pixel24, false},
      {"right to left", Header(2, 1, 1, 24, 0x10) + pixel24, false},
      {"interleaved", Header(2, 1, 1, 24, 0x40) + pixel24, false},
      {"no image", Header(0, 1, 1, 24) + pixel24, false},
      {"an unknown type", Header(4, 1, 1, 24) + pixel24, false},
      {"true colour of 8 bits", Header(2, 1, 1, 8) + bytes(1), false},
      {"true colour of 33 bits", Header(2, 1, 1, 33) + bytes(5), false},
      {"grey of 16 bits", Header(3, 1, 1, 16) + bytes(2), false},
      {"257 colours", Header(1, 1, 1, 8, 0, 0, 257, 24) + bytes(257 * 3 + 1), false},
      {"a map of 8-bit colours", Header(1, 1, 1, 8, 0, 0, 2, 8) + bytes(3), false},
      {"indices of 16 bits", Header(1, 1, 1, 16, 0, 0, 2, 24) + bytes(8), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTgaPicture picture;
    const long before = PeakMemoryKb();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Read(c.Bytes, picture), c.Reads);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
    EXPECT_LT(PeakMemoryKb() - before, 4 * 1024) << "kB allocated";
    if (!c.Reads) {
      EXPECT_TRUE(picture.Pixels.empty());
    }
  }
}

// What LoadTGA made of SDL_image's surface: rows reversed, bytes R, G, B(, A),
// the palette widened.
SDL_Surface* SdlImageAsLoaded(const std::string& file) {
  SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
  SDL_Surface* s = IMG_LoadTGA_RW(stream);
  SDL_RWclose(stream);
  if (!s) return nullptr;
  WidenPalette(s);
  FlipSurfaceRows(s);
  const int bytes = s->format->BytesPerPixel;
  for (int y = 0; y < s->h && bytes >= 3; ++y)
    for (int x = 0; x < s->w; ++x) std::swap(static_cast<Uint8*>(s->pixels)[y * s->pitch + x * bytes],
                                             static_cast<Uint8*>(s->pixels)[y * s->pitch + x * bytes + 2]);
  return s;
}

void ExpectSameSurface(const SDL_Surface* a, const SDL_Surface* b) {
  ASSERT_EQ(a->w, b->w);
  ASSERT_EQ(a->h, b->h);
  ASSERT_EQ(a->pitch, b->pitch);
  const SDL_PixelFormat *fa = a->format, *fb = b->format;
  ASSERT_EQ(fa->BitsPerPixel, fb->BitsPerPixel);
  EXPECT_EQ(std::vector<Uint32>({fa->Rmask, fa->Gmask, fa->Bmask, fa->Amask}),
            std::vector<Uint32>({fb->Rmask, fb->Gmask, fb->Bmask, fb->Amask}));
  EXPECT_EQ(a->flags & SDL_SRCCOLORKEY, b->flags & SDL_SRCCOLORKEY);
  if (a->flags & SDL_SRCCOLORKEY) {
    EXPECT_EQ(fa->colorkey, fb->colorkey);
  }
  ASSERT_EQ(fa->palette != nullptr, fb->palette != nullptr);
  if (fa->palette) {
    ASSERT_EQ(fa->palette->ncolors, fb->palette->ncolors);
    for (int i = 0; i < fa->palette->ncolors; ++i) {
      const SDL_Color ca = fa->palette->colors[i], cb = fb->palette->colors[i];
      EXPECT_EQ(std::vector<int>({ca.r, ca.g, ca.b}), std::vector<int>({cb.r, cb.g, cb.b})) << "colour " << i;
    }
  }
  const size_t row = size_t(a->w) * fa->BytesPerPixel;
  for (int y = 0; y < a->h; ++y) {
    const Uint8* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
    const Uint8* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
    EXPECT_EQ(std::vector<Uint8>(pa, pa + row), std::vector<Uint8>(pb, pb + row)) << "row " << y;
  }
}

// Bytes that differ from pixel to pixel: any misplaced byte shows.
std::string Pattern(size_t n, int seed) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += char((i * 37 + seed * 11 + (i >> 3)) & 0xFF);
  return out;
}

// The game's surfaces are the ones SDL_image's decoder gave before the game
// read TGA files itself: every kind and layout, packets across rows, a run
// past the last pixel, colour maps short of 256 and with a see-through colour.
TEST(TgaFile, TheGameGetsTheSurfacesSdlImageMade) {
  const std::string map24 = Pattern(5 * 3, 1), map16 = Pattern(7 * 2, 2);
  std::string map32 = Pattern(4 * 4, 3);
  map32[3] = '\xff', map32[7] = '\x10', map32[11] = '\xff', map32[15] = '\x7f';  // colours 1 and 3 under 128
  const struct {
    const char* Name;
    std::string Bytes;
  } cases[] = {
      {"24 bits, bottom row first", Header(2, 5, 3, 24) + Pattern(45, 4)},
      {"32 bits, top row first", Header(2, 3, 4, 32, 0x28) + Pattern(48, 5)},
      {"16 bits", Header(2, 7, 2, 16) + Pattern(28, 6)},
      {"15 bits, top row first", Header(2, 3, 3, 15, 0x20) + Pattern(18, 7)},
      {"an identification field and a map to skip", Header(2, 2, 2, 24, 0, 5, 3, 24) + Pattern(5 + 9 + 12, 8)},
      {"run-length 24 bits, packets across rows",
       Header(10, 5, 3, 24) + '\x86' + Pattern(3, 9) + '\x03' + Pattern(12, 10) + '\x83' + Pattern(3, 11)},
      {"run-length 32 bits, a run past the last pixel", Header(10, 3, 3, 32, 0x20) + '\x03' + Pattern(16, 12) + '\xff' +
                                                             Pattern(4, 13)},
      {"colour-mapped, 24-bit map of 5, indices past it", Header(1, 4, 2, 8, 0, 0, 5, 24) + map24 + "\x00\x01\x04\x05\xff\x02\x03\x00"s},
      {"colour-mapped, 32-bit map with see-through colours", Header(1, 4, 1, 8, 0x20, 0, 4, 32) + map32 + "\x00\x01\x02\x03"s},
      {"run-length colour-mapped, 16-bit map", Header(9, 4, 2, 8, 0, 0, 7, 16) + map16 + "\x84\x06\x02\x00\x01\x02"s},
      {"grey", Header(3, 3, 2, 8) + Pattern(6, 14)},
      {"run-length grey", Header(11, 3, 2, 8, 0x20) + "\x82\x10\x02\x20\x30\x40"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = dir.File("a.tga");
    WriteFile(file, c.Bytes);
    SDL_Surface* before = SdlImageAsLoaded(file);
    ASSERT_NE(before, nullptr) << IMG_GetError();
    LogCapture log;
    SDL_Surface* now = LoadTGA(file);
    ASSERT_NE(now, nullptr);
    ExpectSameSurface(now, before);
    // Textures are made of this: also the same after the conversion.
    SDL_Surface* a = ToTextureDepth(now);
    SDL_Surface* b = ToTextureDepth(before);
    ExpectSameSurface(a, b);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
  }
}

}  // namespace
