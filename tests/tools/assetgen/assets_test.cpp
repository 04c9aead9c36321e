// The generator as a whole: every file is there and two runs agree byte
// for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/testsupport.h"
#include "tests/tools/assetgen/assets_support.h"

namespace {

const std::vector<std::string> kDataFiles = {
    "sky1.tga", "heart1.tga", "heart2.tga", "heart3.tga", "sun.tga", "compass1.tga",
    "compass2.tga", "compass4.tga", "lightmap1.tga", "world.tga", "groundbrown.tga",
    "groundwhite.tga", "groundshadow1.tga", "treebarkwhite.tga", "treewhite.tga",
    "greenrock1.tga", "brownrock1.tga", "waterc.tga", "watert.tga", "watertr.tga",
    "bridgewoodlr.tga", "sand.tga", "font.tga", "Images/24P_Copperplate_Blue.bmp",
    "map.txt", "themesong1.mp3"};

bool RunGenerator(const std::string& dir) {
  std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 '") + ASSETGEN_PATH + "' '" + dir + "'";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace

TEST(Generator, TwoRunsWriteIdenticalFiles) {
  TempDir first, second;
  ASSERT_TRUE(RunGenerator(first.Path));
  ASSERT_TRUE(RunGenerator(second.Path));
  for (const std::string& name : kDataFiles) {
    std::string a = ReadFile(first.File(name)), b = ReadFile(second.File(name));
    EXPECT_FALSE(a.empty()) << name;
    EXPECT_TRUE(a == b) << name << " differs between runs";
  }
}

TEST(Generator, TheBuildPutEveryFileInTheGameFolder) {
  for (const std::string& name : kDataFiles) EXPECT_FALSE(ReadFile(DataFile(name)).empty()) << name;
}
