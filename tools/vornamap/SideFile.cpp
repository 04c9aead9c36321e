/*
 * Writes vornamap's extra outputs through WriteFileWhole and opens its inputs through
 * OpenRegularToRead, turning a refusal into text the caller can print. The text writer and the
 * stream opener are thin layers over the other two functions.
 */
#include "tools/vornamap/SideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/RegularFile.h"
#include "world/file/SafeWrite.h"

bool WriteSideFile(const std::string& fileName, const std::function<bool(FILE*)>& write, std::string& error) {
  struct stat st;
  // lstat looks at the name itself, so a link that points to a folder passes this test and is
  // replaced as a link.
  if (lstat(fileName.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = fileName + " is a folder: not replaced by the file vornamap writes there";
    return false;
  }
  return WriteFileWhole(fileName, write, error, TLinks::Replace);
}

bool WriteSideText(const std::string& fileName, const std::string& text, std::string& error) {
  return WriteSideFile(
      fileName, [&](FILE* file) { return fwrite(text.data(), 1, text.size(), file) == text.size(); }, error);
}

int OpenInput(const std::string& fileName, std::string& reason) {
  const TRegularFile file = OpenRegularToRead(fileName);
  if (file.Fd >= 0) return file.Fd;
  // ReadMapOrSay compares the reason with this exact text.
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
    // errno is read before close, which may change it.
    reason = std::string("cannot read: ") + strerror(errno);
    close(fd);
  }
  return file;
}
