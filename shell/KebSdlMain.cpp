#include "shell/KebSdlMain.h"

#include <GL/glu.h>
#include <errno.h>
#include <malloc.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <ctime>
#include <string>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "shell/Logger.h"
#include "shell/TrigTables.h"
#include "shell/pad.h"

TSDL_System SDLSystem;

volatile sig_atomic_t TerminationSignal = 0;

// Set once the program has begun to end (a signal, Escape, a closed window).
static volatile sig_atomic_t Ending = 0;

// A second signal while the game is ending (an autosave that hangs on a
// dead disk) ends it at once, as the signal would without a handler.
extern "C" void NoteTerminationSignal(int signal) {
  if (Ending || TerminationSignal) {
    ::signal(signal, SIG_DFL);
    raise(signal);
    return;
  }
  TerminationSignal = signal;
}

// Set before SDL starts: SDL then leaves the signals to the program instead
// of turning them into the quit event that the question takes for No. A
// closed terminal (SIGHUP) ends the game as SIGTERM does.
void InstallTerminationHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

void QuitOnTerminationSignal() {
  if (TerminationSignal) SDLSystem.QuitApplication();
}

long double Atan2(long double y, long double x) { return atan2l(y, x); }

TSDL_System::TSDL_System() { BuildTrigTables(); }

void TSDL_System::BuildTrigTables() { ::BuildTrigTables(CosTable, SinTable); }

static void LogSDL(const char* format, const char* location = "WinMain") {
  Log.LogError(FormatMsg(format, SDL_GetError()), location);
}

// The game draws with OpenGL, which only a windowing system's driver gives.
// Without a display the classic SDL 1.2 falls back to drawing characters in
// the terminal (caca, aalib), where a player who started the game from a
// menu would never see it.
static bool DriverGivesOpenGL(const char* driver) {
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
static std::string LocalDisplaySocket(const char* display) {
  if (!display) return "";
  if (strncmp(display, "unix:", 5) == 0) display += 4;
  if (display[0] != ':') return "";
  char* end = nullptr;
  const long number = strtol(display + 1, &end, 10);
  if (end == display + 1 || (*end != '\0' && *end != '.') || number < 0 || number > 65535) return "";
  return "/tmp/.X11-unix/X" + std::to_string(number);
}

static long MillisecondsNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// A connection to the server's socket without waiting: on the file or, on
// Linux, on the abstract name. -1 when nothing takes it now (no socket yet,
// nobody listening, or a queue that is full).
static int ConnectAtOnce(const std::string& path, bool abstract) {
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
static bool ServerAnswers(int fd, long deadline) {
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

static bool AnswersBy(const std::string& path, long deadline) {
  for (bool abstract : {true, false}) {
    const int fd = ConnectAtOnce(path, abstract);
    if (fd < 0) continue;
    const bool answered = ServerAnswers(fd, deadline);
    close(fd);
    return answered;
  }
  return false;
}

// A local display whose server has not answered when the time is up is not
// handed to SDL, whose own connect would wait on it for as long as it stays
// so: the game ends as where no display is set.
static void AwaitLocalDisplay() {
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

static void EndWithoutDisplay(TSDL_System& system, const char* driver) {
  Log.LogError(FormatMsg("No display that can show the game: SDL chose its %s video driver, which gives no OpenGL "
                         "window; set DISPLAY or start the game from the desktop", driver),
               "WinMain");
  system.EndApplication();
  exit(1);
}

void TSDL_System::WinMain() {
  StartUp();
  Running = true;
  while (Running) MainLoopPass();
  QuitApplication();
}

// The software renderer takes a buffer of some megabytes for each display
// list it plays and gives it back afterwards. With the C library's default,
// the freed top of the heap goes back to the system every time and the next
// list faults it in page by page again: in a forest that doubled the frame.
static void KeepFreedHeap() { mallopt(M_TRIM_THRESHOLD, 64 << 20); }

void TSDL_System::StartUp() {
  KeepFreedHeap();
  InstallTerminationHandlers();
  // OpenGL and GLU are linked with the program: there is nothing to load.
  // Should SDL fall back to its libcaca driver for want of a display, its
  // terminal output goes nowhere until the game sees that driver and ends.
  setenv("CACA_DRIVER", "null", 1);
  AwaitLocalDisplay();
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    LogSDL("Unable to open SDL: %s");
    QuitApplication();
  }
  char driver[64] = "";
  if (!SDL_VideoDriverName(driver, sizeof driver)) strcpy(driver, "unnamed");
  if (!DriverGivesOpenGL(driver)) EndWithoutDisplay(*this, driver);
  VideoInfo = SDL_GetVideoInfo();
  if (!VideoInfo) {
    LogSDL("Video query failed : %s", "Main");
    QuitApplication();
  }
  VideoFlags = SDL_DOUBLEBUF | SDL_HWPALETTE | SDL_RESIZABLE;
  if (UseOpenGL) {
    VideoFlags |= SDL_OPENGL;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    if (UseStencil) SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
  }
  Uint32 capabilities = 0;
  memcpy(&capabilities, VideoInfo, sizeof capabilities);
  if (capabilities != 0) VideoFlags |= SDL_HWSURFACE;
  if (AskFullScreen) {
    FullScreen = AskFullScreenDialog(Caption + " - Confirm");
    if (FullScreen) VideoFlags |= SDL_FULLSCREEN;
  }
  if (FullScreen) {
    VideoFlags |= SDL_FULLSCREEN;
    SDL_ShowCursor(SDL_DISABLE);
  }
  if (UseOpenGL && !OpenScreen()) {
    LogSDL("Unable to open screen surface: %s");
    QuitApplication();
  }
  VideoInfo = SDL_GetVideoInfo();
  SDL_WM_SetCaption(Caption.c_str(), nullptr);
  if (OnInitApp && !OnInitApp()) {
    LogSDL("App init failed: %s");
    QuitApplication();
  }
  FontsBuilt = false;
  if (OnInitGL && UseOpenGL && !OnInitGL()) {
    LogSDL("Cant init GL: %s");
    QuitApplication();
  }
  if (!FontsBuilt) RunFontStage();
  StartPad();
  InitTimers();
  SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
  SDL_EventState(SDL_MOUSEBUTTONDOWN, SDL_ENABLE);
  SDL_EventState(SDL_MOUSEBUTTONUP, SDL_ENABLE);
}

void TSDL_System::RunFontStage() {
  if (UseSDLFont && !(OnInitSDLFont && OnInitSDLFont())) {
    LogSDL("SDL Font init failed: %s");
    QuitApplication();
  }
  if (UseGLFonts && !(OnInitGLFonts && OnInitGLFonts())) {
    LogSDL("GL Font init failed: %s");
    QuitApplication();
  }
  FontsBuilt = true;
}

void TSDL_System::MainLoopPass() {
  QuitOnTerminationSignal();
  LookForPad(SDL_GetTicks());
  if (SDL_PollEvent(&Event) == 1) HandleEvent();
  if (!AppActive) {
    WaitForEvent();
  } else {
    if (OnUpdate) OnUpdate();
    ForgetKeyPresses();
    if (OnRender) OnRender();
    if (UseOpenGL)
      SDL_GL_SwapBuffers();
    else
      SDL_Flip(Screen);
  }
  if (ShowFPS) ++Frames;
  if (GetElapsedTime() > NextFPSTime) {
    NextFPSTime = GetElapsedTime() + 1000;
    if (ShowFPS) {
      FPS = Frames;
      FPSText = "FPS [" + std::to_string(Frames) + "]";
      std::string text = Caption + "   " + FPSText;
      SDL_WM_SetCaption(text.c_str(), nullptr);
      Frames = 0;
    }
  }
}

void TSDL_System::HandleEvent() {
  if (OnEvent && OnEvent()) return;
  switch (Event.type) {
    case SDL_ACTIVEEVENT:
      if (Event.active.state & SDL_APPACTIVE) AppActive = Event.active.gain != 0;
      if (Event.active.state & SDL_APPMOUSEFOCUS) MouseFocus = Event.active.gain != 0;
      if (Event.active.state & SDL_APPINPUTFOCUS) InputFocus = Event.active.gain != 0;
      break;
    case SDL_KEYDOWN:
      Keys = SDL_GetKeyState(nullptr);
      NoteKeyPressed(Event.key.keysym.sym);
      if (OnKeyDown) OnKeyDown(Event.key.keysym.sym);
      break;
    case SDL_KEYUP:
      Keys = SDL_GetKeyState(nullptr);
      if (OnKeyUp) OnKeyUp(Event.key.keysym.sym);
      break;
    case SDL_JOYAXISMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      TakePadEvent(Event);
      break;
    case SDL_MOUSEMOTION:
      MouseX = Event.motion.x;
      MouseY = Event.motion.y;
      MouseXRel = Event.motion.xrel;
      MouseYRel = Event.motion.yrel;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // The wheel arrives as buttons 4 and 5; only buttons 1 to 4 have a slot.
      Uint8 button = Event.button.button;
      if (button >= 1 && button <= 4) MouseButtons[button - 1] = Event.button.state;
      // A click may come with no motion before it: the click says where the pointer is.
      MouseX = Event.button.x;
      MouseY = Event.button.y;
      auto handler = Event.type == SDL_MOUSEBUTTONDOWN ? OnMouseDown : OnMouseUp;
      if (handler) handler(button, Event.button.x, Event.button.y);
      break;
    }
    case SDL_QUIT:
      Running = false;
      break;
    case SDL_VIDEORESIZE:
      ResizeScreen(Event.resize.w, Event.resize.h);
      break;
    default:
      break;
  }
}

// SDL_WaitEvent(NULL) as SDL 1.2 does it, pumping and napping 10 ms, but
// giving up for a termination signal.
void TSDL_System::WaitForEvent() {
  SDL_Event waiting;
  while (!TerminationSignal) {
    SDL_PumpEvents();
    if (SDL_PeepEvents(&waiting, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0) return;
    SDL_Delay(10);
  }
}

void TSDL_System::SetupProjection() {
  glViewport(0, 0, Width, Height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (Height == 0) Height = 1;
  gluPerspective(FieldOfView, static_cast<double>(Width) / static_cast<double>(Height), 0.1, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// On X11 the GL drawable keeps its size until the video mode is set again;
// with only the size changed the GL context, its textures and its lists stay.
void TSDL_System::ResizeScreen(int w, int h) {
  Width = w;
  Height = h;
  if (!UseOpenGL) return;
  if (w > 0 && h > 0) {  // SDL would take a zero side for the desktop's
    Uint32 flags = VideoFlags & ~SDL_FULLSCREEN;
    if (Screen) flags |= Screen->flags & SDL_FULLSCREEN;  // F1 may have switched it
    Screen = SDL_SetVideoMode(Width, Height, Bpp, flags);
    if (!Screen) LogSDL("Unable to open screen surface: %s", "HandleEvent");
  }
  SetupProjection();
}

bool TSDL_System::OpenScreen() {
  Screen = SDL_SetVideoMode(Width, Height, Bpp, VideoFlags);
  if (!Screen) return false;
  SetupProjection();
  return true;
}

int64_t TSDL_System::CounterNow() const {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

bool TSDL_System::InitTimers() {
  // The monotonic clock counts nanoseconds and is always there, so a
  // millisecond fallback is never needed.
  TimerFrequency = 1000000000LL;
  StartCount = CounterNow();
  HighResTimer = true;
  TimerResolution = static_cast<float>(1.0 / TimerFrequency);
  NextFPSTime = GetElapsedTime() + 1000;
  return true;
}

float TSDL_System::GetElapsedTime() {
  if (HighResTimer) return static_cast<float>((CounterNow() - StartCount) * 1e-6);
  return static_cast<float>(static_cast<Uint32>(SDL_GetTicks() - StartTime));
}

void TSDL_System::ToggleFullScreen() {
  if (Screen && SDL_WM_ToggleFullScreen(Screen) == 1) return;
  LogSDL("Unable to toggle fullscreen: %s", "ToggleFullScreen");
}

void TSDL_System::EndApplication() {
  Running = false;
  if (Ended) return;
  Ended = true;
  Ending = 1;
  if (OnQuit) OnQuit();
  SDL_Quit();
}

void TSDL_System::QuitApplication() {
  EndApplication();
  exit(0);
}
