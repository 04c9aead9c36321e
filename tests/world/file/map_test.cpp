#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/support/testsupport.h"
#include "world/file/TileMap.h"
#include "world/file/WorldSharing.h"

namespace {

// Reads the text as a map file; the result's failure text is "" on success.
struct Loaded {
  std::string Failure;
  TTileMap Grid;
};

Loaded Load(const std::string& text) {
  TempDir dir;
  WriteFile(dir.File("map.txt"), text);
  Loaded loaded;
  memset(&loaded.Grid, 0x77, sizeof loaded.Grid);  // stale data must be cleared
  loaded.Failure = ReadMapFile(dir.File("map.txt"), loaded.Grid);
  return loaded;
}

// Row z of the grid, x from 0 to width - 1.
std::vector<int> Row(const TTileMap& grid, int z, int width) {
  std::vector<int> row;
  for (int x = 0; x < width; ++x) row.push_back(grid.Tiles[x][z]);
  return row;
}

using Rows = std::vector<std::vector<int>>;  // from z = LineCount down to 0

struct GridCase {
  const char* Name;
  std::string Text;
  int Lines, Columns;
  Rows Expected;
};

}  // namespace

TEST(ReadMapFile, FillsTheGridRowsReversed) {
  const GridCase cases[] = {
      {"three lines", "5,5,36,\n8,48,5,\n9,9,68,\n", 3, 3,
       {{5, 5, 36, 0}, {8, 48, 5, 0}, {9, 9, 68, 0}, {0, 0, 0, 0}}},
      {"crlf line ends", "5,5,36,\r\n8,48,5,\r\n9,9,68,\r\n", 3, 3,
       {{5, 5, 36, 0}, {8, 48, 5, 0}, {9, 9, 68, 0}, {0, 0, 0, 0}}},
      {"empty file", "", 0, 0, {{0}}},
      {"no comma after the last value", "7,8\n", 1, 1, {{7, 0}, {0, 0}}},
      {"no comma at all", "7\n", 1, 0, {{0}, {0}}},
      {"blanks around values", " 7, 8,\t\n", 1, 2, {{7, 8, 0}, {0, 0, 0}}},
      {"low eight bits", "300,-1,$1F,0x1F,x1F,-$1,+12,\n", 1, 7,
       {{44, 255, 31, 31, 31, 255, 12, 0}, {0, 0, 0, 0, 0, 0, 0, 0}}},
      {"largest and smallest integers", "2147483647,-2147483648,$FFFFFFFF,\n", 1, 3,
       {{255, 0, 255, 0}, {0, 0, 0, 0}}},
      {"even line count", "1,\n2,\n3,\n4,\n", 4, 1, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 0}}},
      {"last line without line break", "1,\n2,", 2, 1, {{1, 0}, {2, 0}, {0, 0}}},
      {"blank last line", "5,5,\n5,5,\n\n", 3, 0, {{5}, {5}, {0}, {0}}},
      {"short last line narrows the world", "1,2,3,\n4,5,\n", 2, 2, {{1, 2, 3}, {4, 5, 0}, {0, 0, 0}}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Loaded loaded = Load(c.Text);
    ASSERT_EQ(loaded.Failure, "");
    EXPECT_EQ(loaded.Grid.LineCount, c.Lines);
    EXPECT_EQ(loaded.Grid.ColumnCount, c.Columns);
    ASSERT_EQ(static_cast<int>(c.Expected.size()), c.Lines + 1);
    for (int z = c.Lines; z >= 0; --z)
      EXPECT_EQ(Row(loaded.Grid, z, static_cast<int>(c.Expected[c.Lines - z].size())), c.Expected[c.Lines - z])
          << "row " << z;
    EXPECT_EQ(loaded.Grid.MapOffsetX, 0);
    EXPECT_EQ(loaded.Grid.MapOffsetZ, 0);
    EXPECT_EQ(loaded.Grid.MapZoom, 0);
    EXPECT_EQ(loaded.Grid.MapRadius, 0);
    EXPECT_EQ(loaded.Grid.MapTransition, 0);
  }
}

TEST(ReadMapFile, ThreeLinesMoveTheMiddleLineToRowTwo) {
  Loaded loaded = Load("1,\n2,\n3,\n");
  ASSERT_EQ(loaded.Failure, "");
  EXPECT_EQ(loaded.Grid.Tiles[0][3], 1);
  EXPECT_EQ(loaded.Grid.Tiles[0][2], 2);
  EXPECT_EQ(loaded.Grid.Tiles[0][1], 3);
  EXPECT_EQ(loaded.Grid.Tiles[0][0], 0);
}

TEST(ReadMapFile, TakesTheFullGridAtItsLimits) {
  std::string line;
  for (int x = 0; x < 256; ++x) line += std::to_string(x) + ",";
  std::string text;
  for (int z = 0; z < 256; ++z) text += line + "\n";
  Loaded loaded = Load(text);
  ASSERT_EQ(loaded.Failure, "");
  EXPECT_EQ(loaded.Grid.LineCount, 256);
  EXPECT_EQ(loaded.Grid.ColumnCount, 256);
  EXPECT_EQ(loaded.Grid.Tiles[255][256], 255);
  EXPECT_EQ(loaded.Grid.Tiles[255][1], 255);
  EXPECT_EQ(loaded.Grid.Tiles[256][256], 0);
  EXPECT_EQ(loaded.Grid.Tiles[0][0], 0);
}

TEST(ReadMapFile, RefusesBrokenFilesWithTheirReasonAndPlace) {
  std::string wide;
  for (int x = 0; x < 257; ++x) wide += "5,";
  std::string tall;
  for (int z = 0; z < 257; ++z) tall += "5,\n";
  const struct {
    const char* Name;
    std::string Text;
    std::string Failure;  // text after the file name, or the whole message
    int Line, Column;     // of the field's first byte after the blanks
  } cases[] = {
      {"blank before a comma", "7 ,8,\n", "'7 ' is not a valid integer value", 1, 1},
      {"empty field", "5,,6,\n", "'' is not a valid integer value", 1, 3},
      {"letters", "5,abc,\n", "'abc' is not a valid integer value", 1, 3},
      {"decimal overflow", "2147483648,\n", "'2147483648' is not a valid integer value", 1, 1},
      {"hexadecimal overflow", "$100000000,\n", "'$100000000' is not a valid integer value", 1, 1},
      {"bare prefix", "$,\n", "'$' is not a valid integer value", 1, 1},
      {"hex digit in decimal", "1F,\n", "'1F' is not a valid integer value", 1, 1},
      {"binary garbage", std::string("\x01\xff\x00\x80,\x7f\n", 7), "'" + std::string("\xff\x00\x80", 3) + "' is not a valid integer value", 1, 2},
      {"after blanks on the third line", "5,\n5,\n5,  \t7 ,\n", "'7 ' is not a valid integer value", 3, 6},
      {"carriage returns count as columns", "5,\r\n5,\r5q,\r\n", "'5q' is not a valid integer value", 2, 4},
      {"more than 256 values", "5,\n" + wide + "\n", " has a line of more than 256 values", 2, 513},
      {"more than 256 lines", tall, " has more than 256 lines", 257, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    std::string file = dir.File("map.txt");
    WriteFile(file, c.Text);
    std::string failure = ReadMapFile(file, Map);
    if (c.Failure[0] == ' ')
      EXPECT_EQ(failure, "map file : " + file + c.Failure);
    else
      EXPECT_EQ(failure, c.Failure);
    TMapReading reading = ReadMap(file, Map, 1);
    ASSERT_EQ(reading.Errors.size(), 1u);
    EXPECT_EQ(reading.Errors[0].Message, failure);
    EXPECT_EQ(reading.Errors[0].Line, c.Line);
    EXPECT_EQ(reading.Errors[0].Column, c.Column);
  }
}

TEST(ReadMapFile, ReportsMissingAndUnreadableFiles) {
  TempDir dir;
  EXPECT_EQ(ReadMapFile(dir.File("none.txt"), Map), "map file : " + dir.File("none.txt") + " not found");
  EXPECT_EQ(ReadMapFile(dir.Path, Map), "map file : " + dir.Path + " not found: it is a folder, not a regular file");
  // Reading the process's own memory at offset 0 fails after a good open.
  EXPECT_EQ(ReadMapFile("/proc/self/mem", Map), "Error reading map file : /proc/self/mem");
}

TEST(ReadMap, GoesOnPastBadFieldsWhenAskedAndCountsEachLine) {
  TempDir dir;
  WriteFile(dir.File("map.txt"), "5,a,5,\n\n5,5,b,c,\n5,\n");
  TMapReading reading = ReadMap(dir.File("map.txt"), Map, 10);
  ASSERT_EQ(reading.Errors.size(), 3u);
  const int where[3][2] = {{1, 3}, {3, 5}, {3, 7}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(reading.Errors[i].Line, where[i][0]);
    EXPECT_EQ(reading.Errors[i].Column, where[i][1]);
  }
  EXPECT_EQ(reading.LineValues, (std::vector<int32_t>{3, 0, 4, 1}));
  // The game stops at the first and logs only that.
  EXPECT_EQ(ReadMap(dir.File("map.txt"), Map, 1).Errors.size(), 1u);
  EXPECT_EQ(ReadMapFile(dir.File("map.txt"), Map), "'a' is not a valid integer value");
}

TEST(ReadMap, LongFieldsConvertWhileOnlyTheirStartIsKept) {
  const std::string zeros(5000, '0');
  const std::string junk(5000, 'q');
  Loaded good = Load("-" + zeros + "7,$" + zeros + "1F," + zeros + "x1,\n");
  EXPECT_EQ(good.Failure, "'" + zeros.substr(0, 64) + "...' is not a valid integer value");
  Loaded fine = Load("-" + zeros + "7,$" + zeros + "1F,\n");
  ASSERT_EQ(fine.Failure, "");
  EXPECT_EQ(fine.Grid.Tiles[0][1], 249);
  EXPECT_EQ(fine.Grid.Tiles[1][1], 31);
  EXPECT_EQ(Load(junk + ",\n").Failure, "'" + junk.substr(0, 64) + "...' is not a valid integer value");
}

TEST(ReadMap, SkipsALongTailAfterTheLastComma) {
  std::string text;
  for (int x = 0; x < 255; ++x) text += std::to_string(x % 100) + ",";
  text += std::string(MaxMapFileBytes - text.size() - 4, 'q');
  text += "\n1,\n";
  TempDir dir;
  WriteFile(dir.File("map.txt"), text);
  TMapReading reading = ReadMap(dir.File("map.txt"), Map, 1);
  ASSERT_TRUE(reading.Errors.empty());
  EXPECT_EQ(reading.LineValues, (std::vector<int32_t>{255, 1}));
  EXPECT_EQ(Map.LineCount, 2);
  EXPECT_EQ(Map.Tiles[1][2], 1);
  EXPECT_EQ(Map.Tiles[0][1], 1);
}

// A file larger than any world is refused before a byte of it is read: a
// sparse one of 2 GiB in well under a second.
TEST(ReadMap, RefusesAFileLargerThanTheBoundUnread) {
  TempDir dir;
  const std::string file = dir.File("map.txt");
  const std::string refused = "map file : " + file + " is larger than 1 MiB, more than a world of 256 x 256 cells takes";
  struct SizeCase {
    const char* name;
    int64_t size;  // after "1,2,", blanks on the same line up to this size
    bool loads;
  };
  const SizeCase cases[] = {
      {"at the bound", MaxMapFileBytes, true},
      {"one byte past", MaxMapFileBytes + 1, false},
      {"sparse, 2 GiB", int64_t(2) << 30, false},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(file, "1,2,");
    ASSERT_EQ(truncate(file.c_str(), c.size), 0);  // the rest reads as NUL bytes, which are blanks
    const auto started = std::chrono::steady_clock::now();
    TMapReading reading = ReadMap(file, Map, 5);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    if (c.loads) {
      EXPECT_TRUE(reading.Errors.empty());
      EXPECT_EQ(Map.Tiles[1][1], 2);
      continue;
    }
    ASSERT_EQ(reading.Errors.size(), 1u);
    EXPECT_EQ(reading.Errors[0].Message, refused);
    EXPECT_EQ(reading.Errors[0].Line, 0);
    EXPECT_EQ(ReadMapFile(file, Map), refused);
    // The game's look for a world changed on disk reads no further either,
    // and tells the file from any world it could have read.
    uint64_t identity = 0;
    const auto looked = std::chrono::steady_clock::now();
    ASSERT_TRUE(IdentityOfFile(file, identity));
    EXPECT_LT(std::chrono::steady_clock::now() - looked, std::chrono::seconds(1));
    EXPECT_NE(identity, IdentityOf("1,2," + std::string(MaxMapFileBytes - 4, '\0')));
  }
}

TEST(ReadMap, RefusesWhatIsNotARegularFile) {
  TempDir dir;
  std::string pipe = dir.File("map.txt");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A reader that opened the pipe would wait here for a writer for ever.
  const std::pair<std::string, std::string> kinds[] = {
      {pipe, "a named pipe"}, {"/dev/zero", "a device"}, {dir.Path, "a folder"}};
  for (const auto& [name, kind] : kinds) {
    TMapReading reading = ReadMap(name, Map, 1);
    ASSERT_EQ(reading.Errors.size(), 1u);
    EXPECT_EQ(reading.Errors[0].Message, "map file : " + name + " not found: it is " + kind + ", not a regular file");
    EXPECT_EQ(reading.Errors[0].Line, 0);
  }
}

// A world's identity is kept in files (the sessions' bases, the saves'
// checks), written by the game and read by vornamap: the same bytes must
// give the same identity in every build. FNV-1a's published values.
TEST(Identity, IsFnv1aOfTheBytesInEveryProgram) {
  const struct {
    const char* Bytes;
    const char* Text;
  } cases[] = {{"", "cbf29ce484222325"}, {"a", "af63dc4c8601ec8c"}, {"foobar", "85944171f73967e8"}};
  for (const auto& c : cases) EXPECT_EQ(IdentityText(IdentityOf(c.Bytes)), c.Text) << c.Bytes;
  TempDir dir;
  WriteFile(dir.File("map.txt"), "foobar");
  uint64_t identity = 0;
  ASSERT_TRUE(IdentityOfFile(dir.File("map.txt"), identity));
  EXPECT_EQ(IdentityText(identity), "85944171f73967e8") << "the file read whole";
}
