#include "tests/world/file/lockas.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "world/file/WorldSharing.h"

TLockSeen LockAs(uid_t user, const std::string& world) {
  int ends[2];
  TLockSeen seen;
  if (pipe(ends) != 0) return seen;
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    if (user != getuid() && (setgid(user) != 0 || setuid(user) != 0)) _exit(2);
    TWorldLock lock = LockWorldFile(world);
    TLockSeen result;
    result.Held = lock.Held;
    result.ReadOnly = lock.ReadOnly;
    result.OtherGame = lock.OtherGame;
    strncpy(result.Why, lock.Why.c_str(), sizeof result.Why - 1);
    _exit(write(ends[1], &result, sizeof result) == sizeof result ? 0 : 1);
  }
  close(ends[1]);
  if (read(ends[0], &seen, sizeof seen) != sizeof seen) ADD_FAILURE() << "no answer from the locking process";
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return seen;
}

TLockSeen LockAsAnotherUser(const std::string& world) { return LockAs(getuid() == 0 ? 65534 : getuid(), world); }
