// Finding a display that can show the game before SDL opens one.
#include <errno.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "shell/ShellSteps.h"

namespace {

// The game draws with OpenGL, which only a windowing system's driver gives.
// Without a display the classic SDL 1.2 falls back to drawing characters in
// the terminal (caca, aalib), where a player who started the game from a
// menu would never see it.
bool DriverGivesOpenGL(const char* driver) {
  for (const char* windowing : {"x11", "wayland", "kmsdrm"})
    if (strcasecmp(driver, windowing) == 0) return true;
  return false;
}

// A desktop's X server may still be starting when its session starts the
// game: a local display is given up to five seconds to answer before SDL
// opens it, once, as after a failed start sdl12-compat never finds its video
// again. Every step of the wait is bounded, so no state of the server's
// socket holds the game longer.
const int DisplayWaitMs = 5000;
const int DisplayRetryMs = 250;

// The socket path of a local display (":N" or "unix:N", a screen after it);
// empty for one elsewhere.
std::string LocalDisplaySocket(const char* display) {
  if (!display) return "";
  if (strncmp(display, "unix:", 5) == 0) display += 4;
  if (display[0] != ':') return "";
  char* end = nullptr;
  const long number = strtol(display + 1, &end, 10);
  if (end == display + 1 || (*end != '\0' && *end != '.') || number < 0 || number > 65535) return "";
  return "/tmp/.X11-unix/X" + std::to_string(number);
}

long MillisecondsNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// A connection to the server's socket without waiting: on the file or, on
// Linux, on the abstract name. -1 when nothing takes it now (no socket yet,
// nobody listening, or a queue that is full).
int ConnectAtOnce(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const size_t at = abstract ? 1 : 0;
  if (at + path.size() >= sizeof address.sun_path) return -1;
  memcpy(address.sun_path + at, path.data(), path.size());
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + path.size() + (abstract ? 0 : 1));
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
  close(fd);
  return -1;
}

// Whether an X server answers on the connection before the deadline. It is
// asked for protocol version 0, which a live server turns down at once,
// before any question of authorisation; any answer will do.
bool ServerAnswers(int fd, long deadline) {
  const unsigned char request[12] = {'l'};
  if (send(fd, request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request)) return false;
  pollfd reply{fd, POLLIN, 0};
  for (long left; (left = deadline - MillisecondsNow()) > 0;) {
    const int ready = poll(&reply, 1, static_cast<int>(left));
    if (ready > 0) {
      unsigned char status = 0;
      return recv(fd, &status, 1, 0) == 1;
    }
    if (ready < 0 && errno != EINTR) return false;
  }
  return false;
}

bool AnswersBy(const std::string& path, long deadline) {
  for (bool abstract : {true, false}) {
    const int fd = ConnectAtOnce(path, abstract);
    if (fd < 0) continue;
    const bool answered = ServerAnswers(fd, deadline);
    close(fd);
    return answered;
  }
  return false;
}

}  // namespace

// A local display whose server has not answered when the time is up is not
// handed to SDL, whose own connect would wait on it for as long as it stays
// so: the game ends as where no display is set.
void AwaitLocalDisplay() {
  const std::string path = LocalDisplaySocket(getenv("DISPLAY"));
  if (path.empty()) return;
  const long deadline = MillisecondsNow() + DisplayWaitMs;
  while (!AnswersBy(path, deadline)) {
    const long left = deadline - MillisecondsNow();
    if (left <= 0) {
      Log.LogStatus(FormatMsg("The X server of display %s did not answer within five seconds", getenv("DISPLAY")),
                    "WinMain");
      unsetenv("DISPLAY");
      return;
    }
    usleep(static_cast<useconds_t>(std::min<long>(left, DisplayRetryMs)) * 1000);
  }
}

bool VideoDriverGivesOpenGL() {
  char driver[64] = "";
  if (!SDL_VideoDriverName(driver, sizeof driver)) strcpy(driver, "unnamed");
  if (DriverGivesOpenGL(driver)) return true;
  Log.LogError(FormatMsg("No display that can show the game: SDL chose its %s video driver, which gives no OpenGL "
                         "window; set DISPLAY or start the game from the desktop", driver),
               "WinMain");
  return false;
}
