// The generator as a whole: every file is there, two runs agree byte for
// byte, and a map of the world maker's own is kept.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "shell/Files.h"
#include "tests/support/testsupport.h"
#include "tests/tools/assetgen/assets_support.h"
#include "toolkit/DataFiles.h"

namespace {

// Every file under folder, as paths relative to it.
void ListFiles(const std::string& folder, const std::string& prefix, std::set<std::string>& out) {
  DIR* dir = opendir((folder + "/" + prefix).c_str());
  if (!dir) return;
  for (dirent* e; (e = readdir(dir)) != nullptr;) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (e->d_type == DT_DIR)
      ListFiles(folder, prefix + name + "/", out);
    else
      out.insert(prefix + name);
  }
  closedir(dir);
}

bool RunGenerator(const std::string& dir, const std::string& stamp = "") {
  std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 '") + ASSETGEN_PATH + "' '" + dir + "'";
  if (!stamp.empty()) cmd += " --stamp '" + stamp + "' >/dev/null";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace

TEST(Generator, TwoRunsWriteIdenticalFiles) {
  TempDir first, second;
  ASSERT_TRUE(RunGenerator(first.Path));
  ASSERT_TRUE(RunGenerator(second.Path));
  for (const TDataFile& file : DataFiles) {
    const std::string name = file.File;
    std::string a = ReadFile(first.File(name)), b = ReadFile(second.File(name));
    EXPECT_FALSE(a.empty()) << name;
    EXPECT_TRUE(a == b) << name << " differs between runs";
  }
}

// A world maker's map.txt in the game's folder survives a rebuild; the
// generator writes it only when it is missing or still its own last output.
TEST(Generator, WritesTheMapOnlyWhenMissingOrStillItsOwn) {
  TempDir dir;
  const std::string map = dir.File(DataFileName(TDataMaker::WorldMap));
  ASSERT_TRUE(RunGenerator(dir.Path));
  const std::string generated = ReadFile(map);
  ASSERT_FALSE(generated.empty());
  struct Step {
    const char* What;
    std::string Before;  // written over map.txt before the run; "-" removes it
    bool DropStamp;
    std::string After;
  } steps[] = {
      {"the generator's own map is written again", generated, false, generated},
      {"a changed map is left alone", "5,5,\n", false, "5,5,\n"},
      {"and still on the next run", "5,5,\n", false, "5,5,\n"},
      {"a missing map is written", "-", false, generated},
      {"a map from before the stamp is the generator's", "7,\n", true, generated},
  };
  for (const Step& s : steps) {
    if (s.Before == "-")
      std::remove(map.c_str());
    else
      WriteFile(map, s.Before);
    if (s.DropStamp) std::remove((map + ".stamp").c_str());
    ASSERT_TRUE(RunGenerator(dir.Path)) << s.What;
    EXPECT_EQ(ReadFile(map), s.After) << s.What;
  }
}

// The build keeps the stamp out of the run folder. A stamp an older build
// left beside the map still guards the player's world, and then moves.
TEST(Generator, AStampKeptElsewhereGuardsTheMapAsOneBesideIt) {
  const std::string name = DataFileName(TDataMaker::WorldMap);
  struct Case {
    const char* What;
    bool OldStampBeside;
  } cases[] = {{"a stamp only where the build keeps it", false}, {"a stamp an older build left beside the map", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempDir run, build;
    const std::string map = run.File(name), stamp = build.File("map.txt.stamp");
    if (c.OldStampBeside) {
      ASSERT_TRUE(RunGenerator(run.Path));
      ASSERT_FALSE(ReadFile(map + ".stamp").empty());
    } else {
      ASSERT_TRUE(RunGenerator(run.Path, stamp));
    }
    const std::string generated = ReadFile(map);
    WriteFile(map, "5,5,\n");
    ASSERT_TRUE(RunGenerator(run.Path, stamp));
    EXPECT_EQ(ReadFile(map), "5,5,\n");
    EXPECT_FALSE(FileExists(map + ".stamp"));
    EXPECT_FALSE(ReadFile(stamp).empty());
    std::remove(map.c_str());
    ASSERT_TRUE(RunGenerator(run.Path, stamp));
    EXPECT_EQ(ReadFile(map), generated);
  }
}

// Stamps already on disk were written by earlier builds: the generator
// must still take their maps for its own, so the stamp keeps its seed.
TEST(Generator, AStampAnEarlierBuildWroteStillMarksItsMap) {
  TempDir run, build;
  const std::string map = run.File(DataFileName(TDataMaker::WorldMap)), stamp = build.File("map.txt.stamp");
  ASSERT_TRUE(RunGenerator(run.Path, stamp));
  const std::string generated = ReadFile(map);
  WriteFile(map, "5,5,\n");
  WriteFile(stamp, "1a743daa5731421b");  // as earlier builds stamped "5,5,\n"
  ASSERT_TRUE(RunGenerator(run.Path, stamp));
  EXPECT_EQ(ReadFile(map), generated) << "an earlier build's own map was taken for the maker's";
}

TEST(Generator, TheBuildPutEveryFileInTheGameFolder) {
  for (const TDataFile& file : DataFiles) EXPECT_FALSE(ReadFile(RunFile(file.File)).empty()) << file.File;
}

// The generator writes the table's files and no others: a file the table
// does not name would be neither renewed by the build nor installed.
TEST(Generator, WritesOnlyTheFilesOfTheTable) {
  TempDir dir;
  ASSERT_TRUE(RunGenerator(dir.Path));
  std::set<std::string> written, named = {DataFileName(TDataMaker::WorldMap) + std::string(".stamp")};
  for (const TDataFile& file : DataFiles) named.insert(file.File);
  ListFiles(dir.Path, "", written);
  EXPECT_EQ(written, named);
}
