// The map's text and safe writing: what the map text holds, the game's reader
// reads back to the same grid, and the shipped world comes back byte for
// byte; files are replaced whole or not at all.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/buildpaths.h"
#include "tests/support/testsupport.h"
#include "world/file/MapText.h"
#include "world/file/SafeWrite.h"
#include "world/file/WorldMerge.h"
#include "world/file/TileMap.h"

namespace {

std::unique_ptr<TTileMap> Read(const std::string& file) {
  auto map = std::make_unique<TTileMap>();
  EXPECT_EQ(ReadMapFile(file, *map), "") << file;
  return map;
}

int FilesIn(const std::string& folder) {
  int count = 0;
  DIR* dir = opendir(folder.c_str());
  while (dirent* e = dir ? readdir(dir) : nullptr) count += e->d_name[0] != '.';
  if (dir) closedir(dir);
  return count;
}

TEST(MapText, LinesAreValuesEachFollowedByACommaEndedByALineFeed) {
  EXPECT_EQ(MapText({{5, 5, 36}, {}, {255, 0}}), "5,5,36,\n\n255,0,\n");
  EXPECT_EQ(MapText({}), "");
}

TEST(MapText, TheReaderReadsTheWrittenGridBack) {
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
    for (int x = 0; x <= first->ColumnCount; ++x)
      for (int z = 0; z <= first->LineCount; ++z)
        ASSERT_EQ(again->Tiles[x][z], first->Tiles[x][z]) << c.Name << " cell " << x << "," << z;
  }
}

TEST(MapText, AChangedCellLandsInItsLineAndPlace) {
  TempDir dir;
  WriteFile(dir.File("map.txt"), "5,5,36,\n8,48,5,\n9,9,68,\n");
  auto map = Read(dir.File("map.txt"));
  map->Tiles[2][3] = 16;  // the file's first line, third value
  map->Tiles[0][1] = 7;   // its last line, first value
  EXPECT_EQ(MapTextOf(*map), "5,5,16,\n8,48,5,\n7,9,68,\n");
}

// Values of lines longer than the last one, which the game never reads,
// stay in the file, and a shorter line keeps its length, also with a cell
// changed.
TEST(MapText, ASaveKeepsTheValuesOfLinesLongerThanTheLast) {
  const char* cases[] = {
      "1,2,3,4,5,\n6,7,\n8,9,\n",
      "1,2,\n3,4,5,6,7,8,9,\n10,11,\n",
      "1,2,3,\n4,5,6,\n7,0,0,0,9,\n1,2,3,\n",
      "5,\n6,7,8,\n",
  };
  for (const char* text : cases) {
    TempDir dir;
    WriteFile(dir.File("in.txt"), text);
    auto map = std::make_unique<TTileMap>();
    TMapReading reading = ReadMap(dir.File("in.txt"), *map, 1);
    ASSERT_TRUE(reading.Errors.empty()) << text;
    EXPECT_EQ(MapTextOf(*map, reading.LineValues), text);
    map->Tiles[0][1] = 99;  // the last line's first value
    std::string changed = text;
    const size_t last = changed.rfind('\n', changed.size() - 2) + 1;
    changed.replace(last, changed.find(',', last) - last, "99");
    EXPECT_EQ(MapTextOf(*map, reading.LineValues), changed) << text;
  }
}

TEST(MapText, TheShippedWorldComesBackByteForByte) {
  const std::string shipped = RunFile(TDataMaker::WorldMap);
  ASSERT_FALSE(shipped.empty());
  auto map = Read(shipped);
  EXPECT_EQ(MapTextOf(*map), ReadFile(shipped));
}

TEST(SafeWrite, AFileIsReplacedWholeAndNothingElseIsLeft) {
  TempDir dir;
  WriteFile(dir.File("map.txt"), "old");
  std::string error;
  ASSERT_TRUE(WriteTextFile(dir.File("map.txt"), "new,\n", error)) << error;
  EXPECT_EQ(ReadFile(dir.File("map.txt")), "new,\n");
  EXPECT_EQ(FilesIn(dir.Path), 1);
}

TEST(SafeWrite, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  TempDir dir;
  WriteFile(dir.File("map.txt"), "old");
  std::string error;
  EXPECT_FALSE(WriteFileWhole(dir.File("map.txt"), [](FILE*) { return false; }, error));
  EXPECT_EQ(ReadFile(dir.File("map.txt")), "old");
  EXPECT_EQ(FilesIn(dir.Path), 1) << "the temporary file stayed";
  EXPECT_NE(error.find("map.txt"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(WriteTextFile(dir.File("no such folder/map.txt"), "x", error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  // The temporary file removed by another program before it is put in place.
  error.clear();
  std::string removed;
  EXPECT_FALSE(WriteFileWhole(
      dir.File("map.txt"), [](FILE* f) { return fputs("new", f) >= 0; }, error, TLinks::Follow,
      [&](const std::string& temp, const std::string& target) {
        removed = temp;
        unlink(temp.c_str());
        return rename(temp.c_str(), target.c_str()) == 0;
      }));
  EXPECT_EQ(ReadFile(dir.File("map.txt")), "old");
  EXPECT_EQ(error, dir.File("map.txt") + ": not written: another program removed " + removed +
                       " while it was being written; nothing changed, save again");
}

mode_t ModeOf(const std::string& file) {
  struct stat st {};
  EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
  return st.st_mode & 07777;
}

bool IsLink(const std::string& file) {
  struct stat st {};
  return lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A world kept elsewhere and linked in: the link stays, its target takes
// the new text in its own folder and keeps its mode.
TEST(SafeWrite, AWriteThroughALinkReplacesItsTargetAndKeepsTheMode) {
  struct Case {
    const char* Name;
    const char* Link;  // what map.txt points to, "@" standing for the folder
    const char* Second;  // a link the first points to, or nullptr
  } cases[] = {
      {"a relative link", "worlds/mine.txt", nullptr},
      {"an absolute link", "@/worlds/mine.txt", nullptr},
      {"a link to a link", "second.txt", "worlds/mine.txt"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("worlds").c_str(), 0755), 0);
    const std::string target = dir.File("worlds/mine.txt");
    WriteFile(target, "old");
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    std::string link = c.Link;
    if (link[0] == '@') link = dir.Path + link.substr(1);
    ASSERT_EQ(symlink(link.c_str(), dir.File("map.txt").c_str()), 0);
    if (c.Second) {
      ASSERT_EQ(symlink(c.Second, dir.File("second.txt").c_str()), 0);
    }
    std::string error;
    ASSERT_TRUE(WriteTextFile(dir.File("map.txt"), "new,\n", error)) << c.Name << ": " << error;
    EXPECT_TRUE(IsLink(dir.File("map.txt"))) << c.Name << ": the link was replaced";
    EXPECT_EQ(ReadFile(target), "new,\n") << c.Name;
    EXPECT_EQ(ModeOf(target), 0600u) << c.Name;
    EXPECT_EQ(FilesIn(dir.File("worlds")), 1) << c.Name << ": a temporary file stayed";
    EXPECT_EQ(WriteTarget(dir.File("map.txt")), c.Link[0] == '@' ? target : dir.File("worlds/mine.txt")) << c.Name;
  }
}

TEST(SafeWrite, AFileKeepsItsModeAndANewOneTakesTheUmask) {
  struct Case {
    mode_t Umask;
    int Existing;  // the file's mode before, or -1 for a new file
    mode_t After;
  } cases[] = {{022, -1, 0644}, {027, -1, 0640}, {077, -1, 0600}, {022, 0600, 0600}, {077, 0664, 0664}, {022, 0640, 0640}};
  for (const Case& c : cases) {
    TempDir dir;
    const std::string file = dir.File("map.txt");
    if (c.Existing >= 0) {
      WriteFile(file, "old");
      ASSERT_EQ(chmod(file.c_str(), mode_t(c.Existing)), 0);
    }
    const mode_t before = umask(c.Umask);
    std::string error;
    const bool written = WriteTextFile(file, "new,\n", error);
    umask(before);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(ModeOf(file), c.After) << "umask " << std::oct << c.Umask << ", mode before " << c.Existing;
  }
}

// Only the temporary files whose name says their writer, a writer no longer
// running, are touched, beside the link's target: one holding nothing of its
// own goes, one holding another world is kept under the kept naming.
TEST(SafeWrite, OnlyAStoppedWritersTemporaryFilesAreCleanedAndNoWorldIsLost) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("worlds").c_str(), 0755), 0);
  WriteFile(dir.File("worlds/mine.txt"), "1,\n");
  ASSERT_EQ(symlink("worlds/mine.txt", dir.File("map.txt").c_str()), 0);
  // A writer that runs: this test program, by the name it makes itself.
  std::string running;
  const int fd = MakeTemporary(dir.File("worlds/mine.txt"), running);
  ASSERT_GE(fd, 0);
  close(fd);
  WriteFile(running, "2,\n");
  const std::string gone = "worlds/mine.txt.tmp-999999999-12345-";  // no such process
  const std::string reused = "worlds/mine.txt.tmp-" + std::to_string(getpid()) + "-1-";  // another start
  const struct {
    std::string Name, Bytes;
    const char* Then;  // "removed", "kept" (as a kept world) or "stays"
  } cases[] = {
      {gone + "a1B2c3", "", "removed"},
      {gone + "ZZZZZZ", "1,\n", "removed"},
      {reused + "abcdef", "1,\n", "removed"},
      {gone + "qwerty", "3,\n", "kept"},
      {running.substr(dir.Path.size() + 1), "2,\n", "stays"},
      {"worlds/mine.txt.tmp-abcdef", "4,\n", "stays"},
      {"worlds/mine.txt.backup", "5,\n", "stays"},
      {"worlds/mine.txt.tmp-999999999-1-abcdefg", "6,\n", "stays"},
      {"worlds/other.txt.tmp-999999999-1-abcdef", "7,\n", "stays"},
  };
  for (const auto& c : cases) WriteFile(dir.File(c.Name), c.Bytes);
  const std::vector<TLeftTemporary> left = CleanLeftTemporaries(dir.File("map.txt"));
  std::vector<std::string> kept;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir.File(c.Name);
    const auto found = std::find_if(left.begin(), left.end(), [&](const TLeftTemporary& l) { return l.File == path; });
    EXPECT_EQ(found != left.end(), std::string(c.Then) != "stays");
    if (std::string(c.Then) == "stays") {
      EXPECT_EQ(ReadFile(path), c.Bytes);
      continue;
    }
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "stayed";
    if (found == left.end()) continue;
    EXPECT_EQ(found->Removed, std::string(c.Then) == "removed");
    if (std::string(c.Then) == "kept") {
      EXPECT_EQ(found->KeptAs.rfind(dir.File("worlds/mine-left-"), 0), 0u) << found->KeptAs;
      EXPECT_EQ(ReadFile(found->KeptAs), c.Bytes);
    }
  }
  EXPECT_EQ(left.size(), 4u);
  EXPECT_EQ(ReadFile(dir.File("map.txt")), "1,\n");
}

TEST(SafeWrite, ARemovalTakesTheLinkNotItsTargetAndFlushesTheFolder) {
  TempDir dir;
  WriteFile(dir.File("mine.txt"), "1,\n");
  ASSERT_EQ(symlink("mine.txt", dir.File("map.autosave.txt").c_str()), 0);
  EXPECT_TRUE(RemoveFile(dir.File("map.autosave.txt")));
  EXPECT_FALSE(IsLink(dir.File("map.autosave.txt")));
  EXPECT_EQ(ReadFile(dir.File("mine.txt")), "1,\n");
  EXPECT_TRUE(RemoveFile(dir.File("map.autosave.txt"))) << "a file already gone is removed";
  static std::vector<std::string> reported;
  ReportFlushFailuresTo([](const std::string& line) { reported.push_back(line); });
  EXPECT_TRUE(FlushFolderOf(dir.File("mine.txt")));
  EXPECT_TRUE(reported.empty());
  EXPECT_FALSE(FlushFolderOf(dir.File("gone/mine.txt"))) << "a folder that is not there cannot be flushed";
  ReportFlushFailuresTo(nullptr);
  ASSERT_EQ(reported.size(), 1u) << "every failed flush is reported";
  EXPECT_EQ(reported[0], "Cannot flush the folder " + dir.File("gone") + " to the disk: No such file or directory");
}

}  // namespace

// A copy of a world kept beside it: read by those who may read the world,
// under the first kept name nothing has (a file, a link, a dangling link),
// never replacing or writing through what stands there.
TEST(KeptWorld, TakesTheWorldsModeAndTheFirstFreeNameWithoutReplacing) {
  const time_t when = 1700000000;
  const struct {
    const char* Name;
    mode_t WorldMode;
    int Taken;      // kept names already there, files or links
    bool Links;     // they are links to a file elsewhere
  } cases[] = {
      {"a private world", 0600, 0, false},
      {"a world its group reads", 0640, 0, false},
      {"a world anyone reads, two names taken by files", 0644, 2, false},
      {"names taken by links", 0600, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    const std::string world = dir.File("map.txt"), elsewhere = dir.File("elsewhere.txt");
    WriteFile(world, "1,2,\n");
    chmod(world.c_str(), c.WorldMode);
    WriteFile(elsewhere, "theirs,\n");
    const std::string stem = KeptStem(world, "saved", when);
    for (int n = 1; n <= c.Taken; ++n) {
      if (c.Links) ASSERT_EQ(symlink(elsewhere.c_str(), KeptName(stem, n).c_str()), 0);
      else WriteFile(KeptName(stem, n), "older,\n");
    }
    std::string error;
    const std::string kept = WriteKeptWorld(world, "saved", "3,4,\n", when, error);
    ASSERT_EQ(kept, KeptName(stem, c.Taken + 1)) << error;
    EXPECT_EQ(ReadFile(kept), "3,4,\n");
    struct stat st;
    ASSERT_EQ(lstat(kept.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, c.WorldMode | 0600);
    EXPECT_EQ(ReadFile(elsewhere), "theirs,\n") << "written through a link";
    for (int n = 1; n <= c.Taken && !c.Links; ++n) EXPECT_EQ(ReadFile(KeptName(stem, n)), "older,\n");
  }
}
