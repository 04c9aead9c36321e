// The world's lock as another player takes it, in a process of its own that
// the lock leaves with: held, read-only, and why not, sent back through a pipe.
#pragma once
#include <sys/types.h>

#include <string>

struct TLockSeen {
  bool Held = false, ReadOnly = false, OtherGame = false;
  char Why[512] = {};
};

// As the given user (nobody: a player who may not write a lock file of
// root's); the test's own user takes it without changing.
TLockSeen LockAs(uid_t user, const std::string& world);
// As a player other than root: nobody when the tests run as root.
TLockSeen LockAsAnotherUser(const std::string& world);
