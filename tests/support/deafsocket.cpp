// Listens on a Unix socket and never accepts, as a hung X server would; with
// "full" it first fills the listening queue, so a blocking connect to it
// waits. Says "listening" on standard output when set, then waits for a
// signal. Usage: deafsocket <path> [full]
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && strcmp(argv[2], "full") != 0)) {
    fprintf(stderr, "usage: deafsocket <path> [full]\n");
    return 2;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (strlen(argv[1]) >= sizeof address.sun_path) return 2;
  strcpy(address.sun_path, argv[1]);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 1) != 0) {
    perror("deafsocket");
    return 1;
  }
  std::vector<int> queued;
  if (argc == 3) {
    for (int fd; queued.size() < 64;) {
      fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
      if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        break;
      }
      queued.push_back(fd);
    }
    if (queued.size() == 64) {
      fprintf(stderr, "deafsocket: the queue does not fill\n");
      return 1;
    }
  }
  printf("listening\n");
  fflush(stdout);
  pause();
  return 0;
}
