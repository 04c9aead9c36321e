/*
 * Reads a regular file of bounded size into a string and, on failure, gives the reason in words.
 * The string why carries the state: the first step that fails fills it, which skips or ends the
 * read loop and makes the result false.
 */
#include "world/file/ReadWhole.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

const char* const NotRegularFile = "it is not a regular file";

namespace {

std::string SizeText(size_t bytes) {
  return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

}  // namespace

bool ReadWhole(const std::string& file, size_t maxBytes, std::string& bytes, bool& missing, std::string& why) {
  // O_NONBLOCK keeps the open from waiting on a pipe without a writer; fstat then turns it away.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  missing = fd < 0 && errno == ENOENT;
  why.clear();
  struct stat st;
  if (fd < 0) why = strerror(errno);
  else if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) why = NotRegularFile;
  else if (size_t(st.st_size) > maxBytes) why = "it is larger than " + SizeText(maxBytes);
  bytes.clear();
  char buffer[65536];
  for (ssize_t n; why.empty() && (n = read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) why = strerror(errno);
    else if (bytes.append(buffer, size_t(n)).size() > maxBytes) why = "it grew past its size";
  }
  if (fd >= 0) close(fd);
  return why.empty();
}
