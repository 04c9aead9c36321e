/*
 * Runs the logger against real files in temporary folders and reads back what it wrote, byte for
 * byte where the format matters. A logger is opened with the path of the program, makes the log's
 * name from it, takes status and error lines, and is closed before or after the file is read. The
 * rest covers the helpers around it: the filling of a message, the choice of the user's state
 * folder, and the fall back to that folder when the game's own cannot take the log.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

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

  // Only the time varies from run to run, so it alone is matched by digits. The match must cover
  // the whole text: an extra line, a bare newline or a missing one fails it.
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
  // The log is still open here, so a line has to be in the file once the call that logs it has
  // returned.
  std::string text = ReadFile(dir.File("x.log"));
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, std::regex("@ (\\d\\d):(\\d\\d):(\\d\\d) ")));
  EXPECT_LT(std::stoi(m[1]), 24);
  EXPECT_LT(std::stoi(m[2]), 60);
}

// The last four characters go whatever they are: longer-name-x loses me-x and becomes
// longer-na.log. A name of four or fewer leaves just .log, and the cut stops at the slash, so abc
// does not eat into the folder.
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
    // This logger's life ends with the block, before the next one opens the same path, as between
    // two runs of the program.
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
  // Nobody can make a folder under /proc, not even root, so this fails under every user.
  EXPECT_FALSE(log.Open("/proc/no-such-folder/vornaSDL.bin"));
  log.LogError("nowhere to go", "Test");  // must not crash
}

TEST(Log, FormatMsgFillsTheOnePlaceholder) {
  EXPECT_EQ(FormatMsg("Image file: %s does not exists.", "a.tga"), "Image file: a.tga does not exists.");
  EXPECT_EQ(FormatMsg("no placeholder", "x"), "no placeholder");
  // The text put in is not searched for placeholders again, so its own %s stays as it is.
  EXPECT_EQ(FormatMsg("%s", "100%s"), "100%s");
}

TEST(Log, StateFolderFollowsTheUsersSettings) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/srv/state", "/home/ann", "/srv/state/vorna"},
      {"/srv/state/", "/home/ann", "/srv/state/vorna"},
      {nullptr, "/home/ann", "/home/ann/.local/state/vorna"},
      {"", "/home/ann/", "/home/ann/.local/state/vorna"},
      {"relative/state", "/home/ann", "/home/ann/.local/state/vorna"},
      {"/", "/home/ann", "/vorna"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
      {"state", "home", ""},
  };
  // An absolute first setting wins; unset, empty or relative, it gives way to the home folder's
  // .local/state. With neither usable the answer is empty, which stands for no folder.
  for (const Case& c : cases)
    EXPECT_EQ(StateLogFolder(c.xdg, c.home), c.folder)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

// Where the log lands with the game's folder and the state folder writable
// or not. A folder standing in the log's place, or a file in the state
// folder's path, blocks even root.
TEST(Log, GoesBesideTheGameElseToTheStateFolderElseNowhere) {
  struct Case {
    bool besideWritable, stateWritable;
    const char* expected;  // the log file under the temporary folder, or null
  } cases[] = {
      {true, true, "game/vornaSDL.log"},
      {true, false, "game/vornaSDL.log"},
      {false, true, "state/deeper/vorna/vornaSDL.log"},
      {false, false, nullptr},
  };
  for (const Case& c : cases) {
    TempDir dir;
    mkdir(dir.File("game").c_str(), 0755);
    if (!c.besideWritable) mkdir(dir.File("game/vornaSDL.log").c_str(), 0755);
    if (!c.stateWritable) WriteFile(dir.File("state"), "a file, not a folder");
    // Two levels below a folder that does not exist yet, so the whole chain has to be made.
    std::string state = dir.File("state/deeper/vorna");

    TLogger log;
    bool opened = OpenLogBesideOrIn(log, dir.File("game/vornaSDL.bin"), state);
    // Called in the last case too, where no log is open and the line must simply be dropped.
    log.LogStatus("Starting Application", "Initialization");
    log.Close();

    std::string where = std::to_string(c.besideWritable) + std::to_string(c.stateWritable);
    EXPECT_EQ(opened, c.expected != nullptr) << where;
    if (!c.expected) continue;
    EXPECT_EQ(log.FileName(), dir.File(c.expected)) << where;
    EXPECT_NE(ReadFile(dir.File(c.expected)).find("MSG : Starting Application"), std::string::npos) << where;
    struct stat made;
    bool stateMade = stat(state.c_str(), &made) == 0;
    EXPECT_EQ(stateMade, !c.besideWritable) << where << ": the state folder is made only when used";
    if (stateMade) {
      // The mask keeps the bits of group and others: mode 0700 gives 0, while 0755 would leave 055
      // and fail.
      EXPECT_EQ(made.st_mode & 077, 0u) << where << ": the state folder is the user's own";
    }
  }
}

TEST(Log, NoStateFolderMeansNoFallback) {
  TempDir dir;
  mkdir(dir.File("vornaSDL.log").c_str(), 0755);
  TLogger log;
  EXPECT_FALSE(OpenLogBesideOrIn(log, dir.File("vornaSDL.bin"), ""));
  EXPECT_FALSE(log.IsOpen());
}
