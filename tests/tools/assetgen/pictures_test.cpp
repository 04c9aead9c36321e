// The pictures as SDL_image reads them: sizes, depths, transparency where
// the game blends, seamless grounds, the atlas markers and the fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/tools/assetgen/assets_support.h"
#include "toolkit/DataFiles.h"
#include "world/file/AtlasLayout.h"

namespace {

using M = TDataMaker;

// One row of the size table. The file name is looked up from the maker through DataFileName, so
// the failure messages and the check against the data file table use the same name.
struct Expected {
  TDataMaker Maker;
  int Width, Height, Bits;
  std::string Name() const { return DataFileName(Maker); }
};

// Two tests share this table: one loads each row and compares its size and depth, the other
// requires a row for each .tga name in DataFiles. A row with 32 bits has an alpha channel, one
// with 24 has none.
const Expected kTextures[] = {
    {M::Sky, 256, 256, 32},           {M::HeartFull, 64, 64, 32},
    {M::HeartHalf, 64, 64, 32},       {M::HeartEmpty, 64, 64, 32},
    {M::Sun, 64, 64, 24},             {M::CompassBand, 256, 64, 32},
    {M::CompassRound, 128, 128, 32},  {M::CompassSquare, 128, 128, 32},
    {M::Lightmap, 64, 64, 24},        {M::WorldAtlas, 512, 256, 32},
    {M::GroundBrown, 128, 128, 24},   {M::GroundWhite, 128, 128, 24},
    {M::GroundShadow, 128, 128, 24},  {M::TreeBark, 128, 128, 24},
    {M::TreeLeaves, 128, 128, 24},    {M::GreenRock, 128, 128, 24},
    {M::BrownRock, 128, 128, 24},     {M::WaterSphereMap, 128, 128, 24},
    {M::WaterTile, 128, 128, 24},     {M::WaterShore, 128, 128, 24},
    {M::BridgeWood, 128, 128, 24},    {M::Sand, 128, 128, 24},
    {M::FontGrid, 256, 256, 32},
};

// Sums the red, green and blue distances and leaves alpha out, so two pixels that differ only in
// transparency count as equal.
int Difference(const Pixel& a, const Pixel& b) {
  return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B);
}

// Mean colour step across a column boundary (x-1 | x), wrapping at the edge.
double ColumnStep(const Picture& p, int x) {
  // Adding w - 1 before the remainder keeps the left index from going negative: in a picture 128
  // wide, x = 0 compares column 127 with column 0, the seam seen when the picture repeats.
  int w = p.Surface->w, h = p.Surface->h;
  double sum = 0;
  for (int y = 0; y < h; ++y) sum += Difference(p.At((x + w - 1) % w, y), p.At(x % w, y));
  return sum / h;
}

// The same measure across a row boundary (y-1 | y), where y = 0 compares the bottom row with the
// top one.
double RowStep(const Picture& p, int y) {
  int w = p.Surface->w, h = p.Surface->h;
  double sum = 0;
  for (int x = 0; x < w; ++x) sum += Difference(p.At(x, (y + h - 1) % h), p.At(x, y % h));
  return sum / w;
}

// Atlas picture of a code, as its own small view.
struct Cell {
  // Held by reference, so the picture must outlive the cell. Slots are 32 pixels square, and x and
  // y must stay within 0 to 31 or the read lands in a neighbouring slot.
  const Picture& Atlas;
  int Code;
  Pixel At(int x, int y) const { return Atlas.At(AtlasSlot(Code).Column * 32 + x, AtlasSlot(Code).Row * 32 + y); }
};

// Counts the pixels with alpha over 128 in a rectangle whose x1 and y1 are excluded, so 0, 0, 32,
// 32 covers a whole cell and gives at most 1024.
int OpaqueIn(const Cell& c, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += c.At(x, y).A > 128;
  return n;
}

}  // namespace

TEST(Pictures, EveryTextureHasItsSizeAndDepth) {
  for (const Expected& e : kTextures) {
    Picture p(RunFile(e.Maker));
    // Stops the test here, because the checks below read through the surface pointer.
    ASSERT_NE(p.Surface, nullptr) << e.Name() << ": " << IMG_GetError();
    EXPECT_EQ(p.Surface->w, e.Width) << e.Name();
    EXPECT_EQ(p.Surface->h, e.Height) << e.Name();
    EXPECT_EQ(p.Surface->format->BitsPerPixel, e.Bits) << e.Name();
  }
}

// A picture added to the data file table gets its size checked above.
TEST(Pictures, EveryPictureOfTheTableHasItsSizeHere) {
  for (const TDataFile& file : DataFiles) {
    const std::string name = file.File;
    // The length is tested first because size() - 4 would wrap round for a shorter name.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".tga") != 0) continue;
    bool listed = false;
    for (const Expected& e : kTextures) listed |= name == e.Name();
    EXPECT_TRUE(listed) << name;
  }
}

TEST(Pictures, BlendedPicturesAreClearOutsideTheirShape) {
  for (TDataMaker maker : {M::HeartFull, M::HeartHalf, M::HeartEmpty, M::CompassRound, M::CompassSquare}) {
    const std::string name = DataFileName(maker);
    Picture p(RunFile(maker));
    ASSERT_NE(p.Surface, nullptr) << name;
    int w = p.Surface->w, h = p.Surface->h;
    EXPECT_EQ(p.At(0, 0).A, 0) << name;
    EXPECT_EQ(p.At(w - 1, h - 1).A, 0) << name;
    EXPECT_GT(p.At(w / 2, h / 2).A, 0) << name;
  }
  // The samples lie 12 pixels either side of the middle of a picture 64 wide: x = 20 in the left
  // lobe, x = 44 in the right.
  Picture full(RunFile(M::HeartFull)), half(RunFile(M::HeartHalf));
  EXPECT_GT(full.At(20, 28).R, 150);   // left lobe red in the full heart
  EXPECT_GT(half.At(20, 28).R, 150);   // and in the half heart
  EXPECT_LT(half.At(44, 28).A, 128);   // whose right lobe is see-through
  EXPECT_GT(full.At(44, 28).A, 200);
}

TEST(Pictures, RepeatingGroundsHaveNoSeam) {
  for (TDataMaker maker : {M::GroundBrown, M::GroundWhite, M::Sand, M::TreeBark, M::TreeLeaves, M::GreenRock,
                           M::BrownRock, M::WaterTile}) {
    const std::string name = DataFileName(maker);
    Picture p(RunFile(maker));
    ASSERT_NE(p.Surface, nullptr) << name;
    double inner = 0, innerRows = 0;
    // Boundaries 1 to 127 lie inside the picture, and dividing each by 127 gives their mean.
    // Boundary 0 is the wrapped edge, kept out to be judged against that mean.
    for (int i = 1; i < 128; ++i) {
      inner += ColumnStep(p, i) / 127;
      innerRows += RowStep(p, i) / 127;
    }
    // The limit follows the picture's own roughness: with a mean inner step of 10 the edge must
    // stay below 29. The added 4 leaves some room for a nearly flat picture, whose mean is close
    // to 0.
    EXPECT_LT(ColumnStep(p, 0), 2.5 * inner + 4) << name << " left and right edges do not meet";
    EXPECT_LT(RowStep(p, 0), 2.5 * innerRows + 4) << name << " top and bottom edges do not meet";
  }
}

TEST(Pictures, TreeShadowDarkensTheMiddleOnly) {
  Picture p(RunFile(M::GroundShadow));
  ASSERT_NE(p.Surface, nullptr);
  // Samples the top row and the left column at 0, 9, 18 and so on to 126.
  for (int i = 0; i < 128; i += 9) {
    EXPECT_GE(p.At(i, 0).R, 250);
    EXPECT_GE(p.At(0, i).R, 250);
  }
  EXPECT_LT(p.At(64, 64).R, 180);
}

TEST(Pictures, HeroMarkersPointTheirWayOnAClearBackground) {
  Picture atlas(RunFile(M::WorldAtlas));
  ASSERT_NE(atlas.Surface, nullptr);
  struct Way {
    int Code;
    int HeadX0, HeadY0, HeadX1, HeadY1;  // the half the arrow head is in
    int TailX0, TailY0, TailX1, TailY1;
  };
  // Rows count from the top, so the arrow pointing down has its head in rows 16 to 31.
  const Way ways[] = {
      {103, 0, 16, 32, 32, 0, 0, 32, 16},  // down
      {105, 0, 0, 32, 16, 0, 16, 32, 32},  // up
      {107, 0, 0, 16, 32, 16, 0, 32, 32},  // left
      {109, 16, 0, 32, 32, 0, 0, 16, 32},  // right
  };
  for (const Way& w : ways) {
    Cell c{atlas, w.Code};
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_EQ(c.At(x, y).A, 0) << w.Code;
    int head = OpaqueIn(c, w.HeadX0, w.HeadY0, w.HeadX1, w.HeadY1);
    int tail = OpaqueIn(c, w.TailX0, w.TailY0, w.TailX1, w.TailY1);
    // The head is the broader part, so its half must hold over 30 more opaque pixels: 200 against
    // 169 passes, 200 against 170 does not.
    EXPECT_GT(head, tail + 30) << "marker " << w.Code << " points the wrong way";
  }
  Cell monster{atlas, 111};
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_EQ(monster.At(x, y).A, 0);
  // The middle square has 16 x 16 = 256 pixels, so a few may be clear.
  EXPECT_GT(OpaqueIn(monster, 8, 8, 24, 24), 200);
}

TEST(Pictures, MapPicturesAreOpaque) {
  Picture atlas(RunFile(M::WorldAtlas));
  ASSERT_NE(atlas.Surface, nullptr);
  // Codes 0 to 102 come before the first hero marker, 103, whose corners must be clear.
  for (int code = 0; code < 103; ++code) {
    Cell c{atlas, code};
    EXPECT_EQ(OpaqueIn(c, 0, 0, 32, 32), 32 * 32) << "code " << code;
  }
}

TEST(Pictures, FontGridHoldsTwoFacesOfPrintableCharacters) {
  Picture font(RunFile(M::FontGrid));
  ASSERT_NE(font.Surface, nullptr);
  // Counts the bright pixels of one 16 x 16 cell, numbered along the rows with 16 to a row: cell
  // 33 starts at pixel (16, 32).
  auto ink = [&](int cell) {
    int n = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) n += font.At((cell % 16) * 16 + x, (cell / 16) * 16 + y).R > 100;
    return n;
  };
  // Compares the red channel exactly and ends at the first pixel that differs.
  auto same = [&](int a, int b) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (font.At((a % 16) * 16 + x, (a / 16) * 16 + y).R != font.At((b % 16) * 16 + x, (b / 16) * 16 + y).R)
          return false;
    return true;
  };
  EXPECT_EQ(ink(0), 0);  // the blank
  for (char c : std::string("AZaz09#~")) {
    // The first face starts at the space, code 32, and the second lies 128 cells on: "A" is 65, so
    // its cells are 33 and 161.
    EXPECT_GT(ink(c - 32), 4) << c;
    EXPECT_GT(ink(c - 32 + 128), 4) << c;
    EXPECT_FALSE(same(c - 32, c - 32 + 128)) << c << " looks the same in both faces";
  }
  // The first and last cells of the stretch after "~" in each face, 96 to 127 and 224 to 255.
  for (int cell : {96, 127, 224, 255}) EXPECT_EQ(ink(cell), 0) << cell;
}

TEST(Pictures, GlyphStripMarksEachGlyphInItsTopRow) {
  SDL_Surface* s = SDL_LoadBMP(RunFile(M::GlyphStrip).c_str());
  ASSERT_NE(s, nullptr) << SDL_GetError();
  auto magenta = [&](int x, int y) {
    Pixel p = PixelAt(s, x, y);
    return p.R == 255 && p.G == 0 && p.B == 255;
  };
  int runs = 0;
  for (int x = 0; x < s->w; ++x)
    if (magenta(x, 0) && (x == 0 || !magenta(x - 1, 0))) ++runs;
  // One marker before each glyph and one after the last: 94 + 1.
  EXPECT_EQ(runs, 95);  // around the 94 glyphs "!" to "~"
  // The bottom left pixel stands for the background, so it must not itself be marker colour.
  Pixel background = PixelAt(s, 0, s->h - 1);
  EXPECT_FALSE(magenta(0, s->h - 1));
  int inked = 0;
  // Starts below the marker row, which would otherwise count as ink.
  for (int y = 1; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) inked += Difference(PixelAt(s, x, y), background) > 60;
  // A total for the whole strip, an average of over 20 pixels a glyph.
  EXPECT_GT(inked, 94 * 20);
  SDL_FreeSurface(s);
}
