#include "tests/support/game_harness.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "game/game.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "tests/support/buildpaths.h"

std::string PrepareGameFolder(const TempDir& dir, const std::string& leaveOut) {
  const std::string run = RunDir();
  // An empty folder name would make the copy below take the whole root.
  if (run.empty() || run[0] != '/') return "";
  std::string cmd = "cp -r '" + run + "/.' '" + dir.Path + "/'";
  if (system(cmd.c_str()) != 0) return "";
  if (!leaveOut.empty()) unlink(dir.File(leaveOut).c_str());
  if (chdir(dir.Path.c_str()) != 0) return "";
  return dir.Path;
}

// The game ends the process through QuitApplication (exit code 1 or 2) when its
// start-up fails; a test process must not pass that off as success.
static bool TestsFinished = false;
static void RefuseEarlyExit() {
  if (TestsFinished) return;
  fprintf(stderr, "the game ended the test process before the tests finished\n");
  _exit(1);
}

void FinishGameTests() { TestsFinished = true; }

// When the test is to run the game on another SDL 1.2 (VORNA_SDL_LIBS, the
// folder its library was loaded from), whether the process really has it.
static bool OnTheWantedSDL() {
  const char* folder = getenv("VORNA_SDL_LIBS");
  if (!folder || !*folder) return true;
  const std::string maps = ReadFile("/proc/self/maps");
  if (maps.find(std::string(folder) + "/libSDL-1.2.so") != std::string::npos) return true;
  fprintf(stderr, "SDL 1.2 was not loaded from %s\n", folder);
  return false;
}

bool StartGame(int width, int height) {
  if (!getenv("DISPLAY") || !OnTheWantedSDL()) return false;
  atexit(RefuseEarlyExit);
  SDLSystem.AskFullScreen = false;
  SDLSystem.Width = width;
  SDLSystem.Height = height;
  InstallGameCallbacks();
  SDLSystem.StartUp();
  SDLSystem.Running = true;
  return true;
}

static void PushKey(Uint8 type, SDLKey key) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = SDL_GetModState();
  // Pushed events do not reach SDL's key-state array; set it as X would.
  int count = 0;
  Uint8* state = SDL_GetKeyState(&count);
  if (key < count) state[key] = e.key.state;
  SDL_PushEvent(&e);
  SDLSystem.MainLoopPass();
}

void ReleaseKey(SDLKey key) { PushKey(SDL_KEYUP, key); }
void HoldKey(SDLKey key) { PushKey(SDL_KEYDOWN, key); }
void LiftKey(SDLKey key) { PushKey(SDL_KEYUP, key); }

void RunPasses(int n) {
  for (int i = 0; i < n; ++i) SDLSystem.MainLoopPass();
}

void BackToPlay() {
  if (MapView) ReleaseKey(SDLK_TAB);
  SDLSystem.Paused = false;
  LimitFrameRate = false;
}

void SettleEvents() {
  SDL_Event e;
  for (int pass = 0; pass < 200; ++pass) {
    SDL_PumpEvents();
    if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) <= 0) return;
    SDLSystem.MainLoopPass();
  }
}

void ResizeWindow(int width, int height) {
  SDL_Event e{};
  e.type = SDL_VIDEORESIZE;
  e.resize.w = width;
  e.resize.h = height;
  SDL_PushEvent(&e);
  SettleEvents();
}

std::vector<unsigned char> BackBufferRgb() {
  std::vector<unsigned char> rgb(static_cast<size_t>(SDLSystem.Width) * SDLSystem.Height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, SDLSystem.Width, SDLSystem.Height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}
