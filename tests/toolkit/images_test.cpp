// The image loaders on tiny files written here: layout, messages, bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/testsupport.h"
#include "tests/support/fixtures.h"
#include "toolkit/SDLUtils.h"
#include "toolkit/kebsdlgl.h"
#include "toolkit/texupload.h"

namespace {

// The surface must hold the picture bottom row first, bytes R, G, B(, A).
void ExpectUploadLayout(SDL_Surface* s, const TPicture& picture, int bytes) {
  // A failed ASSERT returns from this helper only, not from the test that called it. It still
  // keeps the loops below from reading a null or wrongly sized surface.
  ASSERT_NE(s, nullptr);
  int height = static_cast<int>(picture.size()), width = static_cast<int>(picture[0].size());
  ASSERT_EQ(s->w, width);
  ASSERT_EQ(s->h, height);
  ASSERT_EQ(s->format->BytesPerPixel, bytes);
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x) {
      // Rows are stepped by pitch, not width times bytes, because SDL may pad them: three 3-byte
      // pixels take 9 bytes, but the next row can start at 12.
      const Uint8* p = static_cast<Uint8*>(s->pixels) + row * s->pitch + x * bytes;
      // The picture's row 0 is its top, so with height 3 memory row 0 is compared with picture row
      // 2.
      const TPixel& want = picture[height - 1 - row][x];
      SCOPED_TRACE("memory row " + std::to_string(row) + " x " + std::to_string(x));
      EXPECT_EQ(p[0], want.r);
      EXPECT_EQ(p[1], want.g);
      EXPECT_EQ(p[2], want.b);
      if (bytes == 4) {
        EXPECT_EQ(p[3], want.a);
      }
    }
}

// One file to write and load. The end of the name tells LoadImage which loader to use, in any mix
// of case and even without a dot, as in "cbmp".
struct LayoutCase {
  const char* name;
  int depth;  // 24 for BMP and TGA, 32 for TGA only
  int width, height;
  bool bmp, topRowFirst;
};

class LoaderLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LoaderLayout, RowsBottomFirstAndBytesInRgbOrder) {
  const LayoutCase& c = GetParam();
  TempDir dir;
  LogCapture log;
  TPicture picture = TestPicture(c.width, c.height, true);
  std::string file = dir.File(c.name);
  WriteFile(file, c.bmp ? Bmp24Bytes(picture) : TgaBytes(picture, c.depth, c.topRowFirst));
  // The same file is loaded directly and through LoadImage, and both results must have the same
  // layout. Each call hands over a surface that the test frees.
  SDL_Surface* direct = c.bmp ? LoadBMP(file) : LoadTGA(file);
  ExpectUploadLayout(direct, picture, c.depth / 8);
  SDL_Surface* viaImage = LoadImage(file);
  ExpectUploadLayout(viaImage, picture, c.depth / 8);
  SDL_FreeSurface(direct);
  SDL_FreeSurface(viaImage);
  EXPECT_TRUE(log.Errors().empty());
}

// The tests are named by index because a GoogleTest parameter name may hold only letters, digits
// and underscores, and the file names contain dots. The last case stores its top row first and
// must still come out bottom row first.
INSTANTIATE_TEST_SUITE_P(Images, LoaderLayout,
                         ::testing::Values(LayoutCase{"a.bmp", 24, 3, 3, true, false},  // padded rows, 3 rows
                                           LayoutCase{"b.BMP", 24, 5, 1, true, false},  // one row
                                           LayoutCase{"cbmp", 24, 4, 2, true, false},   // no dot
                                           LayoutCase{"d.tga", 24, 3, 3, false, false},
                                           LayoutCase{"e.TGA", 32, 3, 3, false, false},  // alpha 0 kept
                                           LayoutCase{"ftga", 32, 5, 1, false, false},
                                           LayoutCase{"g.Tga", 24, 7, 2, false, true}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(Images, EightBitBmpComesBackWithRowsReversedAndBytesUntouched) {
  TempDir dir;
  // Rows of three indices are padded to four bytes in a BMP, so this also covers skipping the
  // padding.
  std::vector<std::vector<uint8_t>> rows = {{0, 1, 2}, {3, 0, 1}, {2, 3, 3}};
  std::vector<TPixel> palette = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {9, 9, 9, 0}};
  WriteFile(dir.File("p.bmp"), Bmp8Bytes(rows, palette));
  SDL_Surface* s = LoadImage(dir.File("p.bmp"));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->format->BytesPerPixel, 1);
  // The bytes must still be palette indices, not colours; only the row order changes, so memory
  // row 0 holds rows[2].
  for (int row = 0; row < 3; ++row)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(static_cast<Uint8*>(s->pixels)[row * s->pitch + x], rows[2 - row][x]);
  SDL_FreeSurface(s);
}

// A colour-mapped TGA of one row: a map of 24-bit colours, 8-bit indices.
std::string MappedTgaBytes(const std::vector<uint8_t>& indices, const std::vector<TPixel>& map) {
  // The 18-byte TGA header: a colour map is present, type 1 (uncompressed, mapped), then the map's
  // length and its 24-bit entries, the width, a height of 1 and 8 bits a pixel. The map length and
  // the width each get only their low byte here, so both must stay below 256.
  std::string out = {0, 1, 1, 0, 0, static_cast<char>(map.size()), 0, 24, 0, 0, 0, 0,
                     static_cast<char>(indices.size()), 0, 1, 0, 8, 0};
  // TGA stores a colour as blue, green, red.
  for (const TPixel& p : map) out += {static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r)};
  return out + std::string(indices.begin(), indices.end());
}

// Files may list fewer colours than their pixels index. The converted picture
// takes the listed colours and black for the others, never a colour read from
// beyond the table.
TEST(Images, PalettePicturesConvertWithinTheirColourTable) {
  TempDir dir;
  // With two colours in the table, indices 0 and 1 are listed while 200 and 255 lie beyond its
  // end.
  const std::vector<uint8_t> indices = {0, 1, 200, 255};
  const std::vector<TPixel> palette = {{250, 10, 20, 0}, {30, 240, 40, 0}};
  WriteFile(dir.File("p.bmp"), Bmp8Bytes({indices}, palette));
  WriteFile(dir.File("p.tga"), MappedTgaBytes(indices, palette));
  for (const char* name : {"p.bmp", "p.tga"}) {
    SCOPED_TRACE(name);
    SDL_Surface* s = LoadImage(dir.File(name));
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->format->palette, nullptr);
    // The surface's palette has 256 entries whatever the file lists, so an 8-bit index cannot fall
    // outside it.
    EXPECT_EQ(s->format->palette->ncolors, 256);
    SDL_Surface* rgb = ToTextureDepth(s);
    ASSERT_NE(rgb, nullptr);
    ASSERT_EQ(rgb->format->BytesPerPixel, 3);
    const Uint8* p = static_cast<const Uint8*>(rgb->pixels);
    // Four pixels of three bytes: the two listed colours in R, G, B order, then six zeros for the
    // two unlisted indices.
    EXPECT_EQ(std::vector<int>(p, p + 12), (std::vector<int>{250, 10, 20, 30, 240, 40, 0, 0, 0, 0, 0, 0}));
    SDL_FreeSurface(rgb);
  }
}

TEST(Images, MissingFileThroughLoadImageLogsOneMessage) {
  TempDir dir;
  LogCapture log;
  std::string file = dir.File("none.tga");
  EXPECT_EQ(LoadImage(file), nullptr);
  // LoadImage reports the missing file itself. A second line from LoadTGA would fail this
  // comparison of the whole list.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{Err("Image file: " + file + " does not exists.", "LoadImage")});
}

struct MessageCase {
  // A pointer to the routine under test, so one table covers LoadImage, LoadBMP and LoadTGA.
  SDL_Surface* (*load)(const std::string&);
  std::string file;  // "" for an empty name; "@" marks the temporary folder
  std::string message, location;
};

// Each case must return null and log exactly one line. The files named real exist, so they are
// refused for their type and not for being absent, and a folder with a picture's name is reported
// as a file that does not exist.
TEST(Images, EachRefusalLogsItsMessageAtItsRoutine) {
  TempDir dir;
  WriteFile(dir.File("real.png"), "not an image");
  WriteFile(dir.File("real.tga"), TgaBytes(TestPicture(2, 2), 24));
  WriteFile(dir.File("real.bmp"), Bmp24Bytes(TestPicture(2, 2)));
  mkdir(dir.File("folder.tga").c_str(), 0700);
  const std::vector<MessageCase> cases = {
      {LoadImage, "", "No file name specified.", "LoadImage"},
      {LoadBMP, "", "No filename specified.", "LoadBMP"},
      {LoadTGA, "", "No filename specified.", "LoadTGA"},
      {LoadImage, "@/real.png", "Unsupported Image type for file: @/real.png.", "LoadImage"},
      {LoadBMP, "@/real.tga", "Unsupported Image type for file: @/real.tga.", "LoadBMP"},
      {LoadTGA, "@/real.bmp", "Unsupported Image type for file: @/real.bmp.", "LoadTGA"},
      {LoadBMP, "@/gone.bmp", "Image file: @/gone.bmp does not exists.", "LoadBMP"},
      {LoadTGA, "@/gone.tga", "Image file: @/gone.tga does not exists.", "LoadTGA"},
      {LoadTGA, "@/folder.tga", "Image file: @/folder.tga does not exists.", "LoadTGA"},
  };
  auto fill = [&](std::string text) {
    // Replaces each @ in turn until none is found. This ends only because the folder's path
    // contains no @ itself.
    for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, dir.Path);
    return text;
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.message);
    // A new capture for each case, so the list holds the lines of this case alone.
    LogCapture log;
    EXPECT_EQ(c.load(fill(c.file)), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{Err(fill(c.message), c.location)});
  }
}

TEST(Images, UndecodableFilesAreLoggedFailuresTwiceThroughLoadImage) {
  TempDir dir;
  std::string truncated = TgaBytes(TestPicture(64, 64), 32);
  // Keeps the 18-byte header and 82 of the 16,384 pixel bytes, so the header promises far more
  // than the file holds.
  truncated.resize(100);
  // The two BMP headers take 14 + 40 = 54 bytes, so a cut at 40 ends inside the second one.
  std::string header = Bmp24Bytes(TestPicture(8, 8)).substr(0, 40);
  std::string shortBmp = Bmp24Bytes(TestPicture(8, 8));
  // The headers stay whole but the pixel data is 10 bytes short, so the failure comes only when
  // the last row is read.
  shortBmp.resize(shortBmp.size() - 10);
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"garbage.bmp", "this is not a picture at all", "BMP"},
      {"header.bmp", header, "BMP"},
      {"short.bmp", shortBmp, "BMP"},
      {"empty.bmp", "", "BMP"},
      {"garbage.tga", std::string(200, '\x7f'), "TGA"},
      {"short.tga", truncated, "TGA"},
      {"empty.tga", "", "TGA"},
  };
  for (const auto& [name, bytes, type] : cases) {
    SCOPED_TRACE(name);
    std::string file = dir.File(name);
    WriteFile(file, bytes);
    LogCapture log;
    EXPECT_EQ(LoadImage(file), nullptr);
    // The order matters: the loader logs its own failure first, then LoadImage logs the null
    // pointer it got back. Both lines are built from the type, which also names the loader.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{Err("Load " + type + " for file " + file + " failed.", "Load" + type),
                                                      Err("Load" + type + " Returned nil pointer for : " + file + ".",
                                                          "LoadImage")}));
  }
}

// A 32-bit surface whose row r is filled with the value r + 1.
SDL_Surface* NumberedRows(int width, int height) {
  // The caller frees the surface. Values start at 1, so a row left at zero cannot pass for a
  // numbered one.
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
  for (int r = 0; r < height; ++r)
    for (int x = 0; x < width; ++x) static_cast<Uint32*>(s->pixels)[r * s->pitch / 4 + x] = r + 1;
  return s;
}

TEST(FlipSurfaceRows, ReversesRowsOfAnyLengthAndKeepsTheMiddleRow) {
  for (int width : {1, 3, 8192, 10000}) {  // 10000 pixels: 40,000 bytes a row
    // Odd heights have a middle row that must stay put: with height 3, row 1 holds 2 before and
    // after. Height 1 has nothing to swap.
    for (int height : {1, 2, 3, 4}) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
      SDL_Surface* s = NumberedRows(width, height);
      FlipSurfaceRows(s);
      for (int r = 0; r < height; ++r) {
        const Uint32* row = static_cast<Uint32*>(s->pixels) + r * s->pitch / 4;
        // Row r held r + 1, so after the flip it holds height - r: with height 4, row 0 must read
        // 4.
        EXPECT_EQ(row[0], static_cast<Uint32>(height - r));
        // The last pixel and the middle one are checked as well, so a flip that moves only part of
        // a long row is noticed.
        EXPECT_EQ(row[width - 1], static_cast<Uint32>(height - r));
        EXPECT_EQ(row[width / 2], static_cast<Uint32>(height - r));
      }
      SDL_FreeSurface(s);
    }
  }
  // A null surface must be accepted and do nothing; the test passes if the call returns.
  FlipSurfaceRows(nullptr);
}

// The pixel's bytes are read with the lowest first: 1, 2, 3 gives 1 + 2 * 256 + 3 * 65536 =
// 197121.
TEST(GetPixelValue, ReadsEachPixelSize) {
  struct Case {
    int bits;
    std::vector<Uint8> bytes;
    uint32_t value;
  };
  const std::vector<Case> cases = {
      {8, {7}, 7u},
      {16, {0x34, 0x12}, 0x1234u},
      {24, {1, 2, 3}, 197121u},
      {32, {1, 2, 3, 4}, 0x04030201u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, c.bits, 0, 0, 0, 0);
    ASSERT_NE(s, nullptr);
    // Pixel (2, 1) is the last one of the 3 x 2 surface: one pitch down and two pixels along,
    // which is 6 bytes at 24 bits.
    Uint8* p = static_cast<Uint8*>(s->pixels) + 1 * s->pitch + 2 * s->format->BytesPerPixel;
    std::copy(c.bytes.begin(), c.bytes.end(), p);
    EXPECT_EQ(GetPixelValue(s, 2, 1), c.value);
    // SDL clears a new surface, so the untouched first pixel must read 0. A reader that ignored x
    // and y would fail here or on the line above.
    EXPECT_EQ(GetPixelValue(s, 0, 0), 0u);
    SDL_FreeSurface(s);
  }
}

}  // namespace
