// The world's reading at start: a broken world ends the program, saying what
// to do; a good one fills the grid.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "tests/support/testsupport.h"
#include "world/VornaTiles.h"

// The reading at start (LoadMap) and the look before any window
// (CheckMapFile) end the program alike: the reason, then what to do, and
// the exit code of missing game data.
TEST(LoadMapDeathTest, BrokenMapIsLoggedWithWhatToDoAndEndsTheProgram) {
  TempDir dir;
  WriteFile(dir.File("bad.txt"), "5,5x,\n");
  const std::string missing = dir.File("map.txt"), bad = dir.File("bad.txt");
  const struct {
    std::string File, Logged;
  } cases[] = {
      {missing, "MSG : map file : " + missing + " not found IN : [LoadMap]"},
      {bad, "MSG : '5x' is not a valid integer value IN : [LoadMap]"},
  };
  // Each a status line of its own, after the reason.
  const std::string helps[] = {
      " MSG : There is no world to play: a build puts the shipped " + missing +
          " back (scripts/play, or cmake --build build --target vornaSDL); an installed game is mended by "
          "installing it again IN : [LoadMap]\r\n",
      " MSG : The world cannot be played: vornamap check " + bad +
          " names what is wrong; or remove the file and build again (scripts/play) to play the shipped world IN : "
          "[LoadMap]\r\n",
  };
  for (void (*read)(const std::string&) : {LoadMap, CheckMapFile})
    for (size_t i = 0; i < 2; ++i) {
      const auto& c = cases[i];
      SCOPED_TRACE(c.File);
      // The child logs into the folder's "child.log" and must not come back.
      EXPECT_EXIT(
          {
            Log.Open(dir.File("child.bin"));
            read(c.File);
            _exit(3);
          },
          testing::ExitedWithCode(ExitNoGameData), "");
      const std::string text = ReadFile(dir.File("child.log"));
      const size_t error = text.find(c.Logged), help = text.find(helps[i]);
      EXPECT_NE(error, std::string::npos) << text;
      ASSERT_NE(help, std::string::npos) << text;
      EXPECT_LT(error, help) << text;
      const std::string status = "STATUS INFO : @ 00:00:00";
      ASSERT_GT(help, status.size());
      EXPECT_EQ(text.rfind("\r\nSTATUS INFO : @ ", help), help - status.size() - 2) << text;
    }
}

TEST(LoadMap, ReturnsWithTheGridFilled) {
  TempDir dir;
  WriteFile(dir.File("map.txt"), "5,48,\n");
  Map.MapZoom = 3;
  LoadMap(dir.File("map.txt"));
  EXPECT_EQ(Map.LineCount, 1);
  EXPECT_EQ(Map.ColumnCount, 2);
  EXPECT_EQ(Map.Tiles[1][1], 48);
  EXPECT_EQ(Map.MapZoom, 0);
}
