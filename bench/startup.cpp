// The game's start-up, stage by stage. The shell runs it as in play; the
// game's two start-up callbacks and its font builder are wrapped so that
// each stage is timed where it runs. The GL start-up is the game's own steps
// in the game's order, called one by one.
#include <GL/gl.h>

#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "bench/framebench.h"
#include "game/game.h"
#include "shell/KebSdlMain.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

std::vector<TStage> Stages;
double Mark = 0;

void Lap(const std::string& name) {
  const double now = NowMs();
  Stages.push_back({name, now - Mark, ResidentKb()});
  Mark = now;
}

bool TimedInitApp() {
  Lap("SDL video, window and GL context");
  const bool ok = MyInitalize();
  Lap("view tables, hero and music");
  return ok;
}

bool TimedInitGL() {
  InitGL();
  AimCamera();
  InitLight();
  Fog.FogEnabled = true;
  SetFogRange();
  Lap("GL defaults, light and fog");
  LoadTextures();
  Lap("textures");
  LoadMap(MapFile);
  Lap("map");
  BuildWorldLists();
  Lap("display lists");
  SpawnMonsters();
  Lap("monsters");
  return true;
}

bool TimedGLFonts() {
  const bool ok = InitGLFonts();
  Lap("fonts");
  return ok;
}

}  // namespace

std::vector<TStage> TimedStartUp(double mainEntry, double processToMain) {
  Stages.clear();
  Stages.push_back({"process start to main", processToMain, ResidentKb()});
  Mark = mainEntry;
  SDLSystem.AskFullScreen = false;
  InstallGameCallbacks();
  SDLSystem.OnInitApp = TimedInitApp;
  SDLSystem.OnInitGL = TimedInitGL;
  SDLSystem.OnInitGLFonts = TimedGLFonts;
  SDLSystem.StartUp();
  SDLSystem.Running = true;
  Lap("clock and events");
  SDLSystem.MainLoopPass();
  glFinish();
  Lap("first frame presented");
  return Stages;
}
