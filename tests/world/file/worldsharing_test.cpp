// The world's file shared with other programs: its identity, the edits put
// under a world another program saved, the world an autosave names, the
// lock, links planted where the game writes, files set aside on a file
// system that cannot rename without replacing, writers told by a lease, the
// save's exchange with the file it replaces, the cells the game saved that
// an outside save sets back, and the watch losing its folder.
#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/testsupport.h"
#include "tests/world/file/lockas.h"
#include "world/file/MapText.h"
#include "world/file/SafeWrite.h"
#include "world/file/WorldSharing.h"
#include "world/file/PlayerWorld.h"

// A file system without RENAME_NOREPLACE (renameat2 gives EINVAL), and one
// without hard links either: these stand in for libc's calls in this test
// program and pass them on otherwise.
// BeforeExchange, when set, runs just before each exchange of two files,
// with the exchange's number from 1: another program saving at that moment.
static bool RenameRefusesFlags = false;
static bool LinksRefused = false;
static std::function<void(int)> BeforeExchange;
static int Exchanges = 0;

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags) {
  using TRenameat2 = int (*)(int, const char*, int, const char*, unsigned int);
  static auto real = reinterpret_cast<TRenameat2>(dlsym(RTLD_NEXT, "renameat2"));
  if (RenameRefusesFlags && flags != 0) {
    errno = EINVAL;
    return -1;
  }
  if (flags == RENAME_EXCHANGE && BeforeExchange) BeforeExchange(++Exchanges);
  return real(olddirfd, oldpath, newdirfd, newpath, flags);
}

extern "C" int link(const char* oldpath, const char* newpath) {
  using TLink = int (*)(const char*, const char*);
  static auto real = reinterpret_cast<TLink>(dlsym(RTLD_NEXT, "link"));
  if (LinksRefused) {
    errno = EPERM;
    return -1;
  }
  return real(oldpath, newpath);
}

namespace {

bool Exists(const std::string& file) {
  struct stat st;
  return lstat(file.c_str(), &st) == 0;
}

// ---- Identity ---------------------------------------------------------------

TEST(WorldIdentity, IsTheSameForTheSameBytesAndTheReaderTakesItAsItReads) {
  TempDir dir;
  WriteFile(dir.File("a.txt"), "5,5,36,\n8,48,5,\n");
  WriteFile(dir.File("b.txt"), "5,5,36,\n8,48,5,\n");
  WriteFile(dir.File("c.txt"), "5,5,36,\n8,48,6,\n");
  uint64_t a = 0, b = 0, c = 0;
  ASSERT_TRUE(IdentityOfFile(dir.File("a.txt"), a));
  ASSERT_TRUE(IdentityOfFile(dir.File("b.txt"), b));
  ASSERT_TRUE(IdentityOfFile(dir.File("c.txt"), c));
  EXPECT_EQ(a, b) << "another name and time, the same world";
  EXPECT_NE(a, c) << "one byte differs";
  auto map = std::make_unique<TTileMap>();
  const TMapReading reading = ReadMap(dir.File("a.txt"), *map, 1);
  ASSERT_TRUE(reading.Errors.empty());
  EXPECT_EQ(reading.Identity, a);
  EXPECT_TRUE(reading.Steady);
  EXPECT_EQ(IdentityText(0x0123456789abcdefull), "0123456789abcdef");
  EXPECT_FALSE(IdentityOfFile(dir.File("none.txt"), a));
}

// ---- The edits under a world another program saved ---------------------------

class Rebase : public ::testing::Test {
protected:
  // A 4 by 3 world of code 5, and the same world as another program saves it.
  void SetUp() override {
    for (TTileMap* m : {grid.get(), fresh.get()}) {
      memset(m, 0, sizeof(TTileMap));
      m->ColumnCount = 4;
      m->LineCount = 3;
      for (int x = 0; x < 4; ++x)
        for (int z = 1; z <= 3; ++z) m->Tiles[x][z] = 5;
    }
    edits.Reset();
  }
  std::unique_ptr<TTileMap> grid = std::make_unique<TTileMap>(), fresh = std::make_unique<TTileMap>();
  TTileEdits edits{*grid};
  std::vector<TBothSides> both;
};

TEST_F(Rebase, EachCellTakesTheNewWorldUnlessTheGameEditedIt) {
  struct Case {
    const char* Name;
    int Game, Outside;  // the cell (1, 2): -1 when that side left it alone
    int Shown, Unsaved, AfterUndo;
    bool BothSides;
  } cases[] = {
      {"only the other program", -1, 9, 9, 0, 9, false},
      {"only the game", 20, -1, 20, 1, 5, false},
      {"both, to different codes", 20, 9, 20, 1, 9, true},
      {"both, to the same code", 20, 20, 20, 0, 20, false},
  };
  for (const Case& c : cases) {
    SetUp();
    both.clear();
    if (c.Game >= 0) {
      ASSERT_TRUE(edits.Paint(1, 2, uint8_t(c.Game)));
    }
    ASSERT_TRUE(edits.Paint(3, 3, 30)) << "an edit the other program did not touch";
    if (c.Outside >= 0) fresh->Tiles[1][2] = uint8_t(c.Outside);
    fresh->Tiles[0][1] = 7;  // a change of the other program alone
    const uint64_t version = edits.Version();
    ASSERT_TRUE(RebaseEdits(edits, *grid, *fresh, both)) << c.Name;
    EXPECT_EQ(grid->Tiles[1][2], c.Shown) << c.Name;
    EXPECT_EQ(grid->Tiles[0][1], 7) << c.Name;
    EXPECT_EQ(grid->Tiles[3][3], 30) << c.Name;
    EXPECT_EQ(edits.Unsaved(), c.Unsaved + 1) << c.Name;
    EXPECT_GT(edits.Version(), version) << c.Name << ": the autosave is written again";
    ASSERT_EQ(both.size(), c.BothSides ? 1u : 0u) << c.Name;
    if (c.BothSides) {
      EXPECT_EQ(both[0].X, 1);
      EXPECT_EQ(both[0].Z, 2);
      EXPECT_EQ(both[0].Game, c.Game);
      EXPECT_EQ(both[0].Outside, c.Outside);
    }
    // Undo steps back through the game's own strokes onto the new world.
    EXPECT_TRUE(edits.Undo()) << c.Name;
    EXPECT_EQ(grid->Tiles[3][3], 5) << c.Name;
    if (c.Game >= 0) {
      EXPECT_TRUE(edits.Undo()) << c.Name;
    }
    EXPECT_EQ(grid->Tiles[1][2], c.AfterUndo) << c.Name;
    EXPECT_EQ(grid->Tiles[0][1], 7) << c.Name << ": an undo never brings the old world back";
    EXPECT_EQ(edits.Unsaved(), 0) << c.Name;
    while (edits.Redo()) {
    }
    EXPECT_EQ(grid->Tiles[1][2], c.Shown) << c.Name << ": redo gives the merged world again";
    EXPECT_EQ(grid->Tiles[3][3], 30) << c.Name;
  }
}

TEST_F(Rebase, AnEditSavedBeforeTheOtherProgramSavedIsItsWorldAfterwards) {
  ASSERT_TRUE(edits.Paint(2, 2, 20));
  edits.MarkSaved();
  fresh->Tiles[2][2] = 9;  // the other program painted over the saved edit
  ASSERT_TRUE(RebaseEdits(edits, *grid, *fresh, both));
  EXPECT_EQ(grid->Tiles[2][2], 9);
  EXPECT_EQ(edits.Unsaved(), 0);
  EXPECT_TRUE(both.empty());
}

TEST_F(Rebase, AWorldOfAnotherSizeChangesNothing) {
  ASSERT_TRUE(edits.Paint(1, 1, 20));
  fresh->ColumnCount = 5;
  fresh->Tiles[0][1] = 9;
  EXPECT_FALSE(RebaseEdits(edits, *grid, *fresh, both));
  EXPECT_EQ(grid->Tiles[0][1], 5);
  EXPECT_EQ(grid->Tiles[1][1], 20);
  EXPECT_EQ(edits.Unsaved(), 1);
}

// ---- The world an autosave was made on -----------------------------------------

TEST(AutosaveWorld, IsTheWorldItsNoteNamesAndNothingElse) {
  struct Case {
    const char* Name;
    const char* Note;  // nullptr: none
    bool Link;         // the note is a link to another world's note
    bool Known;
  } cases[] = {
      {"written by the game", "", false, true},
      {"no note (a stopped game, an older game)", nullptr, false, false},
      {"a note cut short", "0123456789ab", false, false},
      {"not a number", "0123456789abcdeg\n", false, false},
      {"a link to another note", "", true, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string autosave = dir.File("map.autosave.txt");
    WriteFile(autosave, "5,5,\n");
    std::string error;
    if (c.Link) {
      ASSERT_TRUE(NoteAutosaveWorld(dir.File("other.txt"), 42, error)) << error;
      ASSERT_EQ(symlink(WorldNoteOf(dir.File("other.txt")).c_str(), WorldNoteOf(autosave).c_str()), 0);
    } else if (c.Note && !*c.Note) {
      ASSERT_TRUE(NoteAutosaveWorld(autosave, 0xfeedbeef12345678ull, error)) << error;
    } else if (c.Note) {
      WriteFile(WorldNoteOf(autosave), c.Note);
    }
    uint64_t world = 0;
    EXPECT_EQ(AutosaveWorld(autosave, world), c.Known) << c.Name;
    if (c.Known) {
      EXPECT_EQ(world, 0xfeedbeef12345678ull) << c.Name;
    }
    EXPECT_TRUE(RemoveAutosave(autosave)) << c.Name;
    EXPECT_FALSE(Exists(autosave) || Exists(WorldNoteOf(autosave))) << c.Name << ": both go";
  }
}

// ---- The lock -------------------------------------------------------------------

TEST(WorldLock, OneLockPerWorldFileHowEverItIsReached) {
  TempDir dir;
  mkdir(dir.File("worlds").c_str(), 0755);
  mkdir(dir.File("one").c_str(), 0755);
  mkdir(dir.File("two").c_str(), 0755);
  WriteFile(dir.File("worlds/mine.txt"), "5,5,\n");
  ASSERT_EQ(symlink(dir.File("worlds/mine.txt").c_str(), dir.File("one/map.txt").c_str()), 0);
  ASSERT_EQ(symlink("../worlds/mine.txt", dir.File("two/map.txt").c_str()), 0);
  const std::string one = ResolvedWorldFile(dir.File("one/map.txt"));
  const std::string two = ResolvedWorldFile(dir.File("two/map.txt"));
  EXPECT_EQ(one, two) << "two links, one world";
  EXPECT_EQ(ResolvedWorldFile(dir.File("worlds/new.txt")), one.substr(0, one.size() - 8) + "new.txt")
      << "a file not there yet: its folder resolved";

  TWorldLock first = LockWorldFile(one);
  ASSERT_TRUE(first.Held) << first.Why;
  EXPECT_EQ(first.File, one + ".lock");
  EXPECT_EQ(std::stol(ReadFile(first.File)), long(getpid()));
  TWorldLock second = LockWorldFile(two);
  EXPECT_FALSE(second.Held) << "a second editor through the other link";
  EXPECT_TRUE(second.OtherGame);
  EXPECT_EQ(second.Why, "another game (process " + std::to_string(getpid()) + ")");
  ReleaseWorldLock(first);
  TWorldLock third = LockWorldFile(two);
  EXPECT_TRUE(third.Held) << "free again once the first lets go: " << third.Why;
  ReleaseWorldLock(third);
  EXPECT_FALSE(Exists(dir.File("one/map.txt.lock")) || Exists(dir.File("two/map.txt.lock")))
      << "no lock beside the links";
}

TEST(WorldLock, ALockFileTheGameMayNotWriteIsLockedReadOnlyAndNoLockIsNeverBelieved) {
  struct Case {
    const char* Name;
    mode_t FolderMode;
    bool LockThere, LockWritable, LockIsLink;
    bool Held, ReadOnly;
    const char* Why;  // a part of the reason when not held
  } cases[] = {
      {"a writable lock file", 0777, true, true, false, true, false, ""},
      {"a lock file of another user (after a sudo run)", 0755, true, false, false, true, true, ""},
      {"no lock file, and a folder it may not write", 0555, false, false, false, false, false, "cannot be opened"},
      {"the lock file a link", 0777, true, true, true, false, false, "symbolic link"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string folder = dir.File("w"), world = folder + "/map.txt";
    mkdir(folder.c_str(), 0755);
    chmod(dir.Path.c_str(), 0755);
    WriteFile(world, "5,5,\n");
    if (c.LockIsLink) {
      WriteFile(dir.File("elsewhere"), "keep");
      ASSERT_EQ(symlink(dir.File("elsewhere").c_str(), (world + ".lock").c_str()), 0);
    } else if (c.LockThere) {
      WriteFile(world + ".lock", "");
      chmod((world + ".lock").c_str(), c.LockWritable ? 0666 : 0444);
    }
    chmod(folder.c_str(), c.FolderMode);
    const TLockSeen seen = LockAsAnotherUser(world);
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(seen.Held, c.Held) << c.Name << ": " << seen.Why;
    EXPECT_EQ(seen.ReadOnly, c.ReadOnly) << c.Name;
    EXPECT_FALSE(seen.OtherGame) << c.Name;
    EXPECT_NE(std::string(seen.Why).find(c.Why), std::string::npos) << c.Name << ": " << seen.Why;
    if (c.LockIsLink) {
      EXPECT_EQ(ReadFile(dir.File("elsewhere")), "keep") << c.Name;
    }
    if (c.Held) {
      // The system dropped it with its process: the next game takes it.
      TWorldLock after = LockWorldFile(world);
      EXPECT_TRUE(after.Held) << c.Name << ": released when its process ended";
      ReleaseWorldLock(after);
    }
  }
}

TEST(WorldLock, AReadOnlyLockStillKeepsASecondGameOut) {
  TempDir dir;
  WriteFile(dir.File("map.txt"), "5,5,\n");
  WriteFile(dir.File("map.txt.lock"), "");
  chmod(dir.File("map.txt.lock").c_str(), 0444);
  chmod(dir.Path.c_str(), 0755);
  const int fd = open(dir.File("map.txt.lock").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "flock works on a read-only descriptor";
  const TLockSeen seen = LockAsAnotherUser(dir.File("map.txt"));
  EXPECT_FALSE(seen.Held);
  EXPECT_TRUE(seen.OtherGame);
  EXPECT_STREQ(seen.Why, "another game") << "a read-only holder cannot write its number";
  close(fd);
}

// ---- Links planted where the game writes ---------------------------------------

TEST(PlantedLinks, AreNeverWrittenThrough) {
  struct Case {
    const char* Name;
    const char* File;
  } cases[] = {{"the backup", "map.txt.bak"}, {"the autosave", "map.autosave.txt"},
               {"the autosave's world", "map.autosave.txt.world"}};
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir.File("outside.txt"), "keep,\n");
    ASSERT_EQ(symlink(dir.File("outside.txt").c_str(), dir.File(c.File).c_str()), 0);
    std::string error;
    const bool written = std::string(c.File).find(".world") != std::string::npos
                             ? NoteAutosaveWorld(dir.File("map.autosave.txt"), 1, error)
                             : WriteTextFile(dir.File(c.File), "5,5,\n", error, TLinks::Refuse);
    EXPECT_FALSE(written) << c.Name;
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << c.Name << ": " << error;
    EXPECT_EQ(ReadFile(dir.File("outside.txt")), "keep,\n") << c.Name;
    EXPECT_TRUE(IsLink(dir.File(c.File))) << c.Name << ": the link stays for its maker to see";
    EXPECT_TRUE(WriteTextFile(dir.File(c.File), "5,5,\n", error)) << c.Name << ": a followed write goes through";
    EXPECT_EQ(ReadFile(dir.File("outside.txt")), "5,5,\n") << c.Name;
  }
}

// ---- Files set aside ------------------------------------------------------------

TEST(KeepAside, NeverWritesOverAFileAndSaysWhenTheFileStays) {
  struct Case {
    const char* Name;
    bool NoReplaceRename, HardLinks;
    bool Kept;
  } cases[] = {
      {"renameat2 with RENAME_NOREPLACE", true, true, true},
      {"no RENAME_NOREPLACE (EINVAL): link and unlink", false, true, true},
      {"neither: the file stays and is named", false, false, false},
  };
  const time_t when = 1700000000;
  for (const Case& c : cases) {
    TempDir dir;
    const std::string file = dir.File("map.autosave.txt");
    WriteFile(file, "edits,\n");
    std::string error;
    ASSERT_TRUE(NoteAutosaveWorld(file, 7, error));
    // The first free name is taken already: it is kept, the next one used.
    const std::string first = KeptName(KeptStem(file, "kept", when), 1);
    ASSERT_FALSE(first.empty());
    WriteFile(first, "older,\n");
    RenameRefusesFlags = !c.NoReplaceRename;
    LinksRefused = !c.HardLinks;
    std::string how;
    const std::string kept = KeepAside(file, when, how);
    RenameRefusesFlags = LinksRefused = false;
    EXPECT_EQ(ReadFile(first), "older,\n") << c.Name;
    if (c.Kept) {
      EXPECT_EQ(kept, first.substr(0, first.size() - 4) + "-2.txt") << c.Name;
      EXPECT_EQ(ReadFile(kept), "edits,\n") << c.Name;
      EXPECT_FALSE(Exists(file)) << c.Name;
      EXPECT_FALSE(Exists(WorldNoteOf(file))) << c.Name << ": a kept autosave names no world";
    } else {
      EXPECT_EQ(kept, "") << c.Name;
      EXPECT_NE(how.find("cannot be renamed"), std::string::npos) << c.Name << ": " << how;
      EXPECT_EQ(ReadFile(file), "edits,\n") << c.Name;
      EXPECT_FALSE(Exists(first.substr(0, first.size() - 4) + "-2.txt")) << c.Name;
    }
  }
}

// ---- Writers told by a lease ------------------------------------------------------

// The lease as a process of another user asks for it (not the file's owner).
TReadLease::TState LeaseAsAnotherUser(const std::string& file) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(9);
    TReadLease lease(file);
    _exit(lease.State == TReadLease::NoLease && lease.Why.find("no lease on") != std::string::npos ? 7 : lease.State);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 7 ? TReadLease::NoLease : TReadLease::Writing;
}

TEST(ReadLease, TellsAFileStillOpenForWritingFromAClosedOne) {
  struct Case {
    const char* Name;
    int Writer;  // the open flags of another descriptor on the file, -1 none
    bool Missing;
    TReadLease::TState State;
  } cases[] = {
      {"nobody writes it", -1, false, TReadLease::NoWriter},
      {"a writer holds it open (a shell's >)", O_WRONLY | O_TRUNC, false, TReadLease::Writing},
      {"an editor holds it open to read and write", O_RDWR, false, TReadLease::Writing},
      {"a reader holds it open", O_RDONLY, false, TReadLease::NoWriter},
      {"no file there", -1, true, TReadLease::NoWriter},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string file = dir.File("map.txt");
    if (!c.Missing) WriteFile(file, "5,5,\n");
    const int writer = c.Writer >= 0 ? open(file.c_str(), c.Writer) : -1;
    TReadLease lease(file);
    EXPECT_EQ(lease.State, c.State) << c.Name << ": " << lease.Why;
    lease.Release();
    if (writer >= 0) close(writer);
    if (!c.Missing) {
      EXPECT_EQ(TReadLease(file).State, TReadLease::NoWriter) << c.Name << ": free once the writer closed it";
    }
  }
  TempDir dir;
  WriteFile(dir.File("map.txt"), "5,5,\n");
  chmod(dir.Path.c_str(), 0755);
  chmod(dir.File("map.txt").c_str(), 0644);
  if (getuid() == 0) {
    EXPECT_EQ(LeaseAsAnotherUser(dir.File("map.txt")), TReadLease::NoLease) << "not the file's owner: no lease";
  }
}

// A folder two people share: the world belongs to whoever saved last. Each
// side that has the world open (here another user, from the moment it opened
// it) learns of the other's write in place while that write is open, by its
// lease where it owns the file, by the writes it saw where it does not; once
// the writer has closed it, no writer is told.
TEST(ReadLease, EachSideOfASharedFolderLearnsOfTheOthersWrite) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to act as two users";
  const uid_t other = 65534;
  for (const bool otherOwnsIt : {true, false}) {
    SCOPED_TRACE(otherOwnsIt ? "the other user saved last" : "the writer saved last");
    TempDir dir;
    const std::string file = dir.File("map.txt");
    WriteFile(file, "5,5,\n5,5,\n");
    ASSERT_EQ(chmod(dir.Path.c_str(), 0755), 0);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    if (otherOwnsIt) {
      ASSERT_EQ(chown(file.c_str(), other, other), 0);
    }
    int toOther[2], fromOther[2];
    ASSERT_EQ(pipe(toOther), 0);
    ASSERT_EQ(pipe(fromOther), 0);
    const pid_t child = fork();
    if (child == 0) {
      // The other user's side: the world opened, then asked twice.
      char go = 0;
      if (setgid(other) != 0 || setuid(other) != 0) _exit(99);
      WatchWritesTo(ResolvedWorldFile(file));
      int states = 0;
      for (int i = 0; i < 2; ++i) {
        if (write(fromOther[1], "r", 1) != 1 || read(toOther[0], &go, 1) != 1) _exit(98);
        states = states * 10 + TReadLease(file).State;
      }
      _exit(states);
    }
    char ready = 0;
    ASSERT_EQ(read(fromOther[0], &ready, 1), 1);
    // A writer in place, stopped halfway (a shell's >).
    const int writer = open(file.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "5,5,\n", 5), 5);
    ASSERT_EQ(write(toOther[1], "g", 1), 1);
    ASSERT_EQ(read(fromOther[0], &ready, 1), 1);
    close(writer);
    ASSERT_EQ(write(toOther[1], "g", 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const int states = WEXITSTATUS(status);
    EXPECT_EQ(states / 10, TReadLease::Writing) << "the write in progress went unseen (" << states << ")";
    EXPECT_EQ(states % 10, otherOwnsIt ? TReadLease::NoWriter : TReadLease::NoLease)
        << "a writer told after it closed the file (" << states << ")";
    for (int fd : {toOther[0], toOther[1], fromOther[0], fromOther[1]}) close(fd);
  }
}

// While the game reads under the lease, a writer's open waits (a writer that
// may not wait is refused) and the game is told with a signal it survives.
TEST(ReadLease, HoldsAWriterOffWhileHeld) {
  TempDir dir;
  const std::string file = dir.File("map.txt");
  WriteFile(file, "5,5,\n");
  TReadLease lease(file);
  ASSERT_EQ(lease.State, TReadLease::NoWriter) << lease.Why;
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(file.c_str(), O_WRONLY | O_NONBLOCK);
    _exit(fd < 0 && errno == EWOULDBLOCK ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer got in while the lease was held";
  lease.Release();
  const int fd = open(file.c_str(), O_WRONLY | O_NONBLOCK);
  EXPECT_GE(fd, 0) << "let go: " << strerror(errno);
  if (fd >= 0) close(fd);
}

// ---- The save and the file it replaces ---------------------------------------------

// A 3 by 2 world read into the game's grid as the game reads it.
const char* const Shown = "5,5,5,\n5,5,5,\n";
const char* const Outside = "5,5,5,\n5,18,5,\n";

void ShowWorldOf(const std::string& file) {
  const TMapReading reading = ReadMap(file, Map, 1);
  ASSERT_TRUE(reading.Errors.empty());
  MapLineValues = reading.LineValues;
  MapIdentity = reading.Identity;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (dirent* e = dir ? readdir(dir) : nullptr)
    if (e->d_name[0] != '.') names.push_back(e->d_name);
  if (dir) closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SaveExchange, AnOutsideSaveLandingAtTheLastMomentIsPutBackNotLost) {
  struct Case {
    const char* Name;
    bool NoExchange;     // the file system has no RENAME_EXCHANGE (EINVAL)
    int LandsBefore;     // the exchange before which another program saves (0: none)
    bool InPlaceOpen;    // ... by writing the file in place, still holding it open
    int ThirdBefore;     // the exchange before which a third save lands (0: none)
    bool Written;
    TOnDisk OnDisk;
    const char* World;   // map.txt afterwards
    const char* KeptAside;  // the world in a map-outside-* file, or nullptr
  } cases[] = {
      {"nothing lands", false, 0, false, 0, true, TOnDisk::AsShown, "ours", nullptr},
      {"no exchange on this file system: the plain rename", true, 0, false, 0, true, TOnDisk::AsShown, "ours", nullptr},
      {"a save renamed over the world just before the exchange", false, 1, false, 0, false, TOnDisk::Moved, Outside,
       nullptr},
      {"a writer still writing the world in place", false, 1, true, 0, false, TOnDisk::Writing, "half", nullptr},
      {"and a third save just before the exchange is undone", false, 1, false, 2, false, TOnDisk::Moved, Outside,
       "5,5,5,\n5,9,5,\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    mkdir(dir.File("worlds").c_str(), 0755);
    const std::string world = dir.File("worlds/mine.txt"), map = dir.File("map.txt");
    WriteFile(world, Shown);
    chmod(world.c_str(), 0640);
    ASSERT_EQ(symlink("worlds/mine.txt", map.c_str()), 0);
    ShowWorldOf(map);
    Map.Tiles[0][1] = 30;  // the game's edit
    const std::string ours = MapTextOf(Map, MapLineValues);
    const std::string half = std::string(Outside).substr(0, 5);
    int writer = -1;
    BeforeExchange = [&](int n) {
      if (n == c.LandsBefore && c.InPlaceOpen) {
        writer = open(world.c_str(), O_WRONLY | O_TRUNC);
        ASSERT_EQ(write(writer, half.data(), half.size()), ssize_t(half.size()));
      } else if (n == c.LandsBefore) {
        WriteFile(dir.File("worlds/new.txt"), Outside);
        ASSERT_EQ(rename(dir.File("worlds/new.txt").c_str(), world.c_str()), 0);
      }
      if (n == c.ThirdBefore) {
        WriteFile(dir.File("worlds/third.txt"), "5,5,5,\n5,9,5,\n");
        ASSERT_EQ(rename(dir.File("worlds/third.txt").c_str(), world.c_str()), 0);
      }
    };
    Exchanges = 0;
    RenameRefusesFlags = c.NoExchange;
    std::string error;
    TOnDisk onDisk = TOnDisk::AsShown;
    const uint64_t identity = MapIdentity;
    const bool written = WriteWorldUnlessMoved(map, error, onDisk);
    RenameRefusesFlags = false;
    BeforeExchange = nullptr;
    EXPECT_EQ(written, c.Written) << c.Name << ": " << error;
    EXPECT_EQ(onDisk, c.OnDisk) << c.Name;
    const std::string expected = std::string(c.World) == "ours" ? ours : std::string(c.World) == "half" ? half : c.World;
    EXPECT_EQ(ReadFile(map), expected) << c.Name;
    EXPECT_TRUE(IsLink(map)) << c.Name << ": the world's own link stays";
    struct stat st;
    ASSERT_EQ(stat(world.c_str(), &st), 0);
    if (c.Written) {
      EXPECT_EQ(st.st_mode & 0777, 0640u) << c.Name << ": the world's mode is kept";
      EXPECT_NE(MapIdentity, identity) << c.Name;
    } else {
      EXPECT_EQ(MapIdentity, identity) << c.Name << ": the game still shows the world the edits were made on";
    }
    if (writer >= 0) {
      // The writer finishes: its world is whole, nothing was cut off.
      const std::string rest = std::string(Outside).substr(half.size());
      ASSERT_EQ(write(writer, rest.data(), rest.size()), ssize_t(rest.size()));
      close(writer);
      EXPECT_EQ(ReadFile(map), Outside) << c.Name;
    }
    std::vector<std::string> left = FilesIn(dir.File("worlds"));
    const std::vector<std::string> expectedFiles =
        c.KeptAside ? std::vector<std::string>{left.size() == 2 ? left[0] : "", "mine.txt"}
                    : std::vector<std::string>{"mine.txt"};
    EXPECT_EQ(left, expectedFiles) << c.Name << ": no temporary file left, nothing else removed";
    if (c.KeptAside && left.size() == 2) {
      EXPECT_EQ(left[0].rfind("mine-outside-", 0), 0u) << c.Name;
      EXPECT_EQ(ReadFile(dir.File("worlds/" + left[0])), c.KeptAside) << c.Name;
    }
  }
}

// ---- Cells the game saved, set back by an outside save ------------------------------

TEST_F(Rebase, TheCellsTheGameSavedAreToldWhenAnOutsideSaveSetsThemBack) {
  TGameSaves saves;
  ASSERT_TRUE(edits.Paint(1, 1, 20));
  ASSERT_TRUE(edits.Paint(2, 1, 21));
  ASSERT_TRUE(edits.Paint(3, 1, 22));
  saves.Saved(edits, *grid);
  edits.MarkSaved();
  ASSERT_TRUE(edits.Paint(3, 1, 5)) << "painted back to the code before the save";
  ASSERT_TRUE(edits.Paint(1, 2, 23));
  saves.Saved(edits, *grid);
  edits.MarkSaved();
  EXPECT_EQ(saves.Count(), 3u) << "(1, 1), (2, 1), (1, 2); (3, 1) holds its old code again";

  // An outside world made with (2, 1) and (1, 2) as the game saved them,
  // (1, 1) as before the game's save, and another code on (3, 1).
  fresh->Tiles[2][1] = 21;
  fresh->Tiles[1][2] = 23;
  fresh->Tiles[3][1] = 9;
  std::vector<TSavedCell> back = saves.SetBack(*fresh);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].X, 1);
  EXPECT_EQ(back[0].Z, 1);
  EXPECT_EQ(back[0].Replaced, 5);
  EXPECT_EQ(back[0].Wrote, 20);
  EXPECT_EQ(saves.Count(), 2u) << "a cell told is forgotten; the ones the world still holds are not";

  fresh->Tiles[1][2] = 5;  // a later outside save made without the game's (1, 2)
  fresh->Tiles[2][1] = 8;  // and another code on (2, 1): a change of its own
  back = saves.SetBack(*fresh);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].X, 1);
  EXPECT_EQ(back[0].Z, 2);
  EXPECT_EQ(saves.Count(), 0u);

  ASSERT_TRUE(edits.Paint(0, 3, 24));
  saves.Saved(edits, *grid);
  fresh->ColumnCount = 5;
  back = saves.SetBack(*fresh);
  EXPECT_EQ(back.size(), 1u) << "a world of another size holds none of the game's cells";
}

// ---- The watch losing its folder -------------------------------------------------

TEST(WorldWatch, AFolderDeletedOrRenamedIsToldAndTheFileFollowedByItsPath) {
  struct Case {
    const char* Name;
    bool Deleted;
    const char* Told;
  } cases[] = {{"renamed", false, "was moved or renamed"}, {"deleted", true, "was deleted"}};
  for (const Case& c : cases) {
    TempDir dir;
    const std::string folder = dir.File("world"), file = folder + "/map.txt";
    mkdir(folder.c_str(), 0755);
    WriteFile(file, Shown);
    TWorldWatch watch;
    double now = 0;
    watch.Follow(file, now);
    ASSERT_TRUE(watch.UsesInotify());
    if (c.Deleted) {
      unlink(file.c_str());
      rmdir(folder.c_str());
    } else {
      ASSERT_EQ(rename(folder.c_str(), dir.File("world-old").c_str()), 0);
    }
    EXPECT_FALSE(watch.ChangeReady(now += 10)) << c.Name;
    const std::string lost = watch.FolderLost();
    EXPECT_EQ(lost, "the folder " + folder + " " + c.Told) << c.Name;
    EXPECT_EQ(watch.FolderLost(), "") << c.Name << ": told once";
    EXPECT_FALSE(watch.UsesInotify()) << c.Name;
    // A new folder with a world in the old place: seen by its path.
    mkdir(folder.c_str(), 0755);
    WriteFile(file, Outside);
    bool seen = false;
    for (int look = 0; look < 4 && !seen; ++look) seen = watch.ChangeReady(now += TWorldWatch::LookMs);
    EXPECT_TRUE(seen) << c.Name << ": the world at the path was not seen within two seconds";
    EXPECT_FALSE(watch.ChangeReady(now += TWorldWatch::LookMs)) << c.Name;
  }
}

}  // namespace
