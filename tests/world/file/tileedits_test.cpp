// The edit history on a small grid: strokes, undo and redo, the unsaved
// count, and the nearest cell the hero may stand on.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "world/file/TileEdits.h"

namespace {

// Every test starts from a world of 4 columns and 3 lines, all of code 5. Cells with x 0 to 3 and
// z 1 to 3 can be painted; column 4 and row 0 are filled too, but belong to the rim.
class Edits : public ::testing::Test {
protected:
  void SetUp() override {
    memset(map.get(), 0, sizeof(TTileMap));
    map->ColumnCount = 4;
    map->LineCount = 3;
    for (int x = 0; x <= 4; ++x)
      for (int z = 0; z <= 3; ++z) map->Tiles[x][z] = 5;
    // Reset comes after the fill, so the history and the unsaved count start from the grid of 5s.
    edits.Reset();
  }
  std::vector<int> Row(int z) const {
    std::vector<int> row;
    // Five values for four columns: the last is the rim's, so a stroke that spilled into it would
    // show.
    for (int x = 0; x <= 4; ++x) row.push_back(map->Tiles[x][z]);
    return row;
  }
  // The map must be declared before edits: members are built in this order, and edits is given
  // *map.
  std::unique_ptr<TTileMap> map = std::make_unique<TTileMap>();
  TTileEdits edits{*map};
};

TEST_F(Edits, AStrokeIsOneStepAndPaintsEachCellOnce) {
  edits.BeginStroke();
  EXPECT_TRUE(edits.Paint(1, 1, 16));
  EXPECT_TRUE(edits.Paint(2, 1, 16));
  // The refusal holds for another code too: 20 does not replace the 16 this stroke has put there.
  EXPECT_FALSE(edits.Paint(1, 1, 20)) << "a cell is painted once in a stroke";
  EXPECT_FALSE(edits.Paint(2, 1, 16));
  edits.EndStroke();
  EXPECT_EQ(Row(1), (std::vector<int>{5, 16, 16, 5, 5}));
  EXPECT_TRUE(edits.Undo());
  EXPECT_EQ(Row(1), (std::vector<int>{5, 5, 5, 5, 5}));
  // Both cells went back with the first undo, so no step is left.
  EXPECT_FALSE(edits.Undo());
  EXPECT_TRUE(edits.Redo());
  EXPECT_EQ(Row(1), (std::vector<int>{5, 16, 16, 5, 5}));
  EXPECT_FALSE(edits.Redo());
}

TEST_F(Edits, UndoGoesBackStepByStepAndANewEditDropsTheRedos) {
  // Without BeginStroke each Paint is a step of its own.
  for (int x = 0; x < 4; ++x) edits.Paint(x, 2, static_cast<uint8_t>(20 + x));  // four single steps
  EXPECT_EQ(Row(2), (std::vector<int>{20, 21, 22, 23, 5}));
  edits.Undo();
  edits.Undo();
  EXPECT_EQ(Row(2), (std::vector<int>{20, 21, 5, 5, 5}));
  edits.Redo();
  EXPECT_EQ(Row(2), (std::vector<int>{20, 21, 22, 5, 5}));
  // One undone step, the 23 on (3, 2), still waits for a redo here. This paint drops it, which
  // leaves four steps to undo: 20, 21, 22 and this 30.
  edits.Paint(3, 3, 30);
  EXPECT_FALSE(edits.Redo()) << "a new edit ends the redo chain";
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(edits.Undo());
  EXPECT_EQ(Row(2), (std::vector<int>{5, 5, 5, 5, 5}));
}

TEST_F(Edits, PaintingOverTheSameCellUndoesToTheFirstCode) {
  edits.Paint(3, 3, 16);
  // Outside a stroke a cell can be painted again, and each step keeps the code it replaced: 16 for
  // this one, 5 for the one before.
  edits.Paint(3, 3, 17);
  edits.Undo();
  EXPECT_EQ(map->Tiles[3][3], 16);
  edits.Undo();
  EXPECT_EQ(map->Tiles[3][3], 5);
}

TEST_F(Edits, CellsOutsideTheFileOrUnchangedAreNoStep) {
  // Row 0 and the last column are the reader's rim, not the file's.
  for (auto [x, z] : {std::pair{-1, 1}, {0, -1}, {0, 0}, {2, 0}, {4, 1}, {5, 2}, {0, 4}, {300, 2}, {2, 100000}})
    EXPECT_FALSE(edits.Paint(x, z, 16)) << x << "," << z;
  EXPECT_FALSE(edits.Paint(0, 1, 5)) << "the cell holds the code already";
  edits.BeginStroke();
  edits.EndStroke();
  EXPECT_FALSE(edits.Undo()) << "empty strokes leave no step";
  // The version stays at 0 through refused paints, an empty stroke and an undo with nothing to
  // take back.
  EXPECT_EQ(edits.Version(), 0u);
}

TEST_F(Edits, UnsavedCountsTheCellsThatDifferFromTheSavedFile) {
  edits.Paint(1, 1, 16);
  edits.Paint(2, 1, 16);
  edits.Paint(1, 1, 5);  // back to what the file holds
  EXPECT_EQ(edits.Unsaved(), 1);
  // Saving moves what the count compares with but keeps the steps, so the undos below go back past
  // the save.
  edits.MarkSaved();
  EXPECT_EQ(edits.Unsaved(), 0);
  edits.Undo();  // (1, 1) back to 16: differs from the saved 5
  EXPECT_EQ(edits.Unsaved(), 1);
  edits.Undo();
  // All three steps are undone now. (1, 1) is 5 as in the saved file, so only (2, 1) counts.
  edits.Undo();
  EXPECT_EQ(edits.Unsaved(), 1) << "(2, 1) is 5 again, the file holds 16";
  const uint64_t before = edits.Version();
  edits.Redo();
  EXPECT_GT(edits.Version(), before);
}

TEST_F(Edits, UndoInTheMiddleOfAStrokeStartsANewOne) {
  edits.BeginStroke();
  edits.Paint(0, 1, 16);
  // The undo takes back what the open stroke has painted so far and leaves the stroke open, with
  // its record of painted cells cleared.
  edits.Undo();
  EXPECT_TRUE(edits.InStroke());
  EXPECT_TRUE(edits.Paint(0, 1, 16)) << "the cell may be painted again after the undo";
  edits.EndStroke();
  EXPECT_TRUE(edits.Undo());
  EXPECT_EQ(map->Tiles[0][1], 5);
}

TEST_F(Edits, TheNearestWalkableCellIsFoundByDistance) {
  // Code 16 is a block, so no cell is walkable until the two below are set.
  for (int x = 0; x <= 4; ++x)
    for (int z = 0; z <= 3; ++z) map->Tiles[x][z] = 16;
  map->Tiles[4][3] = 36;
  map->Tiles[0][2] = 87;
  int32_t x = -1, z = -1;
  // From (1, 1) the bridge at (0, 2) is one column and one row away, the ground at (4, 3) three
  // columns and two rows. From (4, 2) the ground is the next cell.
  ASSERT_TRUE(NearestWalkableCell(*map, 1, 1, x, z));
  EXPECT_EQ(std::pair(x, z), std::pair(0, 2));
  ASSERT_TRUE(NearestWalkableCell(*map, 4, 2, x, z));
  EXPECT_EQ(std::pair(x, z), std::pair(4, 3));
  // Code 8 is rocks, which leaves no walkable cell in the grid, and the search reports that by
  // returning false.
  map->Tiles[4][3] = map->Tiles[0][2] = 8;
  EXPECT_FALSE(NearestWalkableCell(*map, 1, 1, x, z));
}

}  // namespace
