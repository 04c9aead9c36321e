// Where a main-view frame's time goes: the same frame built up from the bare
// frame in steps, the steps taken in turn round after round so that a change
// of load on the machine falls on all of them alike.
#include <GL/gl.h>

#include <cstdio>

#include "actors/brekdef.h"
#include "bench/framebench.h"
#include "game/game.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

void SkyFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DriftSky();
  DrawSky();
}

void WorldFrame() {
  ShowCompass = ShowFlare = false;
  MainViewFrame();
  ShowCompass = ShowFlare = true;
}

void NoFlareFrame() {
  ShowFlare = false;
  MainViewFrame();
  ShowFlare = true;
}

struct TStep {
  const char* Name;
  void (*Render)();
};

const TStep Steps[] = {
    {"bare frame", BareFrame},
    {"(F: a screen of ground pixels)", FloorFrame},
    {"+ sky", SkyFrame},
    {"+ monsters, cells and hearts", WorldFrame},
    {"+ compass", NoFlareFrame},
    {"+ flare: the whole main view", MainViewFrame},
};

}  // namespace

void PrintBreakdown(const TPlace& place, int distance, int heading, int rounds) {
  StandAt(place);
  SetViewDistance(distance);
  Hero->Dir = Hero->OldDir = heading;
  AimCamera();
  const int n = sizeof Steps / sizeof Steps[0];
  std::vector<std::vector<double>> ms(n);
  for (int r = 0; r < rounds; ++r)
    for (int s = 0; s < n; ++s) ms[s].push_back(TimeFrame(Steps[s].Render));
  printf("\n%s (%d,%d), distance %d, heading %d, median of %d rounds:\n", place.Name.c_str(), place.X, place.Z,
         distance, heading, rounds);
  const double bare = Median(ms[0]);
  for (int s = 0; s < n; ++s)
    printf("  %-32s %7.2f ms  %6.2f B\n", Steps[s].Name, Median(ms[s]), Median(ms[s]) / bare);
  fflush(stdout);
}
