// Files opened from a folder anyone may have filled (a world folder passed
// on, the run folder): a named pipe with no writer, a device or a socket in
// a file's place never holds the program. The name is looked at first, then
// opened with O_NONBLOCK (and O_NOCTTY), and kept only when fstat finds a
// regular file; the descriptor then reads as any file does.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <string>

struct TRegularFile {
  int Fd = -1;       // the regular file, close-on-exec; -1 when it is not open
  int Error = 0;     // the failed open's errno: ENOENT when nothing is there, ELOOP for a link refused
  std::string Kind;  // when something other than a regular file stands there: "a named pipe", ...
  bool Missing() const;
  // Why the file is not open, to end a log line: "it is a named pipe, not a
  // regular file", "it is a symbolic link", or the system's words.
  std::string Why() const;
};

// open(2) with O_NONBLOCK, O_NOCTTY and O_CLOEXEC added to flags; with
// O_NOFOLLOW a link in the name's own place is refused (Error ELOOP).
TRegularFile OpenRegularFile(const std::string& name, int flags, mode_t mode = 0);
// Read-only; refuseLinks where the program owns the name.
TRegularFile OpenRegularToRead(const std::string& name, bool refuseLinks = false);
// The same as a stdio stream; null with why set (see TRegularFile::Why)
// and errno that of the open, or EINVAL for a file of another kind.
FILE* OpenRegularStream(const std::string& name, std::string& why, bool refuseLinks = false);

// The same file with the same size and time of change: a writer leaves
// another size, time or file behind. withStatus also compares the time of
// the last change of the file's status (ctime), which a writer cannot set
// back.
bool SameFileStamp(const struct stat& a, const struct stat& b, bool withStatus);

// "a named pipe", "a folder", "a device", "a socket", "a symbolic link", or
// "a regular file".
std::string FileKindOf(mode_t mode);
// What stands in the name's own place (lstat) when it is neither a regular
// file nor a symbolic link; "" otherwise, also when nothing is there.
std::string IrregularKindAt(const std::string& name);
