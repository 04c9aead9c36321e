#include <gtest/gtest.h>

#include <regex>

#include "shell/Logger.h"
#include "tests/support/testsupport.h"

TEST(Log, LinesAreBuiltByteForByteWithCrLf) {
  TempDir dir;
  TLogger log;
  ASSERT_TRUE(log.Open(dir.File("vornaSDL.bin")));
  log.LogStatus("Starting Application", "Initialization");
  log.LogError(FormatMsg("Unable to open SDL: %s", "no video"), "WinMain");
  log.LogError("map file : map.txt not found", "[LoadMap]");
  log.Close();

  std::string text = ReadFile(dir.File("vornaSDL.log"));
  const char* expected[] = {
      "STATUS INFO : @ \\d\\d:\\d\\d:\\d\\d MSG : Starting Application IN : Initialization\r\n",
      "\\*\\*\\* ERROR \\*\\*\\* : @ \\d\\d:\\d\\d:\\d\\d MSG : Unable to open SDL: no video IN : WinMain\r\n",
      "\\*\\*\\* ERROR \\*\\*\\* : @ \\d\\d:\\d\\d:\\d\\d MSG : map file : map.txt not found IN : \\[LoadMap\\]\r\n",
  };
  std::string pattern;
  for (const char* e : expected) pattern += e;
  EXPECT_TRUE(std::regex_match(text, std::regex(pattern))) << text;
}

TEST(Log, TimeIsTwentyFourHourClock) {
  TempDir dir;
  TLogger log;
  ASSERT_TRUE(log.Open(dir.File("x.bin")));
  log.LogStatus("m", "l");
  std::string text = ReadFile(dir.File("x.log"));
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, std::regex("@ (\\d\\d):(\\d\\d):(\\d\\d) ")));
  EXPECT_LT(std::stoi(m[1]), 24);
  EXPECT_LT(std::stoi(m[2]), 60);
}

TEST(Log, FileNameDropsTheLastFourCharacters) {
  struct Case {
    const char* exe;
    const char* log;
  } cases[] = {
      {"/opt/game/vornaSDL.bin", "/opt/game/vornaSDL.log"},
      {"/opt/game/vornaSDL.exe", "/opt/game/vornaSDL.log"},
      {"/opt/game/longer-name-x", "/opt/game/longer-na.log"},
      {"/opt/game/game", "/opt/game/.log"},
      {"/opt/game/abc", "/opt/game/.log"},
      {"plain.exe", "plain.log"},
  };
  for (const Case& c : cases) {
    TLogger log;
    log.Open(c.exe);  // the folders do not exist; only the names matter here
    EXPECT_EQ(log.FileName(), c.log) << c.exe;
  }
}

TEST(Log, SecondRunStartsAnEmptyFile) {
  TempDir dir;
  {
    TLogger log;
    ASSERT_TRUE(log.Open(dir.File("run.bin")));
    log.LogStatus("first run", "Initialization");
  }
  TLogger log;
  ASSERT_TRUE(log.Open(dir.File("run.bin")));
  log.LogStatus("second run", "Initialization");
  log.Close();
  std::string text = ReadFile(dir.File("run.log"));
  EXPECT_EQ(text.find("first run"), std::string::npos);
  EXPECT_NE(text.find("second run"), std::string::npos);
}

TEST(Log, UnwritableFolderFailsToOpen) {
  TLogger log;
  EXPECT_FALSE(log.Open("/proc/no-such-folder/vornaSDL.bin"));
  log.LogError("nowhere to go", "Test");  // must not crash
}

TEST(Log, FormatMsgFillsTheOnePlaceholder) {
  EXPECT_EQ(FormatMsg("Image file: %s does not exists.", "a.tga"), "Image file: a.tga does not exists.");
  EXPECT_EQ(FormatMsg("no placeholder", "x"), "no placeholder");
  EXPECT_EQ(FormatMsg("%s", "100%s"), "100%s");
}
