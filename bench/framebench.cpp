// The frame benchmark: the real game started in this process (no question,
// frame limiter off, a fixed seed), timed against two yardsticks measured in
// the same run and interleaved with the frames: the bare frame B (a clear and
// the swap) and the floor frame F (a window of the ground's texture), and one
// table of the figures with the GL calls each frame makes.
//
//   framebench.bin [--frames N] [--memory-frames N] [--map-frames N] [--csv FILE]
//                  [--rounds N] [--only-place I] [--only-distance D] [--sweep-step N]
//                  [--cpu-clock 1] [--at X,Z,HEADING] [--edit-walk ROUNDS]
//                  [--walk SECONDS] [--warm-up 0] [--compare-warm-up 1]
//
// The two --only options narrow the main-view sweeps (for profiling one);
// --at draws only --frames main-view frames at one cell and heading;
// --digest FILE writes only checksums of map and main-view frames, to show
// that a change leaves every pixel as it was;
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
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "actors/brekdef.h"
#include "bench/framebench.h"
#include "game/game.h"
#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "shell/Random.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double MsSinceProcessStart() {
  // Field 22 of /proc/self/stat: the start in clock ticks after boot.
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  const char* p = stat.c_str() + close + 2;
  unsigned long long start = 0;
  for (int field = 3; field <= 22 && *p; ++field) {
    if (field == 22) start = strtoull(p, nullptr, 10);
    p = strchr(p, ' ');
    if (!p) return 0;
    ++p;
  }
  std::ifstream uptime("/proc/uptime");  // seconds since boot
  double upSeconds = 0;
  uptime >> upSeconds;
  return 1e3 * upSeconds - 1e3 * static_cast<double>(start) / sysconf(_SC_CLK_TCK);
}

static long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, strlen(key), key) == 0) return atol(line.c_str() + strlen(key));
  return -1;
}

long ResidentKb() { return StatusKb("VmRSS:"); }
long PeakResidentKb() { return StatusKb("VmHWM:"); }

namespace {

struct TOptions {
  int Frames = 3;  // main-view frames per heading
  int MemoryFrames = 10000;
  int MapFrames = 100;
  int Rounds = 30;  // of the breakdown
  std::string Csv;
  int OnlyPlace = -1, OnlyDistance = -1;
  int SweepStep = 4;  // 0 leaves the world sweep out
  std::string At;  // "x,z,heading": only frames there, distance 15 (for profiling one)
  std::string Digest;  // a file for the checksums of frames (for comparing two builds)
  int EditWalkRounds = 0;  // above 0: only the painting-while-walking rows
  double Walk = 0;  // above 0: only the walks, this many seconds each
  double WalkChild = 0;  // the child's side of one walk
  bool WarmUp = true;  // the GL warm-up after the first frame, as the game runs it
  bool CompareWarmUp = false;  // the walks also without the warm-up
};

TOptions ReadOptions(int argc, char** argv) {
  TOptions o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--frames") o.Frames = std::max(1, atoi(argv[i + 1]));
    if (key == "--memory-frames") o.MemoryFrames = std::max(10, atoi(argv[i + 1]));
    if (key == "--map-frames") o.MapFrames = std::max(1, atoi(argv[i + 1]));
    if (key == "--rounds") o.Rounds = std::max(1, atoi(argv[i + 1]));
    if (key == "--csv") o.Csv = argv[i + 1];
    if (key == "--only-place") o.OnlyPlace = atoi(argv[i + 1]);
    if (key == "--only-distance") o.OnlyDistance = atoi(argv[i + 1]);
    if (key == "--cpu-clock") CpuClock = atoi(argv[i + 1]) != 0;
    if (key == "--sweep-step") o.SweepStep = std::max(0, atoi(argv[i + 1]));
    if (key == "--at") o.At = argv[i + 1];
    if (key == "--digest") o.Digest = argv[i + 1];
    if (key == "--edit-walk") o.EditWalkRounds = std::max(0, atoi(argv[i + 1]));
    if (key == "--walk") o.Walk = std::max(0.0, atof(argv[i + 1]));
    if (key == "--walk-child") o.WalkChild = std::max(0.0, atof(argv[i + 1]));
    if (key == "--warm-up") o.WarmUp = atoi(argv[i + 1]) != 0;
    if (key == "--compare-warm-up") o.CompareWarmUp = atoi(argv[i + 1]) != 0;
  }
  return o;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, 10, "model name") == 0) return line.substr(line.find(':') + 2);
  return "unknown";
}

// A goal on a row: the figure it bounds (mean, median or 99th percentile)
// and the bound in F.
struct TGoal {
  const char* Figure;
  double Bound;
};

// A row's figures in ms, with the bare frame B and the floor frame F of the
// same run and the mean counts of GL calls per frame.
struct TFigures {
  double Mean, Median, P99, Worst;
  std::string Where;
  double Bare, Floor;
  TCountMean Counts;
};

double PerFrame(double sum, int frames) { return frames > 0 ? sum / frames : 0; }

// One row: the figures in ms, in B and in F, the GL calls per frame, and each
// goal in F and B with whether it is met.
void Row(const std::string& what, const TFigures& f, std::vector<TGoal> goals = {}) {
  std::string goal, met;
  for (const TGoal& g : goals) {
    const std::string figure = g.Figure;
    const double v = figure == "mean" ? f.Mean : figure == "median" ? f.Median : f.P99;
    char text[64];
    snprintf(text, sizeof text, "%s%s <= %.1f F (%.1f B)", goal.empty() ? "" : ", ", g.Figure, g.Bound,
             g.Bound * f.Floor / f.Bare);
    goal += text;
    met += std::string(met.empty() ? "" : ", ") + (v <= g.Bound * f.Floor ? "yes" : "NO");
  }
  const TCountMean& c = f.Counts;
  printf("| %-50s | %7.2f | %7.2f | %7.2f | %12s | %6.2f | %6.2f | %6.2f | %6.2f | %6.2f | %6.2f | %6.0f | %6.0f | %6.0f "
         "| %-26s | %-8s |\n",
         what.c_str(), f.Mean, f.Median, f.Worst, f.Where.c_str(), f.Mean / f.Bare, f.P99 / f.Bare, f.Worst / f.Bare,
         f.Mean / f.Floor, f.P99 / f.Floor, f.Worst / f.Floor, PerFrame(c.ListCalls, c.Frames),
         PerFrame(c.TextureBinds, c.Frames), PerFrame(c.Switches, c.Frames), goal.c_str(), met.c_str());
  fflush(stdout);
}

void TableHead() {
  printf("| %-50s | %7s | %7s | %7s | %12s | %6s | %6s | %6s | %6s | %6s | %6s | %6s | %6s | %6s | %-26s | %-8s |\n",
         "frame (ms, swap included)", "mean", "median", "worst", "worst at", "mean/B", "p99/B", "worst/B", "mean/F",
         "p99/F", "worst/F", "lists", "binds", "switch", "goal", "met");
  const int widths[] = {52, 9, 9, 9, 14, 8, 8, 8, 8, 8, 8, 8, 8, 8, 28, 10};
  for (int w : widths) printf("|%s", std::string(w, '-').c_str());
  printf("|\n");
}

void MainViewRows(const TOptions& o, std::FILE* csv) {
  const std::vector<TPlace> places = BenchPlaces();
  for (size_t p = 0; p < places.size(); ++p) {
    const TPlace& place = places[p];
    if (o.OnlyPlace >= 0 && o.OnlyPlace != static_cast<int>(p)) continue;
    for (int distance : {4, 10, 15}) {
      if (o.OnlyDistance >= 0 && o.OnlyDistance != distance) continue;
      StandAt(place);
      SetViewDistance(distance);
      const THeadingSweep s = SweepHeadings(o.Frames);
      const int worst = s.Worst();
      char what[96];
      snprintf(what, sizeof what, "main view, %s (%d,%d), distance %d", place.Name.c_str(), place.X, place.Z, distance);
      std::vector<TGoal> goals;
      if (p == 0 && distance == 15) goals = {{"mean", 1.5}};
      Row(what,
          {s.Mean(), s.Median(), Percentile(s.Ms, 99), s.Ms[worst], "dir " + std::to_string(worst), s.BareMedian(),
           s.FloorMedian(), s.Counts},
          goals);
      if (csv)
        for (int d = 0; d <= 360; ++d)
          fprintf(csv, "%s,%d,%d,%.3f,%.3f,%.3f\n", place.Name.c_str(), distance, d, s.Ms[d], s.Bare[d], s.Floor[d]);
    }
  }
  StandAt(places[0]);
  SetViewDistance(10);
}

// Lines printed under the table.
std::vector<std::string> Notes;

// The sweep's slowest frames drawn again where they were: a frame that is
// fast the second time paid for something once (the renderer building code
// for a new combination of state) rather than for its scene.
void NoteSlowestFrames(const TWorldSweep& s, size_t n) {
  std::vector<TSweptFrame> slowest = s.Frames;
  std::sort(slowest.begin(), slowest.end(), [](const TSweptFrame& a, const TSweptFrame& b) { return a.Ms > b.Ms; });
  slowest.resize(std::min(n, slowest.size()));
  std::string note = "world sweep, slowest frames (ms in the sweep -> again, median of 5; lists/binds/switches):";
  for (const TSweptFrame& f : slowest) {
    StandAt({"", f.X, f.Z});
    Hero->Dir = Hero->OldDir = f.Dir;
    AimCamera();
    std::vector<double> again;
    for (int k = 0; k < 5; ++k) again.push_back(TimeFrame(MainViewFrame));
    char text[160];
    snprintf(text, sizeof text, "\n  (%d,%d) %d: %.2f -> %.2f; %u/%u/%u", f.X, f.Z, f.Dir, f.Ms, Median(again),
             TimedCounts.ListCalls, TimedCounts.TextureBinds, TimedCounts.Switches);
    note += text;
  }
  Notes.push_back(note);
}

void WorldSweepRow(const TOptions& o) {
  if (o.SweepStep <= 0) return;
  const TPlace start = BenchPlaces()[0];  // where the hero stands now
  const TWorldSweep s = SweepWorld(o.SweepStep, 15);
  std::vector<double> ms;
  for (const TSweptFrame& f : s.Frames) ms.push_back(f.Ms);
  const TSweptFrame worst = s.Worst();
  char what[96], where[32];
  snprintf(what, sizeof what, "world sweep, every %d cells, 8 headings, dist. 15", o.SweepStep);
  snprintf(where, sizeof where, "(%d,%d) %d", worst.X, worst.Z, worst.Dir);
  Row(what,
      {std::accumulate(ms.begin(), ms.end(), 0.0) / std::max<size_t>(1, ms.size()), Median(ms), s.Percentile(99),
       worst.Ms, where, Median(s.Bare), Median(s.Floor), s.Counts},
      {{"median", 1.1}, {"p99", 2.0}});
  NoteSlowestFrames(s, 12);
  StandAt(start);
  SetViewDistance(10);
}

void MapViewRows(const TOptions& o) {
  for (int zoom : {0, 20}) {
    const TMapTiming m = TimeMapView(zoom, o.MapFrames);
    Row("map view, zoom " + std::to_string(zoom), {m.Mean, m.Median, m.P99, m.Worst, "", m.Bare, m.Floor, m.Counts},
        {{"mean", zoom == 0 ? 1.1 : 1.5}});
  }
}

// The game's own loop pace: one frame after another, turning a degree each;
// the resident memory is read at every tenth of the run.
void MemoryRows(const TOptions& o, long floorKb) {
  std::vector<double> ms;
  std::vector<long> tenths;
  for (int k = 1; k <= o.MemoryFrames; ++k) {
    Hero->Dir = k % 361;
    AimCamera();
    ms.push_back(TimeFrame(MainViewFrame));
    if (k % (o.MemoryFrames / 10) == 0) tenths.push_back(ResidentKb());
  }
  printf("\nmain view frames at distance 10 while turning: %d, median %.2f ms\n", o.MemoryFrames, Median(ms));
  printf("resident memory (KiB) after each tenth of them:");
  for (long kb : tenths) printf(" %ld", kb);
  printf("\nresident memory after frame %d: %ld KiB; after frame %d: %ld KiB; growth %ld KiB\n",
         o.MemoryFrames / 10, tenths.front(), o.MemoryFrames, tenths.back(), tenths.back() - tenths.front());
  printf("peak resident memory: %ld KiB\n", PeakResidentKb());
  printf("floor (an SDL OpenGL window of the same size that draws nothing): %ld KiB; the game above it: %ld KiB\n",
         floorKb, tenths.back() - floorKb);
}

// The game's start-up against the floor program's: goal, its first frame
// within 150 ms of the floor's.
// Frames at one place and heading, for a profiler to look at.
void FramesAt(const std::string& at, int frames) {
  int x = 0, z = 0, dir = 0;
  if (sscanf(at.c_str(), "%d,%d,%d", &x, &z, &dir) != 3) return;
  StandAt({"", x, z});
  SetViewDistance(15);
  Hero->Dir = Hero->OldDir = dir;
  AimCamera();
  std::vector<double> ms;
  for (int k = 0; k < frames; ++k) ms.push_back(TimeFrame(MainViewFrame));
  printf("(%d,%d) heading %d, %d frames: median %.2f ms; %u lists, %u binds, %u switches\n", x, z, dir, frames,
         Median(ms), TimedCounts.ListCalls, TimedCounts.TextureBinds, TimedCounts.Switches);
}

// A checksum of the frame the renderer draws, read back before the swap.
uint64_t FrameDigest(void (*render)()) {
  render();
  std::vector<unsigned char> pixels(SDLSystem.Width * SDLSystem.Height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, SDLSystem.Width, SDLSystem.Height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  SDL_GL_SwapBuffers();
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char p : pixels) h = (h ^ p) * 1099511628211ull;
  return h;
}

// Checksums of the map view at every zoom from three places and of the main
// view over the world, one line a frame: two builds that draw the same
// pixels write the same file.
void WriteDigests(const std::string& file) {
  std::FILE* out = std::fopen(file.c_str(), "w");
  if (!out) return;
  for (const TPlace& place : BenchPlaces()) {
    StandAt(place);
    GameKeyUp(SDLK_TAB);
    for (int zoom = -5; zoom <= 24; ++zoom) {
      Map.MapZoom = zoom;
      Map.MapTransition = 90;  // the tilt included
      for (int k = 0; k < 31; ++k) {
        const uint64_t h = FrameDigest(MapViewFrame);
        if (k % 5 == 0 || k == 30) fprintf(out, "map %s zoom %d frame %d %016llx\n", place.Name.c_str(), zoom, k, (unsigned long long)h);
      }
    }
    GameKeyUp(SDLK_TAB);
  }
  SetViewDistance(15);
  for (int x = 0; x <= Map.ColumnCount; x += 8)
    for (int z = 0; z <= Map.LineCount; z += 8) {
      if (!IsPassableCode(Map.Tiles[x][z])) continue;
      StandAt({"", x, z});
      for (int dir = 0; dir < 360; dir += 45) {
        Hero->Dir = Hero->OldDir = dir;
        AimCamera();
        SkyScrollS = SkyScrollT = 0;
        fprintf(out, "main (%d,%d) %d %016llx\n", x, z, dir, (unsigned long long)FrameDigest(MainViewFrame));
      }
    }
  std::fclose(out);
}

void StartUpRows(const std::vector<TStage>& stages, const std::vector<TFloorRun>& floors) {
  printf("\n| %-52s | %8s | %12s |\n|%s|%s|%s|\n", "start-up stage", "ms", "resident KiB", std::string(54, '-').c_str(),
         std::string(10, '-').c_str(), std::string(14, '-').c_str());
  double total = 0;
  double ready = 0;
  for (const TStage& s : stages) {
    printf("| %-52s | %8.1f | %12ld |\n", s.Name.c_str(), s.Ms, s.Kb);
    ready += s.Ms;
    if (s.Name != WarmUpStage) total += s.Ms;
  }
  printf("| %-52s | %8.1f | %12s |\n", "process start to first presented frame", total, "");
  printf("| %-52s | %8.1f | %12s |\n", "process start to the second frame, warmed up", ready, "");
  std::vector<double> firsts;
  for (const TFloorRun& f : floors) firsts.push_back(f.FirstFrameMs);
  const double floor = Median(firsts);
  printf("floor program, process start to first presented frame (median of %zu runs):", firsts.size());
  for (double ms : firsts) printf(" %.1f", ms);
  printf(" ms\nstart-up goal: <= floor + 150 ms = %.1f ms; the game %.1f ms (floor + %.1f ms): %s\n", floor + 150,
         total, total - floor, total <= floor + 150 ? "met" : "NOT met");
  // Stages that run before main or inside another stage, timed again alone.
  double t0 = NowMs();
  SDLSystem.BuildTrigTables();
  const double trig = NowMs() - t0;
  t0 = NowMs();
  ComputeViewTables();
  printf("(alone: trigonometric tables %.2f ms, before main; view tables at distance %d %.2f ms)\n", trig,
         ViewDistance, NowMs() - t0);
}

// The child's side of a walk: its start-up, then the walk, then the two
// yardsticks, interleaved, on one line each: the start-up's stages as
// "name=ms;", then "B F flatF startupMs", then the walk's frames.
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

struct TWalkRun {
  std::string Stages;
  double Bare = 0, Floor = 0, Flat = 0, StartUp = 0;
  std::vector<double> Frames;
};

// This program run as a walk's child with the shader cache in the folder
// given.
TWalkRun RunWalk(const TOptions& o, const std::string& cache, bool warmUp) {
  TWalkRun run;
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  unsetenv("MESA_SHADER_CACHE_DIR");
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return run;
  self[n] = 0;
  std::string cmd = std::string("'") + self + "' --walk-child " + std::to_string(o.WalkChild > 0 ? o.WalkChild : o.Walk);
  if (!warmUp) cmd += " --warm-up 0";
  // A busy X server may refuse a connection: the child is tried again.
  std::string text;
  for (int attempt = 0; attempt < 3 && text.find('\n') == std::string::npos; ++attempt) {
    FILE* child = popen(cmd.c_str(), "r");
    if (!child) return run;
    char line[1 << 12];
    while (fgets(line, sizeof line, child)) text += line;
    pclose(child);
  }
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
  int late = 0, over6 = 0;
  double worstLate = 0;
  for (double ms : r.Frames) {
    elapsed += ms;
    if (ms > 6 * f) ++over6;
    if (elapsed > 1000 && ms > 4 * f) ++late;
    if (elapsed > 1000) worstLate = std::max(worstLate, ms);
  }
  const double med = Median(r.Frames), p99 = Percentile(r.Frames, 99), worst = Percentile(r.Frames, 100);
  printf("| %-44s | %6zu | %5.2f F | %5.2f F | %6.1f ms = %5.1f F | %5.1f F | %3d | %3d | %6.2f | %6.2f | %5.2f | %7.0f | %+7.0f | %-4s | %7.0f |\n",
         what.c_str(), r.Frames.size(), med / f, p99 / f, worst, worst / f, worstLate / f, late, over6, f, r.Bare,
         r.Flat > 0 ? f / r.Flat : 0, r.StartUp, r.StartUp - floorFirst, r.StartUp - floorFirst <= startBound ? "yes" : "NO",
         StageMs(r.Stages, WarmUpStage));
  fflush(stdout);
}

// Each walk twice with a shader cache of its own: first empty, as on a
// player's first run after installing, then as the first run left it.
void WalkRows(const TOptions& o) {
  std::vector<double> firsts;
  for (int k = 0; k < 3; ++k) firsts.push_back(RunFloorProgram("/proc/self/exe", SDLSystem.Width, SDLSystem.Height).FirstFrameMs);
  const double floorFirst = Median(firsts);
  printf("walks of %.0f s, every swap timed; F the floor frame, B the bare frame, flat F the cheaper yardstick, all of\n"
         "the same run; start-up from process start to the first presented frame against the floor program's\n"
         "(median of 3: %.1f ms); goals: first run p99 <= 2 F and after its first second no frame over 4 F, start-up\n"
         "<= floor + 600 ms; every run after median <= 1.1 F, p99 <= 2 F, start-up <= floor + 150 ms\n\n",
         o.Walk, floorFirst);
  printf("| %-44s | %6s | %7s | %7s | %20s | %7s | %3s | %3s | %6s | %6s | %5s | %7s | %7s | %-4s | %7s |\n", "walk",
         "frames", "median", "p99", "worst", "worst>1s", ">4F", ">6F", "F ms", "B ms", "F/flat", "start", "- floor",
         "met", "warm-up");
  printf("|%s|\n", std::string(170, '-').c_str());
  for (bool warmUp : {true, false}) {
    if (!warmUp && !o.CompareWarmUp) break;
    char dir[] = "/tmp/vorna-shader-cache-XXXXXX";
    if (!mkdtemp(dir)) return;
    const std::string tag = warmUp ? "" : ", no warm-up";
    WalkRow("first run, shader cache empty" + tag, RunWalk(o, dir, warmUp), floorFirst, 600);
    WalkRow("next run, shader cache warm" + tag, RunWalk(o, dir, warmUp), floorFirst, 150);
    const std::string remove = std::string("rm -rf '") + dir + "'";
    if (system(remove.c_str()) != 0) printf("(could not remove %s)\n", dir);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double mainEntry = NowMs();
  const double processToMain = MsSinceProcessStart();
  if (argc == 3 && std::string(argv[1]) == "--floor") {
    int w = 1024, h = 768;
    sscanf(argv[2], "%dx%d", &w, &h);
    return RunFloorWindow(w, h, mainEntry, processToMain);
  }
  const TOptions o = ReadOptions(argc, argv);
  if (!StartProcessLog()) return 1;
  RandSeed(20240601);
  LimitFrameRate = false;
  SDLSystem.Width = 1024;
  SDLSystem.Height = 768;
  SDLSystem.Bpp = 32;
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

  printf("renderer: %s (%s); cpu: %s, %ld cores; window %ux%u\n",
         reinterpret_cast<const char*>(glGetString(GL_RENDERER)), reinterpret_cast<const char*>(glGetString(GL_VERSION)),
         CpuModel().c_str(), sysconf(_SC_NPROCESSORS_ONLN), SDLSystem.Width, SDLSystem.Height);
  printf("load average at start: %s; %d main-view frames per heading; %s\n\n", loadBefore.c_str(), o.Frames,
         CpuClock ? "CPU time of the process" : "wall clock");
  if (o.EditWalkRounds > 0) {
    PrintEditWalk(100, o.EditWalkRounds);
    SDLSystem.QuitApplication();
  }
  if (!o.Digest.empty()) {
    WriteDigests(o.Digest);
    SDLSystem.QuitApplication();
  }
  if (!o.At.empty()) {
    FramesAt(o.At, o.Frames);
    SDLSystem.QuitApplication();
  }
  TableHead();

  std::vector<double> bare, floor, flats;
  for (int k = 0; k < 200; ++k) {
    bare.push_back(TimeFrame(BareFrame));
    floor.push_back(TimeFrame(FloorFrame));
    flats.push_back(TimeFrame(FlatFloorFrame));
  }
  const double b = Median(bare), f = Median(floor), flat = Median(flats);
  Row("bare frame (B): glClear and swap", {b, b, Percentile(bare, 99), Percentile(bare, 100), "", b, f, {}});
  Row("floor frame (F): sky, ground to the fog's end", {f, f, Percentile(floor, 99), Percentile(floor, 100), "", b, f, {}});
  Row("flat floor: a window of the ground's texture", {flat, flat, Percentile(flats, 99), Percentile(flats, 100), "", b, f, {}});

  std::FILE* csv = o.Csv.empty() ? nullptr : std::fopen(o.Csv.c_str(), "w");
  MainViewRows(o, csv);
  if (csv) std::fclose(csv);
  WorldSweepRow(o);
  MapViewRows(o);
  for (const std::string& note : Notes) printf("\n%s\n", note.c_str());
  for (const TPlace& place : BenchPlaces()) PrintBreakdown(place, 15, 180, o.Rounds);
  StandAt(BenchPlaces()[0]);
  SetViewDistance(10);
  std::vector<TFloorRun> floors;
  for (int k = 0; k < 3; ++k) floors.push_back(RunFloorProgram("/proc/self/exe", SDLSystem.Width, SDLSystem.Height));
  StartUpRows(stages, floors);
  MemoryRows(o, floors.front().Kb);
  printf("load average at end: %s\n", LoadAverage().c_str());
  SDLSystem.QuitApplication();
}
