// The walk a player takes: the game's own loop pass, as play runs it, with
// the hero held walking forward. Where a wall or a monster stops him he turns
// right until the way is open, and now and then he turns a quarter anyway, so
// that the walk meets much of the world.
#include <SDL/SDL.h>

#include <cmath>
#include <vector>

#include "actors/brekdef.h"
#include "bench/framebench.h"
#include "shell/KebSdlMain.h"

namespace {

Uint8 HeldKeys[SDLK_LAST];

bool Stopped(float x, float z) { return std::fabs(Hero->X - x) < 1e-6f && std::fabs(Hero->Z - z) < 1e-6f; }

}  // namespace

std::vector<double> WalkFrames(double seconds) {
  std::vector<double> ms;
  Uint8* playerKeys = SDLSystem.Keys;
  SDLSystem.Keys = HeldKeys;
  SDLSystem.Paused = false;
  const double start = NowMs();
  double last = start;
  int turning = 0;
  for (int frame = 1; last - start < seconds * 1e3; ++frame) {
    const float x = Hero->X, z = Hero->Z;
    HeldKeys[SDLK_UP] = 1;
    HeldKeys[SDLK_RIGHT] = turning > 0;
    if (turning > 0) --turning;
    SDLSystem.MainLoopPass();
    const double now = NowMs();
    ms.push_back(now - last);
    last = now;
    if (turning == 0 && (Stopped(x, z) || frame % 400 == 0)) turning = 18;
  }
  HeldKeys[SDLK_UP] = HeldKeys[SDLK_RIGHT] = 0;
  SDLSystem.Keys = playerKeys;
  return ms;
}
