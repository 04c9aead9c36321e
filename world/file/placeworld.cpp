#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "world/file/PlaceWorld.h"
#include "world/file/SafeWrite.h"
#include "world/file/WorldSharing.h"

namespace {

// Another program's world found at the temporary name: moved to a free name
// beside the world rather than removed with the temporary file.
void KeepFoundAt(const std::string& temp, const std::string& target, TPlacing& placing) {
  std::string error;
  const std::string kept = MoveToKeptName(temp, target, "outside", time(nullptr), error);
  if (!kept.empty()) placing.KeptAs = kept;
  else placing.LeftAs = temp;
}

// The file swapped out was not the world the save was merged with: the two
// change places again, so the other program's save is the world once more.
bool PutBack(const std::string& temp, const std::string& target, ino_t ours, TPlacing& placing) {
  struct stat st;
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
    KeepFoundAt(temp, target, placing);
    return true;  // the new world stays in place
  }
  FlushFolderOf(target);
  if (lstat(temp.c_str(), &st) == 0 && st.st_ino != ours) KeepFoundAt(temp, target, placing);
  return false;
}

}  // namespace

bool PlaceWorldUnlessMoved(const std::string& temp, const std::string& target, const TLookAtWorld& look,
                           TPlacing& placing) {
  struct stat st;
  if ((placing.OnDisk = look(target)) != TOnDisk::AsShown || lstat(temp.c_str(), &st) != 0) return false;
  // Only a file is exchanged: whatever else stands there meets the rename.
  struct stat there;
  if (lstat(target.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) return rename(temp.c_str(), target.c_str()) == 0;
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno == ENOENT && renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
      return true;
    if (errno == EEXIST) placing.OnDisk = TOnDisk::Moved;  // a world came where there was none
    if (errno != EINVAL && errno != ENOSYS) return false;
    return rename(temp.c_str(), target.c_str()) == 0;
  }
  if ((placing.OnDisk = look(temp)) == TOnDisk::AsShown) {
    unlink(temp.c_str());
    return true;
  }
  return PutBack(temp, target, st.st_ino, placing);
}
