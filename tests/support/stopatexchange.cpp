// Preloaded into the game or vornamap, stops the program at the first
// exchange of two files it makes (the step that puts a saved world in
// place), so that a test can land another program's save, start another
// program or kill this one at that very moment. VORNA_STOP_MARKS names a
// folder; VORNA_STOP_AT holds "before", "after" or both: at each, the
// program writes its process number into a file of that name in the folder,
// then stops itself (SIGSTOP) until the test sends SIGCONT. Without
// VORNA_STOP_MARKS the exchange runs as it is.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<bool> Stopped{false};

// Writes the mark whole (renamed into place), then stops.
void StopAt(const char* when) {
  const char* folder = getenv("VORNA_STOP_MARKS");
  const char* at = getenv("VORNA_STOP_AT");
  if (!folder || !at || !strstr(at, when)) return;
  const std::string mark = std::string(folder) + "/" + when, temp = mark + ".new";
  FILE* file = fopen(temp.c_str(), "w");
  if (!file) return;
  fprintf(file, "%ld\n", long(getpid()));
  fclose(file);
  rename(temp.c_str(), mark.c_str());
  raise(SIGSTOP);
}

}  // namespace

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags) {
  using TRenameat2 = int (*)(int, const char*, int, const char*, unsigned int);
  static const auto real = reinterpret_cast<TRenameat2>(dlsym(RTLD_NEXT, "renameat2"));
  const bool first = flags == RENAME_EXCHANGE && !Stopped.exchange(true);
  if (first) StopAt("before");
  const int result = real(olddirfd, oldpath, newdirfd, newpath, flags);
  const int error = errno;
  if (first) StopAt("after");
  errno = error;
  return result;
}
