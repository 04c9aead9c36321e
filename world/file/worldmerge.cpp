/*
 * Merges a world being saved with the one on disk, cell by cell against their common base, and
 * writes kept copies beside the world. A copy is written and flushed under a temporary name before
 * MoveToKeptName gives it its own, so a failed write leaves no half copy under a kept name.
 */
#include "world/file/WorldMerge.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "world/file/SafeWrite.h"

namespace {

// The kept copy is read by those who may read the world.
mode_t KeptMode(const std::string& beside) {
  struct stat st;
  // The owner can read and write the copy whatever the world's mode: 0444 becomes 0644.
  if (stat(beside.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return (st.st_mode & 0666) | S_IRUSR | S_IWUSR;
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteTemporary(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    // write may take fewer bytes than asked, so the loop goes on from done.
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return fsync(fd) == 0;
}

}  // namespace

uint8_t MergedCode(uint8_t base, uint8_t onDisk, uint8_t saving, bool& conflict) {
  // Base 1, disk 2 and saving 3 conflict, and 3 wins. With saving 1 the disk's 2 is taken; with 3
  // on both sides there is no conflict.
  conflict = saving != base && onDisk != base && onDisk != saving;
  return saving != base ? saving : onDisk;
}

bool MergeWorlds(const std::vector<uint8_t>& base, const std::vector<uint8_t>& onDisk, std::vector<uint8_t>& saving,
                 std::vector<TMergeConflict>& conflicts) {
  // Worlds of different sizes are refused before a cell of saving is overwritten.
  if (base.size() != onDisk.size() || base.size() != saving.size()) return false;
  for (size_t i = 0; i < base.size(); ++i) {
    bool conflict = false;
    const uint8_t merged = MergedCode(base[i], onDisk[i], saving[i], conflict);
    if (conflict) conflicts.push_back({i, base[i], onDisk[i], saving[i]});
    saving[i] = merged;
  }
  return true;
}

std::string WriteKeptWorld(const std::string& beside, const std::string& label, const std::string& text,
                           time_t when, std::string& error) {
  std::string temp;
  const int fd = MakeTemporary(beside, temp);
  if (fd < 0) {
    error = "cannot create a file beside " + beside + ": " + strerror(errno);
    return "";
  }
  fchmod(fd, KeptMode(beside));
  const bool written = WriteTemporary(fd, text);
  // close may change errno, so the write's own error is kept for the message.
  const int writeError = errno;
  if (close(fd) != 0 || !written) {
    error = "cannot write a file beside " + beside + ": " + strerror(written ? errno : writeError);
    unlink(temp.c_str());
    return "";
  }
  const std::string name = MoveToKeptName(temp, beside, label, when, error);
  if (!name.empty()) return name;
  unlink(temp.c_str());
  return "";
}
