// The walks as a player meets them: each in a child of its own, this
// program run again, on a shader cache of its own.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/goals.h"
#include "bench/report.h"
#include "shell/KebSdlMain.h"

namespace {

struct TWalkRun {
  std::string Stages;
  double Bare = 0, Floor = 0, Flat = 0, StartUp = 0;
  std::vector<double> Frames;
};

// This program run as a walk's child with the shader cache in the folder
// given, its lines read back (see WalkChild).
TWalkRun RunWalk(const TOptions& o, const std::string& cache, bool warmUp) {
  TWalkRun run;
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  unsetenv("MESA_SHADER_CACHE_DIR");
  std::string arguments = "--walk-child " + std::to_string(o.WalkChild > 0 ? o.WalkChild : o.Walk);
  if (!warmUp) arguments += " --warm-up 0";
  const std::string text =
      RunSelf(arguments, [](const std::string& out) { return out.find('\n') != std::string::npos; });
  const size_t first = text.find('\n');
  if (first == std::string::npos) return run;
  run.Stages = text.substr(0, first);
  const char* p = text.c_str() + first + 1;
  int used = 0;
  if (sscanf(p, "%lf %lf %lf %lf%n", &run.Bare, &run.Floor, &run.Flat, &run.StartUp, &used) != 4) return run;
  p += used;
  double ms = 0;
  while (sscanf(p, "%lf%n", &ms, &used) == 1) {
    run.Frames.push_back(ms);
    p += used;
  }
  return run;
}

// The column of frames over a multiple of F: ">4F".
std::string Over(double f) {
  char text[16];
  snprintf(text, sizeof text, ">%gF", f);
  return text;
}

// The stage's time in a child's "name=ms;" list, -1 without it.
double StageMs(const std::string& stages, const std::string& name) {
  const size_t at = stages.find(name + "=");
  return at == std::string::npos ? -1 : atof(stages.c_str() + at + name.size() + 1);
}

void WalkRow(const std::string& what, const TWalkRun& r, double floorFirst, double startBound) {
  const double f = r.Floor;
  if (r.Frames.empty() || f <= 0) {
    printf("| %-44s | the walk failed |\n", what.c_str());
    return;
  }
  double elapsed = 0;
  int late = 0, over = 0;
  double worstLate = 0;
  for (double ms : r.Frames) {
    elapsed += ms;
    if (ms > Goals::CountedOver * f) ++over;
    if (elapsed > 1000 && ms > Goals::LateFrame * f) ++late;
    if (elapsed > 1000) worstLate = std::max(worstLate, ms);
  }
  const double med = Median(r.Frames), p99 = Percentile(r.Frames, 99), worst = Percentile(r.Frames, 100);
  printf("| %-44s | %6zu | %5.2f F | %5.2f F | %6.1f ms = %5.1f F | %5.1f F | %3d | %3d | %6.2f | %6.2f | %5.2f | %7.0f | %+7.0f | %-4s | %7.0f |\n",
         what.c_str(), r.Frames.size(), med / f, p99 / f, worst, worst / f, worstLate / f, late, over, f, r.Bare,
         r.Flat > 0 ? f / r.Flat : 0, r.StartUp, r.StartUp - floorFirst, r.StartUp - floorFirst <= startBound ? "yes" : "NO",
         StageMs(r.Stages, WarmUpStage));
  fflush(stdout);
}

}  // namespace

// The child prints its start-up, then walks, then times the two yardsticks,
// interleaved, on one line each: the start-up's stages as "name=ms;", then
// "B F flatF startupMs", then the walk's frames.
void WalkChild(const TOptions& o, const std::vector<TStage>& stages) {
  double total = 0;
  for (const TStage& s : stages) {
    printf("%s=%.1f;", s.Name.c_str(), s.Ms);
    if (s.Name != WarmUpStage) total += s.Ms;
  }
  const std::vector<double> walk = WalkFrames(o.WalkChild);
  SDLSystem.Paused = true;
  std::vector<double> bare, floor, flat;
  for (int k = 0; k < 100; ++k) {
    bare.push_back(TimeFrame(BareFrame));
    floor.push_back(TimeFrame(FloorFrame));
    flat.push_back(TimeFrame(FlatFloorFrame));
  }
  printf("\n%.3f %.3f %.3f %.1f\n", Median(bare), Median(floor), Median(flat), total);
  for (double ms : walk) printf("%.2f ", ms);
  printf("\n");
  fflush(stdout);
}

// Each walk twice with a shader cache of its own: first empty, as on a
// player's first run after installing, then as the first run left it.
void WalkRows(const TOptions& o) {
  std::vector<double> firsts;
  for (int k = 0; k < 3; ++k) firsts.push_back(RunFloorProgram(SDLSystem.Width, SDLSystem.Height).FirstFrameMs);
  const double floorFirst = Median(firsts);
  printf("walks of %.0f s, every swap timed; F the floor frame, B the bare frame, flat F the cheaper yardstick, all of\n"
         "the same run; start-up from process start to the first presented frame against the floor program's\n"
         "(median of 3: %.1f ms); goals: first run p99 <= %g F and after its first second no frame over %g F, start-up\n"
         "<= floor + %g ms; every run after median <= %g F, p99 <= %g F, start-up <= floor + %g ms\n\n",
         o.Walk, floorFirst, Goals::WalkP99, Goals::LateFrame, Goals::FirstRunStartUpOverFloorMs, Goals::NextRunMedian,
         Goals::WalkP99, Goals::StartUpOverFloorMs);
  printf("| %-44s | %6s | %7s | %7s | %20s | %7s | %3s | %3s | %6s | %6s | %5s | %7s | %7s | %-4s | %7s |\n", "walk",
         "frames", "median", "p99", "worst", "worst>1s", Over(Goals::LateFrame).c_str(),
         Over(Goals::CountedOver).c_str(), "F ms", "B ms", "F/flat", "start", "- floor",
         "met", "warm-up");
  printf("|%s|\n", std::string(170, '-').c_str());
  for (bool warmUp : {true, false}) {
    if (!warmUp && !o.CompareWarmUp) break;
    char dir[] = "/tmp/vorna-shader-cache-XXXXXX";
    if (!mkdtemp(dir)) return;
    const std::string tag = warmUp ? "" : ", no warm-up";
    WalkRow("first run, shader cache empty" + tag, RunWalk(o, dir, warmUp), floorFirst,
            Goals::FirstRunStartUpOverFloorMs);
    WalkRow("next run, shader cache warm" + tag, RunWalk(o, dir, warmUp), floorFirst, Goals::StartUpOverFloorMs);
    const std::string remove = std::string("rm -rf '") + dir + "'";
    if (system(remove.c_str()) != 0) printf("(could not remove %s)\n", dir);
  }
}
