// The world in map.txt: its format, and a world a player can walk through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/testsupport.h"
#include "tests/tools/assetgen/assets_support.h"
#include "world/file/TileCodes.h"

namespace {

// The grid as the game loads it: x along a line, z = 1 for the file's last
// line up to z = Lines for its first.
struct Grid {
  int Columns = 0, Lines = 0;
  std::vector<std::vector<int>> Rows;  // file order
  bool Inside(int x, int z) const { return x >= 0 && x < Columns && z >= 1 && z <= Lines; }
  // Turns z around: with 120 lines, z = 1 reads Rows[119] and z = 120 reads Rows[0]. Outside the
  // grid the answer is -1, so callers may ask for neighbours of edge cells without a bounds check.
  // Inside tests x against Columns, so the rows must all be that long.
  int At(int x, int z) const { return Inside(x, z) ? Rows[Lines - z][x] : -1; }
  bool Walkable(int x, int z) const { return IsPassableCode(At(x, z)); }
};

// The map is read and parsed once for the whole suite, and the tests share Text and Map without
// changing them.
class WorldMapFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Text = new std::string(ReadFile(RunFile(TDataMaker::WorldMap)));
    Map = new Grid;
    std::istringstream in(*Text);
    std::string line;
    while (std::getline(in, line)) {
      std::vector<int> row;
      std::string value;
      for (char ch : line) {
        if (ch == ',') {
          // A value is stored only when its comma comes, so "5,,7," gives 5, -1, 7 and digits
          // after the last comma are dropped. The -1 for an empty field fails the range check on
          // codes.
          row.push_back(value.empty() ? -1 : std::stoi(value));
          value.clear();
        } else {
          value += ch;
        }
      }
      Map->Rows.push_back(row);
    }
    Map->Lines = int(Map->Rows.size());
    Map->Columns = Map->Rows.empty() ? 0 : int(Map->Rows.back().size());
  }
  static void TearDownTestSuite() {
    delete Text;
    delete Map;
  }

  // Cells reached on foot from the hero's start.
  static std::set<std::pair<int, int>> Reachable() {
    // A breadth-first walk in four directions, without diagonals. The start cell counts as reached
    // without being tested itself.
    std::set<std::pair<int, int>> seen{{116, 5}};
    std::queue<std::pair<int, int>> todo;
    todo.push({116, 5});
    while (!todo.empty()) {
      auto [x, z] = todo.front();
      todo.pop();
      // insert(...).second is true only the first time a cell is met, so no cell is queued twice
      // and the walk ends.
      for (auto [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        if (Map->Walkable(x + dx, z + dz) && seen.insert({x + dx, z + dz}).second) todo.push({x + dx, z + dz});
    }
    return seen;
  }

  static std::string* Text;
  static Grid* Map;
};

std::string* WorldMapFile::Text = nullptr;
Grid* WorldMapFile::Map = nullptr;

}  // namespace

TEST_F(WorldMapFile, EveryLineIsAFullRowOfCodesEachFollowedByAComma) {
  ASSERT_GE(Map->Lines, 120);
  ASSERT_GE(Map->Columns, 160);
  // The raw text is read again because the parsed rows no longer show whether a line's last comma
  // was there.
  std::istringstream in(*Text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    ASSERT_FALSE(line.empty()) << "line " << n;
    EXPECT_EQ(line.back(), ',') << "line " << n;
    EXPECT_EQ(line.find_first_not_of("0123456789,"), std::string::npos) << "line " << n;
  }
  for (const auto& row : Map->Rows) {
    EXPECT_EQ(int(row.size()), Map->Columns);  // the last line sets the width
    for (int code : row) {
      EXPECT_GE(code, 0);
      EXPECT_LE(code, 111);
    }
  }
}

TEST_F(WorldMapFile, HeroStartsOnOpenGroundWithAPathAhead) {
  EXPECT_TRUE(Map->Walkable(116, 5));
  for (int z = 6; z <= 12; ++z) EXPECT_TRUE(Map->Walkable(116, z)) << "cell (116, " << z << ")";
  int paths = 0;
  // Each comparison adds 0 or 1: of the eight cells from z = 5 to 12, at least six must hold code
  // 6 or 7.
  for (int z = 5; z <= 12; ++z) paths += Map->At(116, z) == 6 || Map->At(116, z) == 7;
  EXPECT_GE(paths, 6);
}

TEST_F(WorldMapFile, MostOfTheWorldCanBeReachedOnFoot) {
  auto reached = Reachable();
  int walkable = 0, minX = 999, maxX = 0, minZ = 999, maxZ = 0;
  for (int z = 1; z <= Map->Lines; ++z)
    for (int x = 0; x < Map->Columns; ++x) walkable += Map->Walkable(x, z);
  for (auto [x, z] : reached) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
  }
  // The share alone could be met by one dense region, so the reached cells must also spread over
  // the map: with 160 columns, their x values must lie more than 128 apart.
  EXPECT_GT(reached.size(), walkable * 0.7);
  EXPECT_GT(maxX - minX, Map->Columns * 0.8);
  EXPECT_GT(maxZ - minZ, Map->Lines * 0.8);
}

TEST_F(WorldMapFile, StillMonsterStandsWhereTheWalkerComesUponIt) {
  auto reached = Reachable();
  bool besideIt = false, pathNear = false;
  // The eight cells around (133, 42) count, diagonals included; dx || dz leaves out the cell
  // itself.
  for (int dz = -1; dz <= 1; ++dz)
    for (int dx = -1; dx <= 1; ++dx) besideIt |= (dx || dz) && reached.count({133 + dx, 42 + dz});
  for (int dz = -2; dz <= 2; ++dz)
    for (int dx = -2; dx <= 2; ++dx) pathNear |= Map->At(133 + dx, 42 + dz) == 6 || Map->At(133 + dx, 42 + dz) == 7;
  EXPECT_TRUE(besideIt);
  EXPECT_TRUE(pathNear);
}

TEST_F(WorldMapFile, EveryKindOfTileOccurs) {
  std::set<int> used;
  for (const auto& row : Map->Rows) used.insert(row.begin(), row.end());
  auto any = [&](std::initializer_list<int> codes) {
    return std::any_of(codes.begin(), codes.end(), [&](int c) { return used.count(c) > 0; });
  };
  // Each of these codes must occur, while the groups below need just one of theirs.
  for (int code : {5, 36, 48, 6, 7, 41, 67, 8, 71, 49, 50, 95, 68, 87}) EXPECT_TRUE(used.count(code)) << code;
  EXPECT_TRUE(any({0, 1, 2, 3, 4, 70})) << "brown mounds";
  EXPECT_TRUE(any({61, 62, 63, 64, 65, 66})) << "green mounds";
  EXPECT_TRUE(any({35, 37, 38, 39, 69, 94})) << "snow mounds";
  EXPECT_TRUE(any({9, 10, 11, 12, 13, 14, 15, 52, 53, 54, 55, 75, 76, 77})) << "water";
  int blockKinds = 0;
  // The set holds each code once, so this counts different block codes, not blocks on the map.
  for (int code : used)
    if (IsBlockCode(code)) ++blockKinds;
  EXPECT_GE(blockKinds, 20) << "villages need many kinds of block";
}

// A bridge run is walked along its own direction (x for 68, z for 87):
// land at both ends, water beside every plank.
TEST_F(WorldMapFile, BridgesCarryTheWalkerFromLandToLandOverWater) {
  // Dx and Dz are one step along the run.
  struct Kind {
    int Code, Dx, Dz;
  };
  for (Kind k : {Kind{68, 1, 0}, Kind{87, 0, 1}}) {
    int runs = 0;
    for (int z = 1; z <= Map->Lines; ++z)
      for (int x = 0; x < Map->Columns; ++x) {
        // Only a run's first plank passes: for code 68 at x = 10 to 12, x = 10 starts the run, len
        // grows to 3, and the ends checked are x = 9 and x = 13.
        if (Map->At(x, z) != k.Code || Map->At(x - k.Dx, z - k.Dz) == k.Code) continue;
        ++runs;
        int len = 0;
        // A run that meets the map's edge stops there, since At then gives -1.
        while (Map->At(x + k.Dx * len, z + k.Dz * len) == k.Code) {
          int sx = x + k.Dx * len, sz = z + k.Dz * len;
          // Swapping Dx and Dz gives the step across the bridge: z + 1 and z - 1 for 68, x + 1 and
          // x - 1 for 87. Water on one side is enough.
          EXPECT_TRUE(IsWaterCode(Map->At(sx + k.Dz, sz + k.Dx)) || IsWaterCode(Map->At(sx - k.Dz, sz - k.Dx)))
              << "bridge " << k.Code << " at (" << sx << ", " << sz << ") has no water beside it";
          ++len;
        }
        int before = Map->At(x - k.Dx, z - k.Dz), after = Map->At(x + k.Dx * len, z + k.Dz * len);
        EXPECT_TRUE(IsPassableCode(before) && !IsWaterCode(before)) << "bridge " << k.Code << " at (" << x << ", " << z << ")";
        EXPECT_TRUE(IsPassableCode(after) && !IsWaterCode(after)) << "bridge " << k.Code << " at (" << x << ", " << z << ")";
      }
    // Without this, a map with no bridges would pass, as nothing in the loops would be checked.
    EXPECT_GE(runs, 1) << "no bridge of code " << k.Code;
  }
}
