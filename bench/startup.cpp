// The game's start-up, stage by stage. The shell runs it as in play; the
// game's two start-up callbacks are wrapped so that each stage is timed where
// it runs, the GL start-up through the game's own table of stages.
#include <GL/gl.h>
#include <SDL/SDL.h>

#include "bench/framebench.h"
#include "bench/procfs.h"
#include "game/game.h"
#include "shell/KebSdlMain.h"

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
  for (const TStartStage& stage : StartStages) {
    stage.Run();
    Lap(stage.Name);
  }
  return true;
}

}  // namespace

std::vector<TStage> TimedStartUp(double mainEntry, double processToMain, bool warmUp) {
  GLWarmUpDue = warmUp;
  Stages.clear();
  Stages.push_back({"process start to main", processToMain, ResidentKb()});
  Mark = mainEntry;
  SDLSystem.AskFullScreen = false;
  InstallGameCallbacks();
  SDLSystem.OnInitApp = TimedInitApp;
  SDLSystem.OnInitGL = TimedInitGL;
  SDLSystem.StartUp();
  SDLSystem.Running = true;
  Lap("clock and events");
  SDLSystem.MainLoopPass();
  glFinish();
  Lap(FirstFrameStage);
  if (!warmUp) return Stages;
  SDLSystem.MainLoopPass();
  glFinish();
  Lap(WarmUpStage);
  return Stages;
}
