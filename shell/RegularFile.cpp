/*
 * Opens files so that only a regular one is handed back, and reports why when it is not.
 * OpenRegularFile checks the name before opening and the descriptor after it; the read-only and
 * stream versions build on its result. That result holds an open descriptor, an errno or the kind
 * of thing found, and Why and Missing read the last two.
 */
#include "shell/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool TRegularFile::Missing() const { return Fd < 0 && Kind.empty() && Error == ENOENT; }

std::string TRegularFile::Why() const {
  if (!Kind.empty()) return "it is " + Kind + ", not a regular file";
  if (Error == ELOOP) return "it is a symbolic link";
  return strerror(Error);
}

bool SameFileStamp(const struct stat& a, const struct stat& b, bool withStatus) {
  const bool same = a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
                    a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
  return same && (!withStatus || (a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec));
}

std::string FileKindOf(mode_t mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "no file";
}

std::string IrregularKindAt(const std::string& name) {
  struct stat st;
  if (lstat(name.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return "";
  return FileKindOf(st.st_mode);
}

TRegularFile OpenRegularFile(const std::string& name, int flags, mode_t mode) {
  TRegularFile file;
  struct stat st;
  // A device is not even opened: opening some does something.
  const bool there = ((flags & O_NOFOLLOW) ? lstat(name.c_str(), &st) : stat(name.c_str(), &st)) == 0;
  // Only lstat can report a link here; it is let through so that open refuses it with ELOOP. A
  // missing name also goes on to open, which may create it if flags say so.
  if (there && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    file.Kind = FileKindOf(st.st_mode);
    return file;
  }
  // Swapped for a pipe since the look: O_NONBLOCK still returns at once.
  const int fd = open(name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    file.Error = errno;
    return file;
  }
  // fstat asks about the descriptor itself, so a name swapped after the first look cannot mislead
  // it.
  if (fstat(fd, &st) != 0) {
    file.Error = errno;
    close(fd);
    return file;
  }
  if (!S_ISREG(st.st_mode)) {
    file.Kind = FileKindOf(st.st_mode);
    close(fd);
    return file;
  }
  // O_NONBLOCK was only for the open; clearing it gives the caller ordinary blocking reads.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.Fd = fd;
  return file;
}

TRegularFile OpenRegularToRead(const std::string& name, bool refuseLinks) {
  return OpenRegularFile(name, O_RDONLY | (refuseLinks ? O_NOFOLLOW : 0));
}

FILE* OpenRegularStream(const std::string& name, std::string& why, bool refuseLinks) {
  const TRegularFile file = OpenRegularToRead(name, refuseLinks);
  FILE* stream = file.Fd >= 0 ? fdopen(file.Fd, "rb") : nullptr;
  // The stream now owns the descriptor, and fclose closes it.
  if (stream) return stream;
  // Saved before close and the string work below, either of which may change errno.
  const int error = file.Fd >= 0 ? errno : file.Kind.empty() ? file.Error : EINVAL;
  if (file.Fd >= 0) close(file.Fd);
  why = file.Fd >= 0 ? strerror(error) : file.Why();
  errno = error;
  return nullptr;
}
