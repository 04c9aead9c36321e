/*
 * Lets the game share its world file with other programs and other games. A lock file keeps a
 * second game off, read leases and the watch in Writes tell whether someone is writing, and
 * TWorldWatch tells when the file has changed and gone quiet. A note beside an autosave names the
 * world it was made on and the codes its edits replaced. TGameSaves and RebaseEdits compare the
 * game's saved and unsaved edits with a freshly read world.
 */
#include "world/file/WorldSharing.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "shell/RegularFile.h"
#include "world/file/SafeWrite.h"
#include "world/file/TileMap.h"
#include "world/file/WorldCells.h"
#include "world/file/WorldMerge.h"

namespace {

// A lease broken while held sends SIGIO, whose default ends the process;
// nothing here asks for SIGIO otherwise.
void IgnoreLeaseBreaks() {
  struct sigaction now;
  // The first call only asks for the present action, so a handler set elsewhere stays.
  if (sigaction(SIGIO, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) signal(SIGIO, SIG_IGN);
}

}  // namespace

bool IdentityOfFile(const std::string& fileName, uint64_t& identity) {
  std::string why;
  FILE* file = OpenRegularStream(fileName, why);
  if (!file) return false;
  // Past the bound no file is a world the game could have read: the hash of
  // its start already tells it apart.
  TIdentityHash hash;
  unsigned char buffer[65536];
  // The extra byte lets a file over the bound give the hash more than one that ends right at it.
  int64_t left = MaxMapFileBytes + 1;
  for (size_t n; left > 0 && (n = fread(buffer, 1, std::min<int64_t>(sizeof buffer, left), file)) > 0; left -= n)
    hash.Add(buffer, n);
  const bool read = !ferror(file);
  fclose(file);
  // The value is set after a read error too, so it counts only when the result is true.
  identity = hash.Value;
  return read;
}

std::string ResolvedWorldFile(const std::string& fileName) {
  char path[PATH_MAX];
  if (realpath(fileName.c_str(), path)) return path;
  // Not there (yet), or a link to nowhere: the end of its chain of links.
  const std::string target = WriteTarget(fileName);
  if (!realpath(FolderOf(target).c_str(), path)) return target;
  const std::string folder = path;
  // A folder of "/" is dropped here, or the path would begin with two slashes.
  return (folder == "/" ? "" : folder) + "/" + BaseOf(target);
}

TWorldLock LockWorldFile(const std::string& resolvedWorld) {
  TWorldLock lock;
  lock.File = resolvedWorld + ".lock";
  TRegularFile opened = OpenRegularFile(lock.File, O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
  // flock works on a read-only descriptor too, so a lock file this user may not write can still be
  // locked. A link (ELOOP) or a file of the wrong kind is not tried again.
  if (opened.Fd < 0 && opened.Kind.empty() && opened.Error != ELOOP) {
    opened = OpenRegularFile(lock.File, O_RDONLY | O_NOFOLLOW);
    lock.ReadOnly = opened.Fd >= 0;
  }
  lock.Fd = opened.Fd;
  if (lock.Fd < 0) {
    lock.Why = "the lock file " + lock.File + " cannot be opened: " + opened.Why();
    return lock;
  }
  // LOCK_NB answers at once instead of waiting. The lock goes with the open descriptor and not
  // with the file, so a lock file left by an ended game holds nobody off.
  if (flock(lock.Fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    char text[32] = {};
    // The holder wrote its process id at the start of the file. One byte of the zeroed text is
    // left unread, so it stays terminated for strtol.
    const ssize_t n = pread(lock.Fd, text, sizeof text - 1, 0);
    const long pid = n > 0 ? strtol(text, nullptr, 10) : 0;
    lock.OtherGame = error == EWOULDBLOCK;
    lock.Why = !lock.OtherGame ? "the lock file " + lock.File + " cannot be locked: " + strerror(error)
               : pid > 0       ? "another game (process " + std::to_string(pid) + ")"
                               : std::string("another game");
    close(lock.Fd);
    lock.Fd = -1;
    return lock;
  }
  lock.Held = true;
  const std::string pid = std::to_string(getpid()) + "\n";
  // The old number is cut off first: "99" and its newline written over "12345" would leave "45" on
  // a second line.
  if (!lock.ReadOnly && (ftruncate(lock.Fd, 0) != 0 || pwrite(lock.Fd, pid.data(), pid.size(), 0) < 0)) {
    // The lock holds without the number; the other game just cannot name us.
  }
  return lock;
}

void ReleaseWorldLock(TWorldLock& lock) {
  // Closing the descriptor frees the lock. The file stays, since removing it could let two games
  // lock different files under one name.
  if (lock.Fd >= 0) close(lock.Fd);
  lock = TWorldLock();
}

std::string WorldNoteOf(const std::string& autosave) { return autosave + ".world"; }

bool NoteAutosaveWorld(const std::string& autosave, uint64_t identity, std::string& error,
                       const std::vector<TReplacedCode>& edits) {
  // The first line is the identity, and each further line is x, z and the code the edit replaced.
  // AutosaveWorld and AutosaveEdits read this form back.
  std::string text = IdentityText(identity) + "\n";
  for (const TReplacedCode& e : edits)
    text += std::to_string(e.X) + "," + std::to_string(e.Z) + "," + std::to_string(e.Before) + "\n";
  return WriteTextFile(WorldNoteOf(autosave), text, error, TLinks::Refuse);
}

namespace {

// The note's bytes, at most a full world's list of cells.
bool NoteText(const std::string& autosave, std::string& text) {
  const int fd = OpenRegularToRead(WorldNoteOf(autosave), true).Fd;
  if (fd < 0) return false;
  // 17 is the identity's 16 digits and a newline; 12 is the length of a line such as "255,255,255"
  // with its newline.
  const size_t most = 17 + size_t(MapSize) * MapSize * 12;
  char buffer[65536];
  ssize_t n = 0;
  while (text.size() <= most && (n = read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, size_t(n));
  }
  close(fd);
  // n is 0 only at the end of the file, so a read error and an overlong note both fail.
  return n == 0 && text.size() <= most;
}

}  // namespace

bool AutosaveWorld(const std::string& autosave, uint64_t& identity) {
  std::string text;
  if (!NoteText(autosave, text) || text.size() < 17 || text[16] != '\n') return false;
  char* end = nullptr;
  errno = 0;
  identity = strtoull(text.c_str(), &end, 16);
  // strtoull alone would also take a sign, leading blanks or "0x"; the first character that is no
  // hex digit must be the newline at 16.
  return end == text.c_str() + 16 && errno == 0 && text.find_first_not_of("0123456789abcdefABCDEF") == 16;
}

// A single bad line refuses the whole note, and edits may then hold the lines before it. A note
// with an identity alone gives false too.
bool AutosaveEdits(const std::string& autosave, std::vector<TReplacedCode>& edits) {
  std::string text;
  uint64_t identity = 0;
  if (!AutosaveWorld(autosave, identity) || !NoteText(autosave, text)) return false;
  edits.clear();
  for (size_t at = 17; at < text.size();) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    int x = -1, z = -1, code = -1, used = 0;
    const std::string line = text.substr(at, end - at);
    // %n tells how far sscanf read: in "1,2,3x" it used 5 of 6 characters, so the line is refused.
    if (sscanf(line.c_str(), "%d,%d,%d%n", &x, &z, &code, &used) != 3 || size_t(used) != line.size() || x < 0 ||
        x >= MapSize || z < 0 || z >= MapSize || code < 0 || code > 255)
      return false;
    edits.push_back({x, z, uint8_t(code)});
    at = end + 1;
  }
  return !edits.empty();
}

bool RemoveAutosave(const std::string& autosave) {
  const bool removed = RemoveFile(autosave);
  // The note is removed even when the autosave could not be, and the result is true only if both
  // are gone.
  return RemoveFile(WorldNoteOf(autosave)) && removed;
}

std::string KeepAside(const std::string& file, time_t when, std::string& how) {
  const std::string to = MoveToKeptName(file, file, "kept", when, how);
  // The note goes only once the autosave has its new name, so a failed move leaves the two
  // together.
  if (!to.empty()) RemoveFile(WorldNoteOf(file));
  return to;
}

bool IsLink(const std::string& fileName) {
  struct stat st;
  return lstat(fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

namespace {

// The one file whose writes are watched, and whether one is open: a
// modification opens it, its writer's close or a file renamed onto the
// name (a new file, no writer's) ends it.
struct TWriteWatch {
  int Fd = -1;
  std::string File, Name;
  bool Open = false;
} Writes;

void DrainWrites() {
  alignas(inotify_event) char buffer[8192];
  // The descriptor does not block: with no more events waiting, read fails and the loop ends.
  for (ssize_t n; (n = read(Writes.Fd, buffer, sizeof buffer)) > 0;)
    for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
      const inotify_event* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // The watch is on the folder, so events for its other files come too and are passed over.
      if (e->len > 0 && Writes.Name == e->name) {
        if (e->mask & IN_MODIFY) Writes.Open = true;
        if (e->mask & (IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM)) Writes.Open = false;
      }
      // e->len counts the name with its padding, which leads to the next event.
      at += sizeof(inotify_event) + e->len;
    }
}

}  // namespace

void WatchWritesTo(const std::string& resolvedFile) {
  // The same file keeps its watch; a new one would forget a write already seen open.
  if (resolvedFile == Writes.File && Writes.Fd >= 0) return;
  if (Writes.Fd >= 0) close(Writes.Fd);
  Writes = TWriteWatch();
  Writes.File = resolvedFile;
  Writes.Name = BaseOf(resolvedFile);
  Writes.Fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  const uint32_t events = IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
  if (Writes.Fd >= 0 && inotify_add_watch(Writes.Fd, FolderOf(resolvedFile).c_str(), events) < 0) {
    close(Writes.Fd);
    Writes.Fd = -1;
  }
}

// False means that no open write was seen, not that there is none: it is also the answer when this
// file is not watched.
bool WriteSeenOpen(const std::string& file) {
  if (Writes.Fd < 0 || ResolvedWorldFile(file) != Writes.File) return false;
  DrainWrites();
  return Writes.Open;
}

TReadLease::TState TReadLease::Take(const std::string& file) {
  Release();
  Why.clear();
  IgnoreLeaseBreaks();
  // A file a writer holds with a lease of its own would make a blocking open wait.
  Fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (Fd < 0) {
    if (errno == ENOENT) return State = NoWriter;
    // A non-blocking open fails this way when another process holds a conflicting lease.
    if (errno == EWOULDBLOCK) return State = Writing;
    Why = file + " cannot be opened: " + strerror(errno);
    return State = NoLease;
  }
  // The system grants a read lease only while nobody has the file open for writing, and answers
  // EAGAIN otherwise. The lease is held until Release, so a writer that comes meanwhile has to
  // wait for it or for the system's time limit.
  if (fcntl(Fd, F_SETLEASE, F_RDLCK) == 0) return State = NoWriter;
  const int error = errno;
  close(Fd);
  Fd = -1;
  if (error == EAGAIN) return State = Writing;
  // A lease on another user's file needs a privilege, so the watch on writes answers instead where
  // it follows this very file.
  const bool watched = (error == EACCES || error == EPERM) && Writes.Fd >= 0 && ResolvedWorldFile(file) == Writes.File;
  if (watched && WriteSeenOpen(file)) return State = Writing;
  Why = "no lease on " + file + ": " + strerror(error);
  if (watched) Why += "; another user's file: a write begun since the world was opened is still seen";
  return State = NoLease;
}

void TReadLease::Release() {
  if (Fd < 0) return;
  fcntl(Fd, F_SETLEASE, F_UNLCK);
  close(Fd);
  Fd = -1;
}

// Call this before edits.MarkSaved(), while SavedCode still gives the codes from before the save.
// The cells gathered here are those SetBack looks for in a world read later.
void TGameSaves::Saved(const TTileEdits& edits, const TTileMap& grid) {
  if (grid.ColumnCount != Columns || grid.LineCount != Lines) Cells.clear();
  Columns = grid.ColumnCount;
  Lines = grid.LineCount;
  for (int32_t x = 0; x < MapSize; ++x)
    for (int32_t z = 0; z < MapSize; ++z) {
      const uint8_t replaced = edits.SavedCode(x, z), wrote = grid.Tiles[x][z];
      if (replaced == wrote) continue;
      const auto [cell, added] = Cells.insert({x * MapSize + z, {x, z, replaced, wrote}});
      // A cell saved twice: the code before the first save is the one an
      // outside save made without either would hold.
      if (!added) cell->second.Wrote = wrote;
      // A cell saved from 1 to 2 and later back to 1 is as it was before the game's saves, so it
      // is forgotten.
      if (cell->second.Replaced == cell->second.Wrote) Cells.erase(cell);
    }
}

// For a cell saved from 1 to 2, a fresh 2 keeps it on the list, a fresh 1 returns it as set back,
// and a fresh 3 just drops it. In a world of another size every cell is returned and the list ends
// empty.
std::vector<TSavedCell> TGameSaves::SetBack(const TTileMap& fresh) {
  std::vector<TSavedCell> back;
  const bool sameSize = fresh.ColumnCount == Columns && fresh.LineCount == Lines;
  for (auto cell = Cells.begin(); cell != Cells.end();) {
    const TSavedCell& c = cell->second;
    const uint8_t now = fresh.Tiles[c.X][c.Z];
    if (sameSize && now == c.Wrote) {
      ++cell;
      continue;
    }
    if (!sameSize || now == c.Replaced) back.push_back(c);
    cell = Cells.erase(cell);
  }
  return back;
}

bool RebaseEdits(TTileEdits& edits, TTileMap& grid, const TTileMap& fresh, std::vector<TBothSides>& bothSides) {
  if (fresh.ColumnCount != grid.ColumnCount || fresh.LineCount != grid.LineCount) return false;
  for (int32_t x = 0; x < MapSize; ++x)
    for (int32_t z = 0; z < MapSize; ++z) {
      const uint8_t now = grid.Tiles[x][z], theirs = fresh.Tiles[x][z];
      bool bothChanged = false;
      // Called only for bothChanged; the merged code is left to Rebase. This loop must run first,
      // because Rebase overwrites both the grid and the saved codes it compares.
      MergedCode(edits.SavedCode(x, z), theirs, now, bothChanged);
      if (bothChanged) bothSides.push_back({x, z, now, theirs});
    }
  edits.Rebase(fresh);
  return true;
}

TWorldWatch::~TWorldWatch() {
  if (Fd >= 0) close(Fd);
}

void TWorldWatch::Follow(const std::string& resolvedFile, double nowMs) {
  // The same file keeps its watch and any change already due; just the stamp below is taken anew.
  if (resolvedFile != Watched) {
    if (Fd >= 0) close(Fd);
    Fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The folder is watched, not the file, because a save by rename puts a new file under the name
    // and a watch on the old one would miss it.
    Wd = Fd < 0 ? -1
                : inotify_add_watch(Fd, FolderOf(resolvedFile).c_str(),
                                    IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF);
    if (Fd >= 0 && Wd < 0) {
      close(Fd);
      Fd = -1;
    }
    Watched = resolvedFile;
    Name = BaseOf(resolvedFile);
    DueAt = -1;
    Lost.clear();
  }
  HaveSeen = stat(Watched.c_str(), &Seen) == 0;
  HaveCandidate = false;
  NextLook = nowMs + LookMs;
}

// The reason is handed out once; later calls give "" until a folder is lost again.
std::string TWorldWatch::FolderLost() {
  std::string lost;
  lost.swap(Lost);
  return lost;
}

// The folder's watch is gone with the folder: from now on the file's path
// is looked at, and what lies there now counts as a change.
void TWorldWatch::FallBackToLooking(const std::string& what) {
  close(Fd);
  Fd = Wd = -1;
  DueAt = -1;
  HaveSeen = HaveCandidate = false;
  Lost = "the folder " + FolderOf(Watched) + " " + what;
}

// Reads the waiting events; true when one is about the world's file.
bool TWorldWatch::Drain() {
  alignas(inotify_event) char buffer[8192];
  bool ours = false;
  const char* gone = nullptr;
  for (ssize_t n; (n = read(Fd, buffer, sizeof buffer)) > 0;)
    for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
      const inotify_event* e = reinterpret_cast<const inotify_event*>(buffer + at);
      if (e->len > 0 && Name == e->name) ours = true;
      // The queue ran over and events were dropped; one of them may have been the world's.
      if (e->mask & IN_Q_OVERFLOW) ours = true;
      // The system sends IN_IGNORED after a deletion as well, so that weaker reason is taken only
      // when no other is known.
      if (e->mask & IN_DELETE_SELF) gone = "was deleted";
      else if (e->mask & IN_MOVE_SELF) gone = "was moved or renamed";
      else if ((e->mask & IN_IGNORED) && !gone) gone = "is no longer watched by the system";
      at += sizeof(inotify_event) + e->len;
    }
  if (gone) FallBackToLooking(gone);
  return ours;
}

// A new stamp must be met at two looks in a row, LookMs or more apart, before it counts as a
// change. A file still growing shows another stamp each time and only replaces the candidate.
bool TWorldWatch::PolledChange(double nowMs) {
  if (nowMs < NextLook) return false;
  NextLook = nowMs + LookMs;
  struct stat now;
  if (stat(Watched.c_str(), &now) != 0) return false;
  if (HaveSeen && SameFileStamp(now, Seen, false)) {
    HaveCandidate = false;
    return false;
  }
  if (HaveCandidate && SameFileStamp(now, Candidate, false)) {
    Seen = now;
    HaveSeen = true;
    HaveCandidate = false;
    return true;
  }
  Candidate = now;
  HaveCandidate = true;
  return false;
}

bool TWorldWatch::ChangeReady(double nowMs) {
  if (Watched.empty()) return false;
  if (Fd < 0) return PolledChange(nowMs);
  const bool ours = Drain();
  // Drain may just have lost the folder and closed Fd, so the file is looked at in this same call.
  if (Fd < 0) return PolledChange(nowMs);
  // Each new event puts the time off again, so a change is told only after QuietMs without one.
  if (ours) DueAt = nowMs + QuietMs;
  if (DueAt < 0 || nowMs < DueAt) return false;
  DueAt = -1;
  return true;
}

// Makes a change come up again without a new event: after QuietMs with a watch, or by forgetting
// the seen stamp, so that the file now there counts as new.
void TWorldWatch::LookAgain(double nowMs) {
  if (Fd >= 0)
    DueAt = nowMs + QuietMs;
  else
    HaveSeen = false;
}
