// The map writer: what it writes, the game's reader reads back to the same
// grid, and the shipped world comes back byte for byte; files are replaced
// whole or not at all.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/testsupport.h"
#include "world/MapWriter.h"
#include "world/VornaTiles.h"

namespace {

// Reads a file into a fresh grid on the heap. A reading error is recorded as a failure naming the
// file, but the grid is returned all the same, so the caller goes on with whatever was filled.
std::unique_ptr<TTileMap> Read(const std::string& file) {
  auto map = std::make_unique<TTileMap>();
  EXPECT_EQ(ReadMapFile(file, *map), "") << file;
  return map;
}

// Counts the entries whose names do not start with a dot, which leaves out "." and "..". A folder
// that cannot be opened counts as 0, because the null handle ends the loop at once.
int FilesIn(const std::string& folder) {
  int count = 0;
  DIR* dir = opendir(folder.c_str());
  while (dirent* e = dir ? readdir(dir) : nullptr) count += e->d_name[0] != '.';
  if (dir) closedir(dir);
  return count;
}

TEST(MapWriter, LinesAreValuesEachFollowedByACommaEndedByALineFeed) {
  // A line without values still gets its line feed, so the lines below it keep their places.
  EXPECT_EQ(MapText({{5, 5, 36}, {}, {255, 0}}), "5,5,36,\n\n255,0,\n");
  EXPECT_EQ(MapText({}), "");
}

TEST(MapWriter, TheReaderReadsTheWrittenGridBack) {
  struct Case {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"the example of three lines", "5,5,36,\n8,48,5,\n9,9,68,\n"},
      {"an even number of lines", "1,2,\n3,4,\n5,6,\n7,8,\n"},
      {"one line", "111,0,7,\n"},
      {"blanks and hexadecimal", " $1F, 300,-1,\r\n5,5,5,\r\n"},
      {"a last line narrower than the others", "1,2,3,4,\n5,6,\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir.File("in.txt"), c.Text);
    auto first = Read(dir.File("in.txt"));
    WriteFile(dir.File("out.txt"), MapTextOf(*first));
    auto again = Read(dir.File("out.txt"));
    EXPECT_EQ(again->ColumnCount, first->ColumnCount) << c.Name;
    EXPECT_EQ(again->LineCount, first->LineCount) << c.Name;
    // The grids are compared, not the texts: "$1F" or a carriage return need not come back as
    // typed. Both bounds are inclusive since lines are numbered from 1.
    for (int x = 0; x <= first->ColumnCount; ++x)
      for (int z = 0; z <= first->LineCount; ++z)
        ASSERT_EQ(again->Tiles[x][z], first->Tiles[x][z]) << c.Name << " cell " << x << "," << z;
  }
}

TEST(MapWriter, AChangedCellLandsInItsLineAndPlace) {
  TempDir dir;
  WriteFile(dir.File("map.txt"), "5,5,36,\n8,48,5,\n9,9,68,\n");
  auto map = Read(dir.File("map.txt"));
  // Lines count upwards from the bottom of the file and columns from 0, so of three lines z = 3 is
  // the top one and x = 2 its third value.
  map->Tiles[2][3] = 16;  // the file's first line, third value
  map->Tiles[0][1] = 7;   // its last line, first value
  EXPECT_EQ(MapTextOf(*map), "5,5,16,\n8,48,5,\n7,9,68,\n");
}

TEST(MapWriter, TheShippedWorldComesBackByteForByte) {
  // Without the variable the test fails rather than being passed over.
  const char* run = getenv("VORNA_RUN_DIR");
  ASSERT_NE(run, nullptr);
  const std::string shipped = std::string(run) + "/map.txt";
  auto map = Read(shipped);
  EXPECT_EQ(MapTextOf(*map), ReadFile(shipped));
}

TEST(MapWriter, AFileIsReplacedWholeAndNothingElseIsLeft) {
  TempDir dir;
  WriteFile(dir.File("map.txt"), "old");
  std::string error;
  ASSERT_TRUE(WriteTextFile(dir.File("map.txt"), "new,\n", error)) << error;
  EXPECT_EQ(ReadFile(dir.File("map.txt")), "new,\n");
  EXPECT_EQ(FilesIn(dir.Path), 1);
}

TEST(MapWriter, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  TempDir dir;
  WriteFile(dir.File("map.txt"), "old");
  std::string error;
  // A callback returning false stands for a write that fails midway.
  EXPECT_FALSE(WriteFileWhole(dir.File("map.txt"), [](FILE*) { return false; }, error));
  EXPECT_EQ(ReadFile(dir.File("map.txt")), "old");
  EXPECT_EQ(FilesIn(dir.Path), 1) << "the temporary file stayed";
  EXPECT_NE(error.find("map.txt"), std::string::npos) << error;
  // Emptied so that the next check cannot pass on the text of the failure before.
  error.clear();
  EXPECT_FALSE(WriteTextFile(dir.File("no such folder/map.txt"), "x", error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
