// Which sides of a block the world draws, on worlds read from a file.
#include <gtest/gtest.h>

#include "tests/world/file/worldtext.h"
#include "world/VornaTiles.h"

namespace {

const int Ground = 5, Wall = 16;

// A block's side is drawn unless the cell beside it is a block of the grid:
// ground, a code without a tile, the reader's rim row and column and what
// lies beyond them all leave it open.
TEST(WorldCells, ABlockSideIsOpenUnlessABlockOfTheGridLiesBesideIt) {
  const int NoTile = 200;
  // 4 x 3 cells: a wall along z = 2 with ground at x = 2, a no-tile cell
  // at (0, 1) and blocks under (1, 2) and at (3, 3).
  auto map = World(4, 3, [](int x, int z) {
    if (z == 2) return x == 2 ? Ground : Wall;
    if (x == 0 && z == 1) return NoTile;
    return (x == 1 && z == 1) || (x == 3 && z == 3) ? Wall : Ground;
  });
  const unsigned XPlus = 1u << BlockSideXPlus, XMinus = 1u << BlockSideXMinus, ZMinus = 1u << BlockSideZMinus,
                 ZPlus = 1u << BlockSideZPlus;
  const struct {
    int X, Z;
    unsigned Open;
  } cells[] = {
      {1, 2, XPlus | ZPlus},           // wall on the left and below, ground right and above
      {0, 2, XMinus | ZMinus | ZPlus}, // beyond the grid on the left, the no-tile cell below
      {3, 2, XPlus | XMinus | ZMinus}, // the rim column on the right holds no block, a block above
      {3, 3, XPlus | ZPlus | XMinus},  // the top row: nothing beyond it
      {1, 1, ZMinus | XMinus | XPlus}, // the rim row z = 0 below
      {2, 2, ZMinus | ZPlus},          // ground between two blocks: only its neighbours count
  };
  for (const auto& c : cells) EXPECT_EQ(OpenBlockSides(*map, c.X, c.Z), c.Open) << c.X << ", " << c.Z;
}

}  // namespace
