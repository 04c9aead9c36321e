/*
 * Runs the real game inside a test: a copy of its folder becomes the working directory, the game
 * starts windowed, and key presses go in as SDL events, each followed by one main loop pass.
 */
#include "tests/game/game_harness.h"

#include <cstdlib>
#include <unistd.h>

#include "game/game.h"
#include "shell/KebSdlMain.h"

std::string PrepareGameFolder(const TempDir& dir, const std::string& leaveOut) {
  const char* run = getenv("VORNA_RUN_DIR");
  // The trailing /. copies the folder's contents, hidden files included, rather than the folder
  // itself.
  std::string cmd = std::string("cp -r '") + (run ? run : ".") + "/.' '" + dir.Path + "/'";
  if (system(cmd.c_str()) != 0) return "";
  if (!leaveOut.empty()) unlink(dir.File(leaveOut).c_str());
  if (chdir(dir.Path.c_str()) != 0) return "";
  return dir.Path;
}

bool StartGame(int width, int height) {
  // Without a display the caller gets false before any setting changes.
  if (!getenv("DISPLAY")) return false;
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
  // Pushed events do not reach SDL's key-state array; set it as X would.
  int count = 0;
  Uint8* state = SDL_GetKeyState(&count);
  if (key < count) state[key] = e.key.state;
  SDL_PushEvent(&e);
  // This pass counts: HoldKey followed by RunPasses(9) gives ten passes with the key down.
  SDLSystem.MainLoopPass();
}

void ReleaseKey(SDLKey key) { PushKey(SDL_KEYUP, key); }
void HoldKey(SDLKey key) { PushKey(SDL_KEYDOWN, key); }
void LiftKey(SDLKey key) { PushKey(SDL_KEYUP, key); }

void RunPasses(int n) {
  for (int i = 0; i < n; ++i) SDLSystem.MainLoopPass();
}
