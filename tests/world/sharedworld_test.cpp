// The world's file shared with other programs: its identity, the edits put
// under a world another program saved, the world an autosave names, the
// lock, links planted where the game writes, and files set aside on a file
// system that cannot rename without replacing.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/testsupport.h"
#include "world/file/MapWriter.h"
#include "world/file/SharedWorld.h"

// A file system without RENAME_NOREPLACE (renameat2 gives EINVAL), and one
// without hard links either: these stand in for libc's calls in this test
// program and pass them on otherwise.
static bool RenameRefusesFlags = false;
// Both switches are shared by the whole test program, so a test that sets one must clear it again
// before the next file is set up.
static bool LinksRefused = false;

// Defined in the program itself, this is found before libc's function of the same name. Only calls
// with flags are refused: a plain rename, with flags 0, still works, as it does on such a file
// system.
extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags) {
  using TRenameat2 = int (*)(int, const char*, int, const char*, unsigned int);
  // RTLD_NEXT looks for the next definition after this one, which is libc's; looking it up by the
  // plain default order would find this function again and recurse without end. The static keeps
  // the answer after the first call.
  static auto real = reinterpret_cast<TRenameat2>(dlsym(RTLD_NEXT, "renameat2"));
  if (RenameRefusesFlags && flags != 0) {
    errno = EINVAL;
    return -1;
  }
  return real(olddirfd, oldpath, newdirfd, newpath, flags);
}

// Works like renameat2 above, but refuses every call while its switch is on, with EPERM, the error
// Linux gives where a file system has no hard links.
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

// Uses lstat, which looks at a link itself, so a link whose target is gone still counts as there.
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
  // Sixteen lower-case digits, with the leading zero kept.
  EXPECT_EQ(IdentityText(0x0123456789abcdefull), "0123456789abcdef");
  EXPECT_FALSE(IdentityOfFile(dir.File("none.txt"), a));
}

// ---- The edits under a world another program saved ---------------------------

class Rebase : public ::testing::Test {
protected:
  // A 4 by 3 world of code 5, and the same world as another program saves it.
  void SetUp() override {
    // Both worlds start out equal, so a difference seen later comes from a test's own change.
    // Columns run from 0 to 3 and lines from 1 to 3; the rest of each grid stays zero.
    for (TTileMap* m : {grid.get(), fresh.get()}) {
      memset(m, 0, sizeof(TTileMap));
      m->ColumnCount = 4;
      m->LineCount = 3;
      for (int x = 0; x < 4; ++x)
        for (int z = 1; z <= 3; ++z) m->Tiles[x][z] = 5;
    }
    // Comes after the grid is refilled, because the edits work on that same grid and must start
    // from its new content.
    edits.Reset();
  }
  // Must stay declared before the edits: members are built in the order of declaration, and the
  // edits are bound to this grid as they are built.
  std::unique_ptr<TTileMap> grid = std::make_unique<TTileMap>(), fresh = std::make_unique<TTileMap>();
  TTileEdits edits{*grid};
  std::vector<TBothSides> both;
};

// Runs one cell through the four ways two programs can meet. The game's unsaved code wins over the
// other program's, and the cell is reported only when both changed it to different codes. Two more
// cells, (3, 3) edited by the game alone and (0, 1) by the other program alone, go along in every
// case.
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
    // Called again by hand, since the fixture does it only once per test and each case needs
    // untouched worlds and no strokes.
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
    // The one added is the edit at (3, 3). When both sides chose code 20 for (1, 2), that cell no
    // longer differs from the new world and does not count.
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
    // The stroke at (3, 3) was painted last, so it is the first undone.
    EXPECT_EQ(grid->Tiles[3][3], 5) << c.Name;
    if (c.Game >= 0) {
      EXPECT_TRUE(edits.Undo()) << c.Name;
    }
    // Undo leads to the other program's code where it left one: with 20 against 9 the cell goes
    // back to 9, not to the 5 it held when the stroke was made. With 20 on both sides it stays 20.
    EXPECT_EQ(grid->Tiles[1][2], c.AfterUndo) << c.Name;
    EXPECT_EQ(grid->Tiles[0][1], 7) << c.Name << ": an undo never brings the old world back";
    EXPECT_EQ(edits.Unsaved(), 0) << c.Name;
    // Redo returns false once no stroke is left, which ends the loop.
    while (edits.Redo()) {
    }
    EXPECT_EQ(grid->Tiles[1][2], c.Shown) << c.Name << ": redo gives the merged world again";
    EXPECT_EQ(grid->Tiles[3][3], 30) << c.Name;
  }
}

TEST_F(Rebase, AnEditSavedBeforeTheOtherProgramSavedIsItsWorldAfterwards) {
  ASSERT_TRUE(edits.Paint(2, 2, 20));
  // From here on the 20 is part of the saved world and no longer an edit of the game, so the 9
  // painted over it counts as the other program's change alone and no conflict is reported.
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
  // Refused as a whole: neither the new value at (0, 1) nor the wider grid is taken, and the
  // game's own edit stays unsaved.
  EXPECT_FALSE(RebaseEdits(edits, *grid, *fresh, both));
  EXPECT_EQ(grid->Tiles[0][1], 5);
  EXPECT_EQ(grid->Tiles[1][1], 20);
  EXPECT_EQ(edits.Unsaved(), 1);
}

// ---- The world an autosave was made on -----------------------------------------

TEST(AutosaveWorld, IsTheWorldItsNoteNamesAndNothingElse) {
  // An empty Note means the game writes the note itself, a null one means there is none, and other
  // text is put into the file as it stands.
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
      // The note linked to is a good one, for world 42, so the refusal can only come from the link
      // and not from the content.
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
    // Removal must succeed with no note there as well. For the linked note it is the link itself
    // that has to go, since Exists does not follow it.
    EXPECT_TRUE(RemoveAutosave(autosave)) << c.Name;
    EXPECT_FALSE(Exists(autosave) || Exists(WorldNoteOf(autosave))) << c.Name << ": both go";
  }
}

// ---- The lock -------------------------------------------------------------------

// The lock as a process of another user takes it (root may write any file):
// held, read-only, and why not, through a pipe.
struct TLockSeen {
  bool Held = false, ReadOnly = false, OtherGame = false;
  // A plain array, because the record travels through the pipe as raw bytes; a std::string would
  // send a pointer that means nothing in the other process.
  char Why[512] = {};
};

// Tries the lock in a forked child, under another user if the test runs as root and otherwise
// under the same one. The child sends what it saw and ends, so a lock it got is let go before this
// returns.
TLockSeen LockAsAnotherUser(const std::string& world) {
  int ends[2];
  TLockSeen seen;
  if (pipe(ends) != 0) return seen;
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    // The group goes first: once the user is changed, the process may no longer change its group.
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    TWorldLock lock = LockWorldFile(world);
    TLockSeen result;
    result.Held = lock.Held;
    result.ReadOnly = lock.ReadOnly;
    result.OtherGame = lock.OtherGame;
    // The last byte is never written and was zero from the start, so a reason too long for the
    // array is cut but still terminated.
    strncpy(result.Why, lock.Why.c_str(), sizeof result.Why - 1);
    // Leaves at once with _exit, so the child neither runs the remaining tests nor releases the
    // lock itself; the lock ends with the process.
    _exit(write(ends[1], &result, sizeof result) == sizeof result ? 0 : 1);
  }
  // The parent's writing end has to be closed before reading. Otherwise a child that ended without
  // an answer would leave the read waiting for ever instead of giving end of file.
  close(ends[1]);
  if (read(ends[0], &seen, sizeof seen) != sizeof seen) ADD_FAILURE() << "no answer from the locking process";
  close(ends[0]);
  int status = 0;
  // Waits for the child's end, so a caller that tries the lock next does not meet one still held.
  waitpid(child, &status, 0);
  return seen;
}

// Two links, one absolute and one relative, lead to the same world. Both must resolve to one path,
// since the lock file is named after that path and two names would give two locks.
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
  // The 8 is the length of "mine.txt"; cutting it off leaves the resolved folder with its slash.
  EXPECT_EQ(ResolvedWorldFile(dir.File("worlds/new.txt")), one.substr(0, one.size() - 8) + "new.txt")
      << "a file not there yet: its folder resolved";

  TWorldLock first = LockWorldFile(one);
  ASSERT_TRUE(first.Held) << first.Why;
  EXPECT_EQ(first.File, one + ".lock");
  EXPECT_EQ(std::stol(ReadFile(first.File)), long(getpid()));
  // Asked for by the process that already holds it. The second try must fail even so, which a lock
  // owned by the process, as fcntl's are, would not give.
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

// Covers what another user may find beside a world. A lock file it can only read still gives a
// lock, marked read-only; with no file to open, or a link in its place, the answer is no lock and
// a reason.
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
    // The other user has to pass through this folder to reach the world at all.
    chmod(dir.Path.c_str(), 0755);
    WriteFile(world, "5,5,\n");
    if (c.LockIsLink) {
      WriteFile(dir.File("elsewhere"), "keep");
      ASSERT_EQ(symlink(dir.File("elsewhere").c_str(), (world + ".lock").c_str()), 0);
    } else if (c.LockThere) {
      WriteFile(world + ".lock", "");
      // Set by chmod, so that the mode is exact and not narrowed by the umask.
      chmod((world + ".lock").c_str(), c.LockWritable ? 0666 : 0444);
    }
    // Only now, when the files are in place: under 0555 an ordinary user could no longer create
    // them. The mode is put back right after the attempt, so the folder can be emptied again.
    chmod(folder.c_str(), c.FolderMode);
    const TLockSeen seen = LockAsAnotherUser(world);
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(seen.Held, c.Held) << c.Name << ": " << seen.Why;
    EXPECT_EQ(seen.ReadOnly, c.ReadOnly) << c.Name;
    EXPECT_FALSE(seen.OtherGame) << c.Name;
    // For the cases that hold the lock the expected part is empty, and an empty text is found in
    // every reason.
    EXPECT_NE(std::string(seen.Why).find(c.Why), std::string::npos) << c.Name << ": " << seen.Why;
    if (c.LockIsLink) {
      EXPECT_EQ(ReadFile(dir.File("elsewhere")), "keep") << c.Name;
    }
    if (c.Held) {
      // The system dropped it with its process: the next game takes it.
      TWorldLock after = LockWorldFile(world);
      // Nobody released the child's lock by a call, so getting it here shows that no stale lock
      // outlives its process, though the lock file itself may remain.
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
  // The test plays the first game by holding flock through a descriptor opened for reading only.
  // The child opens the file anew, and its attempt meets this lock.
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
  // For each name the game writes beside the world, a link to an outside file is put there first.
  // The refusing write must leave that file as it was.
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
    // The note's name is made from the autosave's, so it is tried through the function that writes
    // notes; the other two go through the general writer, told to refuse links.
    const bool written = std::string(c.File).find(".world") != std::string::npos
                             ? NoteAutosaveWorld(dir.File("map.autosave.txt"), 1, error)
                             : WriteTextFile(dir.File(c.File), "5,5,\n", error, TLinks::Refuse);
    EXPECT_FALSE(written) << c.Name;
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << c.Name << ": " << error;
    EXPECT_EQ(ReadFile(dir.File("outside.txt")), "keep,\n") << c.Name;
    EXPECT_TRUE(IsLink(dir.File(c.File))) << c.Name << ": the link stays for its maker to see";
    // The same link without TLinks::Refuse is followed and the outside file changes. This shows
    // that the earlier refusal came from the argument and not from a link that could not be
    // written.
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
  // One fixed time for both calls below, so that the name taken beforehand is the very one
  // KeepAside would try first.
  const time_t when = 1700000000;
  for (const Case& c : cases) {
    TempDir dir;
    const std::string file = dir.File("map.autosave.txt");
    WriteFile(file, "edits,\n");
    std::string error;
    ASSERT_TRUE(NoteAutosaveWorld(file, 7, error));
    // The first free name is taken already: it is kept, the next one used.
    const std::string first = FreeNameBeside(file, "kept", when);
    ASSERT_FALSE(first.empty());
    WriteFile(first, "older,\n");
    // Switched on only after the files are set up, so that just the one call to KeepAside meets
    // the poorer file system.
    RenameRefusesFlags = !c.NoReplaceRename;
    LinksRefused = !c.HardLinks;
    std::string how;
    const std::string kept = KeepAside(file, when, how);
    // Cleared before any check, so the next case can write its files normally.
    RenameRefusesFlags = LinksRefused = false;
    EXPECT_EQ(ReadFile(first), "older,\n") << c.Name;
    if (c.Kept) {
      // The number goes before the ending: four characters, ".txt", are cut off and "-2.txt" is
      // put on, so "a.txt" becomes "a-2.txt".
      EXPECT_EQ(kept, first.substr(0, first.size() - 4) + "-2.txt") << c.Name;
      EXPECT_EQ(ReadFile(kept), "edits,\n") << c.Name;
      EXPECT_FALSE(Exists(file)) << c.Name;
      EXPECT_FALSE(Exists(WorldNoteOf(file))) << c.Name << ": a kept autosave names no world";
    } else {
      EXPECT_EQ(kept, "") << c.Name;
      // With neither way left the file stays under its own name, the result is empty and the
      // reason is in the last argument.
      EXPECT_NE(how.find("cannot be renamed"), std::string::npos) << c.Name << ": " << how;
      EXPECT_EQ(ReadFile(file), "edits,\n") << c.Name;
      EXPECT_FALSE(Exists(first.substr(0, first.size() - 4) + "-2.txt")) << c.Name;
    }
  }
}

}  // namespace
