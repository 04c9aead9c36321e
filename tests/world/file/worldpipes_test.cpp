// A world folder from anyone: a named pipe where the game reads one of its
// files (the world, the autosave's note, the lock, the world copied to the
// backup) is named and passed over at once, never waited on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "tests/support/testsupport.h"
#include "tests/world/file/lockas.h"
#include "world/file/SafeWrite.h"
#include "world/file/WorldSharing.h"
#include "world/file/TileMap.h"
#include "world/file/PlayerWorld.h"

TEST(WorldPipes, ALockFileThatIsAPipeGivesNoLockForAnyPlayer) {
  TWatchdog watchdog;
  TempDir dir;
  chmod(dir.Path.c_str(), 0755);
  const std::string world = dir.File("map.txt");
  WriteFile(world, "5,5,\n");
  ASSERT_EQ(mkfifo((world + ".lock").c_str(), 0644), 0);
  // Root may open the pipe read-write; another player only read-only,
  // which without O_NONBLOCK waits for a writer.
  const uid_t users[] = {getuid(), 65534};
  for (uid_t user : users) {
    if (user == 65534 && getuid() != 0) continue;  // only root can become another player
    const TLockSeen taken = LockAs(user, world);
    EXPECT_FALSE(taken.Held) << user;
    EXPECT_FALSE(taken.OtherGame) << user;
    EXPECT_EQ(std::string(taken.Why), "the lock file " + world + ".lock cannot be opened: it is a named pipe, "
                                      "not a regular file") << user;
  }
  struct stat st;
  ASSERT_EQ(lstat((world + ".lock").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe stays for its maker to see";
}

TEST(WorldPipes, TheWorldsFilesThatArePipesAreReadAsNothing) {
  TWatchdog watchdog;
  TempDir dir;
  const std::string autosave = dir.File("map.autosave.txt");
  WriteFile(autosave, "5,5,\n");
  ASSERT_EQ(mkfifo(WorldNoteOf(autosave).c_str(), 0644), 0);
  uint64_t identity = 0;
  EXPECT_FALSE(AutosaveWorld(autosave, identity)) << "a note that is a pipe names no world";

  ASSERT_EQ(mkfifo(dir.File("map.txt").c_str(), 0644), 0);
  EXPECT_FALSE(IdentityOfFile(dir.File("map.txt"), identity)) << "the world read again at a save";
  auto grid = std::make_unique<TTileMap>();
  EXPECT_EQ(ReadMapFile(dir.File("map.txt"), *grid),
            "map file : " + dir.File("map.txt") + " not found: it is a named pipe, not a regular file");

  // A pipe named as a killed save's temporary is no file of the game's.
  const std::string pipe = dir.File("map.txt.tmp-999999999-1-ABCDEF");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  EXPECT_TRUE(CleanLeftTemporaries(dir.File("map.txt")).empty());
  EXPECT_EQ(access(pipe.c_str(), F_OK), 0) << "left where it is";

  // The autosave is the game's own name: a link in its place is not read.
  ASSERT_EQ(symlink(autosave.c_str(), dir.File("linked.txt").c_str()), 0);
  EXPECT_EQ(ReadMapFile(dir.File("linked.txt"), *grid), "");
  EXPECT_EQ(ReadMapFile(dir.File("linked.txt"), *grid, true),
            "Error reseting map file : " + dir.File("linked.txt") + ": it is a symbolic link");
}

TEST(WorldPipes, TheBackupOfAPipeIsNoneAndABackupReplacesAPipe) {
  TWatchdog watchdog;
  TempDir dir;
  LogCapture log;
  ASSERT_EQ(mkfifo(dir.File("map.txt").c_str(), 0644), 0);
  std::string error;
  EXPECT_TRUE(CopyLikeWorld(dir.File("map.txt"), dir.File("map.txt.bak"), error))
      << "the save goes on as with no world file to back up: " << error;
  EXPECT_FALSE(access(dir.File("map.txt.bak").c_str(), F_OK) == 0) << "no backup made of a pipe";
  EXPECT_EQ(log.Errors(), std::vector<std::string>{Err(dir.File("map.txt") + " is not kept as a backup: it is "
                                                       "a named pipe, not a regular file",
                                                       "[SaveMap]")});

  WriteFile(dir.File("world.txt"), "5,5,\n");
  ASSERT_EQ(mkfifo(dir.File("world.txt.bak").c_str(), 0644), 0);
  EXPECT_TRUE(CopyLikeWorld(dir.File("world.txt"), dir.File("world.txt.bak"), error)) << error;
  EXPECT_EQ(ReadFile(dir.File("world.txt.bak")), "5,5,\n") << "the backup takes the pipe's place";
  bool said = false;
  for (const std::string& line : log.Lines())
    said = said || line.find(dir.File("world.txt.bak") + " is a named pipe: the backup takes its place") !=
                       std::string::npos;
  EXPECT_TRUE(said) << "the log names the pipe that was replaced";
}
