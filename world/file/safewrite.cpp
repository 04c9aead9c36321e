/*
 * Replaces files as a whole: the new bytes go to a temporary file beside the target, are flushed,
 * and then take the target's name by a rename or by the caller's place function. The temporary's
 * name carries its writer's process id and start time, by which CleanLeftTemporaries tells the
 * files of ended writers from those still being written. Moves to kept names do not replace a file
 * but count up to a free name. The folder is flushed after such changes; a failure there goes to
 * FlushReport and does not undo them.
 */
#include "world/file/SafeWrite.h"

#include <dirent.h>
#include <stdio.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>


namespace {

const char* const TempMark = ".tmp-";

void FlushFailureToStandardError(const std::string& line) { fprintf(stderr, "%s\n", line.c_str()); }
TFlushReport FlushReport = FlushFailureToStandardError;

mode_t NewFileMode() {
  // The mask can be read only by setting it, so the second call puts it back. A mask of 022 gives
  // 0644.
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

// The existing target's mode and owner go to the new file; a new target
// gets the mode any program would give it.
void TakeOverAttributes(int fd, const std::string& target) {
  struct stat st;
  if (lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    // mkstemp makes the file with mode 0600, so without this a new target would stay closed to
    // other users.
    fchmod(fd, NewFileMode());
    return;
  }
  // The owner comes before the mode, because a change of owner may clear the set-user-ID and
  // set-group-ID bits that the last fchmod puts back.
  if (fchown(fd, st.st_uid, st.st_gid) != 0) {
    // Not the owner's process: the file becomes this user's, mode kept.
  }
  fchmod(fd, st.st_mode & 07777);
}

// When process pid started, as the system counts it since boot; "" when
// no such process runs.
std::string ProcessStart(const std::string& pid) {
  FILE* file = fopen(("/proc/" + pid + "/stat").c_str(), "re");
  if (!file) return "";
  char line[1024];
  const bool read = fgets(line, sizeof line, file) != nullptr;
  fclose(file);
  // The command name in field 2 may itself hold spaces and parentheses, so counting starts at the
  // last ')'. Twenty steps from space to space then end just before field 22, the start time.
  const char* p = read ? strrchr(line, ')') : nullptr;
  for (int field = 2; p && field < 22; ++field) p = strchr(p + 1, ' ');
  if (!p) return "";
  return std::string(p + 1, strcspn(p + 1, " \n"));
}

// Process 123 started at 4567 gives "123-4567-". The start time is needed because the system uses
// process ids again.
std::string OwnMark() {
  const std::string pid = std::to_string(getpid());
  return pid + "-" + ProcessStart(pid) + "-";
}

// A temporary file's writer from its name's part after ".tmp-":
// PID-START-XXXXXX; false for any other name.
bool WriterOf(const std::string& mark, std::string& pid, std::string& start) {
  // In "123-4567-abcdef" the dashes are at 3 and 8, and the size 15 is 8 + 7: the second dash and
  // the six characters mkstemp filled in.
  const size_t first = mark.find('-'), second = mark.find('-', first + 1);
  if (first == std::string::npos || second == std::string::npos || mark.size() != second + 7) return false;
  pid = mark.substr(0, first), start = mark.substr(first + 1, second - first - 1);
  return !pid.empty() && !start.empty() && pid.find_first_not_of("0123456789") == std::string::npos &&
         start.find_first_not_of("0123456789") == std::string::npos;
}

// The bytes of a regular file of at most MaxLeftBytes, read without
// waiting on it; false otherwise.
const off_t MaxLeftBytes = 64 << 20;
bool BytesOf(const std::string& file, std::string& bytes) {
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  struct stat st;
  bool whole = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxLeftBytes;
  char buffer[65536];
  for (ssize_t n; whole && (n = read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    // The size is tested again because the file may have grown since fstat. A read error ends the
    // loop here too.
    whole = n > 0 && off_t(bytes.size()) + n <= MaxLeftBytes;
    if (whole) bytes.append(buffer, size_t(n));
  }
  if (fd >= 0) close(fd);
  return whole;
}

}  // namespace

int MakeTemporary(const std::string& target, std::string& temp) {
  // The same folder keeps the later rename within one file system. mkstemp writes the real name
  // over the X's, so temp then names the file made.
  temp = target + TempMark + OwnMark() + "XXXXXX";
  return mkstemp(&temp[0]);
}

std::string FolderOf(const std::string& fileName) {
  const size_t slash = fileName.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : fileName.substr(0, slash);
}

std::string BaseOf(const std::string& fileName) {
  const size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

std::string KeptStem(const std::string& file, const std::string& label, time_t when) {
  const size_t n = file.size();
  // "world.txt" becomes "world", while a file named just ".txt" keeps its whole name.
  const std::string stem = n > 4 && file.compare(n - 4, 4, ".txt") == 0 ? file.substr(0, n - 4) : file;
  return stem + "-" + label + "-" + TimeText(when, "%Y%m%d-%H%M%S");
}

std::string KeptName(const std::string& stem, int n) {
  // The first name has no number: stem.txt, then stem-2.txt, stem-3.txt.
  return stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".txt";
}

bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // This file system cannot rename without replacing: a second name, which
  // link never puts over a file, then the first one removed.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  if (unlink(from.c_str()) == 0) return true;
  // The first unlink's error is kept over the second one, which takes the new name back, since
  // callers read errno for the reason.
  const int error = errno;
  unlink(to.c_str());
  errno = error;
  return false;
}

std::string MoveToKeptName(const std::string& file, const std::string& beside, const std::string& label, time_t when,
                           std::string& error) {
  const std::string stem = KeptStem(beside, label, when);
  for (int n = 1; n <= MaxKeptNames; ++n) {
    const std::string name = KeptName(stem, n);
    if (MoveWithoutReplacing(file, name)) {
      FlushFolderOf(name);
      return name;
    }
    // A taken name leads to the next number; another error ends the search with its reason.
    if (errno != EEXIST) {
      error = "it cannot be renamed to " + name + " (" + strerror(errno) + ")";
      return "";
    }
  }
  error = "every name " + stem + "[-n].txt is taken";
  return "";
}

std::string TimeText(time_t when, const char* format) {
  char text[64];
  struct tm local;
  localtime_r(&when, &local);
  strftime(text, sizeof text, format, &local);
  return text;
}

std::string WriteTarget(const std::string& fileName) {
  std::string name = fileName;
  // The bound ends the walk when links form a ring.
  for (int depth = 0; depth < 40; ++depth) {
    char link[4096];
    const ssize_t n = readlink(name.c_str(), link, sizeof link - 1);
    // Not a link, or nothing there yet: this name is the one to write.
    if (n <= 0) return name;
    const std::string to(link, size_t(n));
    // A relative link counts from the folder it lies in: "maps/world.txt" leading to "b.txt" gives
    // "maps/b.txt".
    name = to[0] == '/' || name.find('/') == std::string::npos ? to : FolderOf(name) + "/" + to;
  }
  return name;
}

// A null report brings back the one to standard error, so FlushReport can be called without a
// test.
void ReportFlushFailuresTo(TFlushReport report) { FlushReport = report ? report : FlushFailureToStandardError; }

bool FlushFolderOf(const std::string& fileName) {
  const std::string folder = FolderOf(fileName);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  const bool flushed = fd >= 0 && fsync(fd) == 0;
  if (!flushed) FlushReport("Cannot flush the folder " + folder + " to the disk: " + strerror(errno));
  if (fd >= 0) close(fd);
  return flushed;
}

bool WriteFileWhole(const std::string& fileName, const std::function<bool(FILE*)>& write, std::string& error,
                    TLinks links, const TPlace& place) {
  struct stat st;
  if (links == TLinks::Refuse && lstat(fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    error = fileName + " is a symbolic link: not written through it";
    return false;
  }
  const std::string target = links == TLinks::Follow ? WriteTarget(fileName) : fileName;
  std::string temp;
  int fd = MakeTemporary(target, temp);
  if (fd < 0) {
    error = target + ": cannot create a file beside it: " + strerror(errno);
    return false;
  }
  // This comes before write, so that a callback that narrows the mode, as KeepWorldPrivacy does,
  // has the last word.
  TakeOverAttributes(fd, target);
  FILE* file = fdopen(fd, "wb");
  // fflush hands the stream's bytes to the system and fsync below takes them to the disk. Both
  // come before the rename, or a crash could leave the target's name on a file without its bytes.
  bool done = file && write(file) && fflush(file) == 0;
  if (done && fsync(fd) != 0) {
    error = target + ": cannot flush to the disk: " + strerror(errno);
    done = false;
  }
  // fclose stands first in the test so that it runs after a failed write too; it also closes fd.
  if (file) done = fclose(file) == 0 && done;
  else close(fd);
  if (done && (place ? place(temp, target) : rename(temp.c_str(), target.c_str()) == 0)) {
    FlushFolderOf(target);
    return true;
  }
  // A temporary file gone before it was put in place was removed by another
  // program (a cleaner, a second writer): nothing is lost, the write is not done.
  if (error.empty() && errno == ENOENT && done && lstat(temp.c_str(), &st) != 0)
    error = target + ": not written: another program removed " + temp +
            " while it was being written; nothing changed, save again";
  if (error.empty()) error = target + ": cannot write: " + strerror(errno);
  unlink(temp.c_str());
  return false;
}

bool WriteTextFile(const std::string& fileName, const std::string& text, std::string& error, TLinks links) {
  return WriteFileWhole(
      fileName, [&](FILE* file) { return fwrite(text.data(), 1, text.size(), file) == text.size(); }, error,
      links);
}

// A temporary that is empty or equal to the target holds nothing new and is removed. Others, also
// those BytesOf cannot read whole, are moved to a "left" name dated by their last change.
std::vector<TLeftTemporary> CleanLeftTemporaries(const std::string& fileName) {
  const std::string target = WriteTarget(fileName), folder = FolderOf(target);
  const std::string prefix = BaseOf(target) + TempMark;
  std::vector<TLeftTemporary> left;
  std::string world;
  const bool worldRead = BytesOf(target, world);
  DIR* dir = opendir(folder.c_str());
  while (dirent* e = dir ? readdir(dir) : nullptr) {
    const std::string name = e->d_name;
    std::string pid, start;
    if (name.compare(0, prefix.size(), prefix) != 0 || !WriterOf(name.substr(prefix.size()), pid, start)) continue;
    const std::string path = target.substr(0, target.size() - BaseOf(target).size()) + name;
    struct stat st;
    // No running process gives "", which WriterOf does not accept as a start, and a reused process
    // id gives another start time. Equal starts therefore mean that the writer still runs.
    if (ProcessStart(pid) == start || lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    TLeftTemporary found;
    found.File = path;
    std::string bytes;
    if (BytesOf(path, bytes) && (bytes.empty() || (worldRead && bytes == world)))
      found.Removed = unlink(path.c_str()) == 0;
    else
      found.KeptAs = MoveToKeptName(path, target, "left", st.st_mtime, found.Why);
    left.push_back(found);
  }
  if (dir) closedir(dir);
  if (!left.empty()) FlushFolderOf(target);
  return left;
}

bool RemoveFile(const std::string& fileName) {
  // A file that is not there counts as removed.
  if (unlink(fileName.c_str()) != 0) return errno == ENOENT;
  FlushFolderOf(fileName);
  return true;
}
