// The one table of tile codes against the world's table of what each code
// shows: the renderer, the walk, the generator and vornamap all read it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "world/file/TileCodes.h"

namespace {

// Both ends are included: Range(61, 66) gives six codes, and a last below first gives an empty
// list.
std::vector<int> Range(int first, int last) {
  std::vector<int> codes;
  for (int c = first; c <= last; ++c) codes.push_back(c);
  return codes;
}

// Lists are appended in the order given and duplicates stay, so a code listed twice still reaches
// the check for codes in two groups.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(TileCodes, EveryCodeHasTheShapeOfTheWorldTable) {
  struct Group {
    TTileShape Shape;
    std::vector<int> Codes;
  };
  // The rows are written by hand, apart from the table under test, and hold 112 codes, 0 to 111. A
  // code added to the table needs a place in one row here too, or the count at the end fails.
  const Group groups[] = {
      {TTileShape::BrownMound, {0, 1, 2, 3, 4, 70}},
      {TTileShape::GreenMound, Range(61, 66)},
      {TTileShape::SnowMound, {35, 37, 38, 39, 69, 94}},
      {TTileShape::Ground, {5, 36, 48}},
      {TTileShape::Flat, {6, 7, 41, 67}},
      {TTileShape::Rocks, {8, 71}},
      {TTileShape::Water, Join({Range(9, 15), Range(52, 55), Range(75, 86), Range(88, 90), {101}})},
      {TTileShape::Tree, {49, 50, 95}},
      {TTileShape::Bridge, {68, 87}},
      {TTileShape::Block, Join({Range(16, 34), {40}, Range(42, 47), {51}, Range(56, 60), Range(72, 74),
                                Range(91, 93), Range(96, 100), Range(102, 111)})},
  };
  std::set<int> seen;
  for (const Group& g : groups)
    for (int code : g.Codes) {
      EXPECT_EQ(TileCode(code).Shape, g.Shape) << "code " << code;
      // insert gives false for a code already in the set, so a code in two rows is named even when
      // both rows have the same shape.
      EXPECT_TRUE(seen.insert(code).second) << "code " << code << " in two groups";
    }
  // With repeats ruled out above, the size shows a code left out: without 70 in the first row it
  // would be 111, not 112.
  EXPECT_EQ(seen.size(), size_t(TileCodeCount));
}

TEST(TileCodes, WaterAndBlocksAreTheirShapesAndNeverWalkable) {
  for (int code = 0; code < TileCodeCount; ++code) {
    const TTileShape s = TileCode(code).Shape;
    // Comparing the two answers checks both directions: no water code is missed, and no other
    // shape counts as water.
    EXPECT_EQ(IsWaterCode(code), s == TTileShape::Water) << code;
    EXPECT_EQ(IsBlockCode(code), s == TTileShape::Block) << code;
    // Mounds are neither water nor blocks, yet they stop the walk as well.
    if (IsWaterCode(code) || IsBlockCode(code) || IsMoundCode(code)) {
      EXPECT_FALSE(IsPassableCode(code)) << code;
    }
  }
}

TEST(TileCodes, CodesWithoutATileHaveNoShapeAndBlock) {
  // The values stand at the edges: -1 before the first code, 112 just past the last, 255 the
  // largest byte. 256 cut to a byte would be 0, a brown mound, so it must be looked up uncut.
  for (int code : {-1, 112, 200, 255, 256, 100000}) {
    EXPECT_EQ(TileCode(code).Shape, TTileShape::None) << code;
    EXPECT_FALSE(IsPassableCode(code)) << code;
    EXPECT_FALSE(IsWaterCode(code)) << code;
    EXPECT_STREQ(TileName(code), "no tile") << code;
  }
}

TEST(TileCodes, NamesAreOnePerCode) {
  std::set<std::string> names;
  for (int code = 0; code < TileCodeCount; ++code) {
    const std::string name = TileName(code);
    EXPECT_FALSE(name.empty()) << code;
    EXPECT_TRUE(names.insert(name).second) << "code " << code << " shares the name " << name;
  }
}

// The generator paints with the named groups; each must hold what its name
// says, or the atlas draws one thing and the game another.
TEST(TileCodes, TheGeneratorsGroupsAgreeWithTheTable) {
  // int(c) makes a failure print the number; a uint8_t would be streamed as a character.
  for (uint8_t c : codes::BrownMounds) EXPECT_EQ(TileCode(c).Shape, TTileShape::BrownMound) << int(c);
  for (uint8_t c : codes::GreenMounds) EXPECT_EQ(TileCode(c).Shape, TTileShape::GreenMound) << int(c);
  for (uint8_t c : codes::SnowMounds) EXPECT_EQ(TileCode(c).Shape, TTileShape::SnowMound) << int(c);
  for (uint8_t c : codes::WaterByBanks) EXPECT_TRUE(IsWaterCode(c)) << int(c);
  for (uint8_t c : codes::WaterDecor) EXPECT_TRUE(IsWaterCode(c)) << int(c);
  for (uint8_t c : {codes::HeroDown, codes::HeroUp, codes::HeroLeft, codes::HeroRight, codes::MonsterMark})
    EXPECT_TRUE(IsBlockCode(c)) << int(c);
  // 27 is the number of codes in the Water row above: 7 + 4 + 12 + 3 + 1. A water code added to
  // the table must go into one of the two groups as well.
  EXPECT_EQ(codes::WaterByBanks.size() + codes::WaterDecor.size(), 27u);
}

}  // namespace
