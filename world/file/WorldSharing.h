// The world's file as the game shares it with other programs (Tiled,
// vornamap, an editor, a second game): the file a name resolves to, the one
// lock per world file, the world an autosave was made on, files set aside
// without writing over anything, and a watch that says when another
// program has finished writing the world. Needs no GL.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "world/file/TileEdits.h"

// The identity of the file's bytes as the map reader takes it, of no more
// than one byte past MaxMapFileBytes; false when the file cannot be read.
bool IdentityOfFile(const std::string& fileName, uint64_t& identity);

// The file a name stands for, from the root, with every link on the way
// resolved; for a file not there yet, its folder resolved and its own name.
std::string ResolvedWorldFile(const std::string& fileName);

// One lock per world file: <resolved world>.lock, held with flock for as
// long as the process runs. A lock file the game may not write is locked
// through a read-only descriptor (it then cannot hold the holder's process
// number). A lock file that is a link is refused.
struct TWorldLock {
  int Fd = -1;
  bool Held = false;
  bool ReadOnly = false;   // held through a read-only descriptor
  bool OtherGame = false;  // another process holds it
  std::string File;        // the lock file
  std::string Why;         // when not held: who holds it, or why none is possible
};
TWorldLock LockWorldFile(const std::string& resolvedWorld);
void ReleaseWorldLock(TWorldLock& lock);

// An autosave names the world it was made on in a file beside it,
// <autosave>.world. The autosave is written first and its world after, so
// a stopped game leaves either the pair or an autosave of no known world,
// never one that names a world it was not made on.
// After the world's identity the note lists each cell the edits changed
// with the code it held in that world, "X,Z,CODE" a line, so that the
// edits can be put on top of whatever the world holds by the restore.
struct TReplacedCode {
  int32_t X, Z;
  uint8_t Before;
};
std::string WorldNoteOf(const std::string& autosave);
bool NoteAutosaveWorld(const std::string& autosave, uint64_t identity, std::string& error,
                       const std::vector<TReplacedCode>& edits = {});
// False when the autosave names no world (no note, or one unreadable).
bool AutosaveWorld(const std::string& autosave, uint64_t& identity);
// The cells the note lists; false when it lists none (an older game's
// note) or a line is not one the game writes.
bool AutosaveEdits(const std::string& autosave, std::vector<TReplacedCode>& edits);
// Removes the autosave, then its note.
bool RemoveAutosave(const std::string& autosave);

// Moves file to a free name beside it made from when (<stem>-kept-<date>-
// <time>[-n].txt) without ever replacing a file: renameat2 with
// RENAME_NOREPLACE, or where the file system has no such rename, a hard
// link then the removal of the old name. Returns the new name, "" when the
// file stays where it is (how says why).
std::string KeepAside(const std::string& file, time_t when, std::string& how);

// A link in a name's own place (lstat): files the game writes beside the
// world are never written through one.
bool IsLink(const std::string& fileName);

// Writes in place seen from outside, for a program that may not take a
// lease on the world (another user's file, as in a folder two people share,
// where the file belongs to whoever saved last): from WatchWritesTo on, a
// write to the file's name that has not been closed yet counts as a writer
// at work. A writer that began before the watch stays unseen. One file per
// process: the world the game follows, the world from-tiled saves.
void WatchWritesTo(const std::string& resolvedFile);
// Whether a write to file, seen since the watch began, is still open.
bool WriteSeenOpen(const std::string& file);

// Whether another program holds a file open to write, asked with a read
// lease, which the system refuses while any writer holds the file. While
// the lease is held a program opening the file to write waits for it, so a
// file read under it is read whole; the game holds it only that long.
// Where the system gives no lease because the file is another user's, the
// writes seen since WatchWritesTo tell instead.
class TReadLease {
public:
  enum TState { NoWriter, Writing, NoLease };
  TReadLease() = default;
  explicit TReadLease(const std::string& file) { Take(file); }
  TReadLease(const TReadLease&) = delete;
  TReadLease& operator=(const TReadLease&) = delete;
  ~TReadLease() { Release(); }
  // NoWriter also for a file not there; NoLease when the system gives none
  // here (not the file's owner, a file system without leases): Why says why.
  TState Take(const std::string& file);
  void Release();
  TState State = NoWriter;
  std::string Why;

private:
  int Fd = -1;
};

// The cells this game's saves changed, each with the code the save replaced
// and the one it wrote: an outside save that sets them back was made
// without them.
struct TSavedCell {
  int32_t X, Z;
  uint8_t Replaced, Wrote;
};
class TGameSaves {
public:
  // A save of grid over the file the edits were made on, before MarkSaved.
  void Saved(const TTileEdits& edits, const TTileMap& grid);
  // Another program's world: the cells it sets back to the code the game's
  // save replaced. Those, and the ones it gives a third code, are forgotten.
  std::vector<TSavedCell> SetBack(const TTileMap& fresh);
  void Forget() { Cells.clear(); }
  size_t Count() const { return Cells.size(); }

private:
  std::map<int32_t, TSavedCell> Cells;  // by x * MapSize + z
  int32_t Columns = -1, Lines = -1;     // the saved grid's size
};

// A cell both the game and another program changed: the game's code stands,
// the other's is kept in a file.
struct TBothSides {
  int32_t X, Z;
  uint8_t Game, Outside;
};
// Puts the world another program saved under the edits: every cell the
// edits did not change takes the new world's code, every edited cell keeps
// the edit, and the edits stay unsaved and undoable against the new world
// (an undo goes back to its code). Cells both sides changed to different
// codes are listed in bothSides. False, with nothing changed, when the new
// world has another size.
bool RebaseEdits(TTileEdits& edits, TTileMap& grid, const TTileMap& fresh, std::vector<TBothSides>& bothSides);

// Says when the world's file has changed and its writer is done with it.
// With inotify (the default): the file renamed onto the world's name, or a
// program that wrote it closing it, then 150 ms with no other such event. A
// writer stopped halfway still holds the file open, so its half is never
// read. Without inotify, or once the watched folder is deleted or renamed:
// the file's size, time or inode at its path changed and stayed so between
// two looks half a second apart.
class TWorldWatch {
public:
  TWorldWatch() = default;
  TWorldWatch(const TWorldWatch&) = delete;
  TWorldWatch& operator=(const TWorldWatch&) = delete;
  ~TWorldWatch();
  // Watches resolvedFile from now on; its state now counts as seen, and
  // events already waiting still count.
  void Follow(const std::string& resolvedFile, double nowMs);
  // True once, when a finished change waits to be read.
  bool ChangeReady(double nowMs);
  // The file was busy when it was read: look again after the quiet spell.
  void LookAgain(double nowMs);
  bool UsesInotify() const { return Fd >= 0; }
  // Once, when the watched folder went away: what happened to it.
  std::string FolderLost();
  const std::string& File() const { return Watched; }

  static const int QuietMs = 150;
  static const int LookMs = 500;

private:
  int Fd = -1, Wd = -1;
  std::string Watched, Name;
  double DueAt = -1;
  double NextLook = 0;
  struct stat Seen {}, Candidate {};
  bool HaveSeen = false, HaveCandidate = false;
  std::string Lost;
  bool Drain();
  void FallBackToLooking(const std::string& what);
  bool PolledChange(double nowMs);
};
