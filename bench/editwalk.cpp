// Painting while walking: the same walk north from the start timed as play,
// in the edit mode, and in the edit mode with Space held (every cell ahead
// painted, the autosave writing once a second), interleaved round by round.
#include <SDL/SDL.h>

#include <cstdio>
#include <vector>

#include "actors/brekdef.h"
#include "bench/framebench.h"
#include "editor/editorparts.h"
#include "game/game.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "world/VornaTiles.h"

namespace {

enum TWalk { Play, EditNoPaint, Painting, WalkKinds };
const char* const WalkNames[WalkKinds] = {"walking", "walking, edit mode", "walking, painting every cell"};

// One frame as the game runs it: the update (movement, painting, autosave)
// and the main view, timed with the swap.
void UpdateAndRender() {
  GameUpdate();
  RenderMainView();
}

std::vector<double> Walk(TWalk kind, int frames, Uint8* keys) {
  Hero->X = Hero->OldX = HeroStartX;
  Hero->Z = Hero->OldZ = HeroStartZ;
  Hero->Dir = HeroStartDir;
  EditMode = kind != Play;
  CurrentTile = codes::Hedge;
  keys[SDLK_UP] = 1;
  keys[SDLK_SPACE] = kind == Painting;
  std::vector<double> ms;
  for (int k = 0; k < frames; ++k) ms.push_back(TimeFrame(UpdateAndRender));
  keys[SDLK_UP] = keys[SDLK_SPACE] = 0;
  GameUpdate();  // the stroke ends
  while (MapEdits.Undo()) {
  }
  EditMode = false;
  return ms;
}

}  // namespace

void PrintEditWalk(int frames, int rounds) {
  Uint8* keys = SDL_GetKeyState(nullptr);
  SDLSystem.Keys = keys;
  const bool paused = SDLSystem.Paused;
  SDLSystem.Paused = false;
  std::vector<double> times[WalkKinds];
  for (int r = 0; r < rounds; ++r)
    for (int kind = 0; kind < WalkKinds; ++kind) {
      const std::vector<double> ms = Walk(static_cast<TWalk>(kind), frames, keys);
      times[kind].insert(times[kind].end(), ms.begin(), ms.end());
    }
  printf("\npainting while walking: %d rounds of %d frames north from the start, view distance %d; %s\n", rounds,
         frames, ViewDistance, CpuClock ? "CPU time of the process" : "wall clock");
  printf("%-32s %10s %10s %10s\n", "", "median ms", "p90 ms", "p99 ms");
  for (int kind = 0; kind < WalkKinds; ++kind)
    printf("%-32s %10.2f %10.2f %10.2f\n", WalkNames[kind], Median(times[kind]), Percentile(times[kind], 90),
           Percentile(times[kind], 99));
  SDLSystem.Paused = paused;
  SDLSystem.Keys = nullptr;
}
