#include "tools/vornamap/SideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/RegularFile.h"
#include "world/file/SafeWrite.h"

namespace {

mode_t NewFileMode() {
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool WriteSideFile(const std::string& fileName, const std::function<bool(FILE*)>& write, std::string& error) {
  struct stat st;
  if (lstat(fileName.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = fileName + " is a folder: not replaced by the file vornamap writes there";
    return false;
  }
  std::string temp = FolderOf(fileName) + "/." + BaseOf(fileName) + ".tmp-XXXXXX";
  const int fd = mkstemp(&temp[0]);
  if (fd < 0) {
    error = fileName + ": cannot create a file beside it: " + strerror(errno);
    return false;
  }
  fchmod(fd, NewFileMode());
  FILE* file = fdopen(fd, "wb");
  bool done = file && write(file) && fflush(file) == 0 && fsync(fd) == 0;
  if (file) done = fclose(file) == 0 && done;
  else close(fd);
  // rename replaces the name itself: a link there goes, its target stays.
  if (done && rename(temp.c_str(), fileName.c_str()) == 0) {
    FlushFolderOf(fileName);
    return true;
  }
  if (error.empty()) error = fileName + ": cannot write: " + strerror(errno);
  unlink(temp.c_str());
  return false;
}

bool WriteSideText(const std::string& fileName, const std::string& text, std::string& error) {
  return WriteSideFile(
      fileName, [&](FILE* file) { return fwrite(text.data(), 1, text.size(), file) == text.size(); }, error);
}

int OpenInput(const std::string& fileName, std::string& reason) {
  const TRegularFile file = OpenRegularToRead(fileName);
  if (file.Fd >= 0) return file.Fd;
  if (file.Missing()) reason = NoSuchFile;
  else if (!file.Kind.empty()) reason = file.Kind + ", not a regular file: not read";
  else reason = std::string("cannot open: ") + strerror(file.Error);
  return -1;
}

FILE* OpenInputFile(const std::string& fileName, std::string& reason) {
  const int fd = OpenInput(fileName, reason);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "rb");
  if (!file) {
    reason = std::string("cannot read: ") + strerror(errno);
    close(fd);
  }
  return file;
}
