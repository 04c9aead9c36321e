// The frame benchmark: the real game started in this process (no question,
// frame limiter off, a fixed seed), timed against two yardsticks measured in
// the same run and interleaved with the frames: the bare frame B (a clear and
// the swap) and the floor frame F (the floor of any 3D view: the sky and the
// ground to the fog's end in the game's perspective, every pixel drawn once,
// textured, mipmapped and fogged), and one table of the figures with the GL
// calls each frame makes.
//
//   framebench.bin [--frames N] [--memory-frames N] [--map-frames N] [--csv FILE]
//                  [--rounds N] [--only-place I] [--only-distance D] [--sweep-step N]
//                  [--cpu-clock 1] [--at X,Z,HEADING] [--edit-walk ROUNDS]
//                  [--walk SECONDS] [--warm-up 0] [--compare-warm-up 1] [--digest FILE [--hold-clock MS]]
//
// The two --only options narrow the main-view sweeps (for profiling one);
// --at draws only --frames main-view frames at one cell and heading;
// --digest FILE writes only checksums of map and main-view frames, to show
// that a change leaves every pixel as it was; with --hold-clock MS the game's
// clock stands at MS meanwhile (the Madusa's tentacles follow it), so two runs
// write the same file;
// --cpu-clock 1 times frames in the process's CPU time instead of the wall
// clock, steadier on a loaded machine (for comparing changes, not for the
// table of record). --edit-walk times only a walk with and without painting.
// --walk first runs the game as a player meets it, twice in processes of its
// own, every swap timed: with an empty shader cache, then with the cache the
// first run left. The game runs its GL warm-up after the first frame;
// --warm-up 0 leaves it out, --compare-warm-up 1 adds the walks' pair
// without it.
// Run it from the folder that holds the game's data, under an X server.
#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/procfs.h"
#include "bench/report.h"
#include "bench/table.h"
#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "shell/Random.h"
#include "shell/Switches.h"

namespace {

// The child that stands for the floor program: "--floor WIDTHxHEIGHT".
bool IsFloorChild(int argc, char** argv) { return argc == 3 && std::string(argv[1]) == "--floor"; }

void PrintMachine(const std::string& loadBefore, const TOptions& o) {
  printf("renderer: %s (%s); cpu: %s, %ld cores; window %ux%u\n",
         reinterpret_cast<const char*>(glGetString(GL_RENDERER)), reinterpret_cast<const char*>(glGetString(GL_VERSION)),
         CpuModel().c_str(), sysconf(_SC_NPROCESSORS_ONLN), SDLSystem.Width, SDLSystem.Height);
  printf("load average at start: %s; %d main-view frames per heading; %s\n\n", loadBefore.c_str(), o.Frames,
         CpuClock ? "CPU time of the process" : "wall clock");
}

// The table of record and everything under it.
void FullRun(const TOptions& o, const std::vector<TStage>& stages) {
  TableHead();
  YardstickRows();
  MainViewRows(o);
  WorldSweepRow(o);
  MapViewRows(o);
  PrintNotes();
  for (const TPlace& place : BenchPlaces()) PrintBreakdown(place, 15, 180, o.Rounds);
  StandAt(BenchPlaces()[0]);
  SetViewDistance(10);
  std::vector<TFloorRun> floors;
  for (int k = 0; k < 3; ++k) floors.push_back(RunFloorProgram(SDLSystem.Width, SDLSystem.Height));
  StartUpRows(stages, floors);
  MemoryRows(o, floors.front().Kb);
  printf("load average at end: %s\n", LoadAverage().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const double mainEntry = NowMs();
  const double processToMain = MsSinceProcessStart();
  if (IsFloorChild(argc, argv)) {
    int w = DefaultWindowWidth, h = DefaultWindowHeight;
    sscanf(argv[2], "%dx%d", &w, &h);
    return RunFloorWindow(w, h, mainEntry, processToMain);
  }
  const TOptions o = ReadOptions(argc, argv);
  if (!StartProcessLog()) return 1;
  RandSeed(20240601);
  LimitFrameRate = false;
  if (o.Walk > 0) WalkRows(o);  // children of their own, before the game starts here
  // After the walks this process has run for minutes: its start-up counts
  // from here, and the walks' rows hold the start-up from process start.
  const bool walked = o.Walk > 0;
  const std::vector<TStage> stages =
      TimedStartUp(walked ? NowMs() : mainEntry, walked ? 0 : processToMain, o.WarmUp);
  if (o.WalkChild > 0) {
    WalkChild(o, stages);
    SDLSystem.QuitApplication();
  }
  const std::string loadBefore = LoadAverage();
  SDLSystem.Paused = true;  // the monsters stay where they are put
  PrintMachine(loadBefore, o);
  if (o.EditWalkRounds > 0) PrintEditWalk(100, o.EditWalkRounds);
  else if (!o.Digest.empty()) WriteDigests(o.Digest, o.HoldClock);
  else if (!o.At.empty()) FramesAt(o.At, o.Frames);
  else FullRun(o, stages);
  SDLSystem.QuitApplication();
}
