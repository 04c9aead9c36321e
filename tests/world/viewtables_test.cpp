/*
 * Recomputes the tables that depend on the view distance and checks them for all whole headings
 * from 0 to 360: which cells are visible and in what order, where the camera looks and how high it
 * bobs. The distance is a global read by ComputeViewTables, and the tables keep the values of the
 * last call, so each test computes them anew before it looks. Cells are offsets (dx, dz) from the
 * hero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "shell/KebSdlMain.h"
#include "world/VornaTiles.h"

namespace {

using Cell = std::pair<int, int>;

// Copies the first Count cells in their stored order; the slots behind them are left out.
std::vector<Cell> ListOf(int heading) {
  std::vector<Cell> cells;
  const TVisibleList& list = VisibleCells[heading];
  for (int i = 0; i < list.Count; ++i) cells.push_back({list.Cells[i].dx, list.Cells[i].dz});
  return cells;
}

// The distance has to be set first, as the computing takes no argument.
void ComputeAt(int distance) {
  ViewDistance = distance;
  ComputeViewTables();
}

}  // namespace

// The order counts, not just the set. The first 15 cells come from the cone and hold 9 of the 25
// square cells; the 16 missed ones follow from (-2, -2) on, which makes 31.
TEST(ComputeViewTables, HeadingNinetyAtDistanceFour) {
  ComputeAt(4);
  const std::vector<Cell> expected = {
      {-2, 2}, {-2, 3}, {-1, 3}, {0, 3},   {0, 4},   {1, 3},   {2, 3},   {2, 2},  {-1, 2}, {0, 2}, {1, 2},
      {-1, 1}, {0, 1},  {1, 1},  {0, 0},   {-2, -2}, {-2, -1}, {-2, 0},  {-2, 1}, {-1, -2}, {-1, -1},
      {-1, 0}, {0, -2}, {0, -1}, {1, -2},  {1, -1},  {1, 0},   {2, -2},  {2, -1}, {2, 0},  {2, 1}};
  EXPECT_EQ(ListOf(90), expected);
  // The slot after the last entry reads as (0, 0).
  EXPECT_EQ(VisibleCells[90].Cells[31].dx, 0);
  EXPECT_EQ(VisibleCells[90].Cells[31].dz, 0);
}

TEST(ComputeViewTables, LargestAndSmallestListByDistance) {
  const struct {
    int Distance, Largest, Smallest;
  } cases[] = {{4, 33, 31}, {10, 104, 101}, {13, 160, 156}, {15, 207, 202}};
  for (const auto& c : cases) {
    ComputeAt(c.Distance);
    // Starts at the most a list can hold, so that any count can lower it.
    int largest = 0, smallest = MaxVisibleCells;
    for (int d = 0; d <= 360; ++d) {
      largest = std::max(largest, VisibleCells[d].Count);
      smallest = std::min(smallest, VisibleCells[d].Count);
    }
    EXPECT_EQ(largest, c.Largest) << "distance " << c.Distance;
    EXPECT_EQ(smallest, c.Smallest) << "distance " << c.Distance;
  }
}

// Every list holds distinct cells, (0, 0) and the whole 5 x 5 square, and
// ends with the square's cells the cone missed, in the square's own order:
// from the first cell clearly behind the hero on, nothing but square cells
// in rising (dx, dz) order.
TEST(ComputeViewTables, EveryListEndsWithTheMissedSquareCells) {
  for (int distance : {4, 10, 15}) {
    ComputeAt(distance);
    for (int d = 0; d <= 360; ++d) {
      SCOPED_TRACE(testing::Message() << "distance " << distance << " heading " << d);
      std::vector<Cell> cells = ListOf(d);
      std::set<Cell> unique(cells.begin(), cells.end());
      ASSERT_EQ(unique.size(), cells.size());
      for (int dx = -2; dx <= 2; ++dx)
        for (int dz = -2; dz <= 2; ++dz) ASSERT_TRUE(unique.count({dx, dz})) << dx << "," << dz;
      // The direction the hero faces, in cells. At heading 90 it is (0, 1): the cell (0, 3) gives
      // 3 and lies ahead, while (-2, -2) gives -2 and is the first found behind.
      double fx = -SDLSystem.CosTable[d], fz = SDLSystem.SinTable[d];
      auto behind = std::find_if(cells.begin(), cells.end(),
                                 [&](const Cell& c) { return c.first * fx + c.second * fz <= -1; });
      ASSERT_NE(behind, cells.end());
      for (auto it = behind; it != cells.end(); ++it) {
        EXPECT_LE(std::abs(it->first), 2);
        EXPECT_LE(std::abs(it->second), 2);
        if (it != behind) {
          // Pairs compare by dx and then by dz, so (-2, 1) comes before (-1, -2).
          EXPECT_LT(*(it - 1), *it);
        }
      }
    }
  }
}

// Compares the whole array byte by byte, including the slots past each Count, so entries left over
// from the longer lists of distance 15 would show.
TEST(ComputeViewTables, ChangingTheDistanceAndBackGivesTheSameLists) {
  ComputeAt(14);
  std::vector<char> first(sizeof VisibleCells);
  memcpy(first.data(), VisibleCells, sizeof VisibleCells);
  ComputeAt(15);
  EXPECT_NE(memcmp(first.data(), VisibleCells, sizeof VisibleCells), 0);
  ComputeAt(14);
  EXPECT_EQ(memcmp(first.data(), VisibleCells, sizeof VisibleCells), 0);
}

// The look point lies 16 from the eye, at -16 times the cosine and the sine. The bob is 0.15 plus
// the size of 0.05 times the sine: at 270 the sine is -1, which gives 0.2 just as at 90.
TEST(ComputeViewTables, LookAndBobTables) {
  ComputeAt(10);
  const struct {
    int Index;
    float LookX, LookZ, Bob;
  } cases[] = {{0, -16, 0, 0.15f}, {90, 0, -16, 0.2f}, {180, 16, 0, 0.15f}, {270, 0, 16, 0.2f}, {360, -16, 0, 0.15f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(LookX[c.Index], c.LookX, 1e-5) << c.Index;
    EXPECT_NEAR(LookZ[c.Index], c.LookZ, 1e-5) << c.Index;
    EXPECT_NEAR(BobTable[c.Index], c.Bob, 1e-7) << c.Index;
  }
  // Headings off the axes, where neither sine nor cosine is 0 or 1.
  EXPECT_FLOAT_EQ(LookX[30], static_cast<float>(-16 * SDLSystem.CosTable[30]));
  EXPECT_FLOAT_EQ(BobTable[300], static_cast<float>(std::fabs(0.05 * SDLSystem.SinTable[300]) + 0.15));
}
