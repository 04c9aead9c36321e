// The rows of the frame table, the notes under it, the start-up and the
// memory figures.
#include <algorithm>
#include <cstdio>
#include <numeric>

#include "actors/brekdef.h"
#include "bench/procfs.h"
#include "bench/report.h"
#include "bench/table.h"
#include "game/game.h"
#include "shell/KebSdlMain.h"
#include "shell/TrigTables.h"
#include "world/VornaTiles.h"

namespace {

// Lines printed under the table.
std::vector<std::string> Notes;

// The sweep's slowest frames drawn again where they were: a frame that is
// fast the second time paid for something once (the renderer building code
// for a new combination of state) rather than for its scene.
void NoteSlowestFrames(const TWorldSweep& s, size_t n) {
  // A copy, because the order by time is wanted here alone and the sweep's own frames stay in the
  // order they were drawn.
  std::vector<TSweptFrame> slowest = s.Frames;
  std::sort(slowest.begin(), slowest.end(), [](const TSweptFrame& a, const TSweptFrame& b) { return a.Ms > b.Ms; });
  slowest.resize(std::min(n, slowest.size()));
  std::string note = "world sweep, slowest frames (ms in the sweep -> again, median of 5; lists/binds/switches):";
  for (const TSweptFrame& f : slowest) {
    StandAt({"", f.X, f.Z});
    // Set after StandAt, which replaces the hero and with him the heading.
    Hero->Dir = Hero->OldDir = f.Dir;
    AimCamera();
    std::vector<double> again;
    for (int k = 0; k < 5; ++k) again.push_back(TimeFrame(MainViewFrame));
    char text[160];
    // A line such as 9.50 -> 2.10 points to a cost paid once, 9.50 -> 9.40 to a costly scene. The
    // counts are those of the last of the five repeats.
    snprintf(text, sizeof text, "\n  (%d,%d) %d: %.2f -> %.2f; %u/%u/%u", f.X, f.Z, f.Dir, f.Ms, Median(again),
             TimedCounts.ListCalls, TimedCounts.TextureBinds, TimedCounts.Switches);
    note += text;
  }
  // Kept until PrintNotes, so that the text does not break into the rows of the table still to be
  // printed.
  Notes.push_back(note);
}

}  // namespace

void YardstickRows() {
  std::vector<double> bare, floor, flats;
  // One of each per round, so that a slow spell of the machine does not fall on one yardstick
  // alone.
  for (int k = 0; k < 200; ++k) {
    bare.push_back(TimeFrame(BareFrame));
    floor.push_back(TimeFrame(FloorFrame));
    flats.push_back(TimeFrame(FlatFloorFrame));
  }
  const double b = Median(bare), f = Median(floor), flat = Median(flats);
  // The median also stands in the place where the other rows give the mean, so a few slow frames
  // do not move the yardstick's figure.
  Row("bare frame (B): glClear and swap", {b, b, Percentile(bare, 99), Percentile(bare, 100), "", b, f, {}});
  Row("floor frame (F): sky, ground to the fog's end", {f, f, Percentile(floor, 99), Percentile(floor, 100), "", b, f, {}});
  Row("flat floor: a window of the ground's texture", {flat, flat, Percentile(flats, 99), Percentile(flats, 100), "", b, f, {}});
}

void MainViewRows(const TOptions& o) {
  // Stays null without a file name or when the file can't be opened; the rows are then printed all
  // the same and the CSV lines are left out.
  std::FILE* csv = o.Csv.empty() ? nullptr : std::fopen(o.Csv.c_str(), "w");
  // Fetched once before the loop moves the hero, since the first place is wherever he stands now.
  const std::vector<TPlace> places = BenchPlaces();
  for (size_t p = 0; p < places.size(); ++p) {
    const TPlace& place = places[p];
    // A negative number leaves all places in; otherwise 0 is the start, 1 the forest, 2 the
    // village and 3 the cell beside the Madusa.
    if (o.OnlyPlace >= 0 && o.OnlyPlace != static_cast<int>(p)) continue;
    for (int distance : {4, 10, 15}) {
      if (o.OnlyDistance >= 0 && o.OnlyDistance != distance) continue;
      StandAt(place);
      SetViewDistance(distance);
      const THeadingSweep s = SweepHeadings(o.Frames);
      const int worst = s.Worst();
      char what[96];
      snprintf(what, sizeof what, "main view, %s (%d,%d), distance %d", place.Name.c_str(), place.X, place.Z, distance);
      Row(what,
          {s.Mean(), s.Median(), Percentile(s.Ms, 99), s.Ms[worst], "dir " + std::to_string(worst), s.BareMedian(),
           s.FloorMedian(), s.Counts},
          p == 0 && distance == 15 ? Goals::MainViewAtStart : std::vector<TGoal>());
      // Columns: place, distance, heading, then the milliseconds of the view, the bare frame and
      // the floor frame. The view's figure is a median of o.Frames frames, the other two are
      // single frames.
      if (csv)
        for (int d = 0; d <= 360; ++d)
          fprintf(csv, "%s,%d,%d,%.3f,%.3f,%.3f\n", place.Name.c_str(), distance, d, s.Ms[d], s.Bare[d], s.Floor[d]);
    }
  }
  // Puts the hero back at the start with distance 10, the distance that MemoryRows names in its
  // output without setting it.
  StandAt(places[0]);
  SetViewDistance(10);
  if (csv) std::fclose(csv);
}

void WorldSweepRow(const TOptions& o) {
  if (o.SweepStep <= 0) return;
  const TPlace start = BenchPlaces()[0];  // where the hero stands now
  const TWorldSweep s = SweepWorld(o.SweepStep, 15);
  // Collected again as plain numbers for the mean and the median; the divisor below is at least 1,
  // so a sweep without frames gives a mean of 0.
  std::vector<double> ms;
  for (const TSweptFrame& f : s.Frames) ms.push_back(f.Ms);
  const TSweptFrame worst = s.Worst();
  char what[96], where[32];
  snprintf(what, sizeof what, "world sweep, every %d cells, 8 headings, dist. 15", o.SweepStep);
  snprintf(where, sizeof where, "(%d,%d) %d", worst.X, worst.Z, worst.Dir);
  Row(what,
      {std::accumulate(ms.begin(), ms.end(), 0.0) / std::max<size_t>(1, ms.size()), Median(ms), s.Percentile(99),
       worst.Ms, where, Median(s.Bare), Median(s.Floor), s.Counts},
      Goals::WorldSweep);
  // Has to come before the view distance goes back to 10: the repeats are comparable only at the
  // sweep's distance of 15, which SweepWorld left set.
  NoteSlowestFrames(s, 12);
  StandAt(start);
  SetViewDistance(10);
}

void MapViewRows(const TOptions& o) {
  for (int zoom : {0, 20}) {
    const TMapTiming m = TimeMapView(zoom, o.MapFrames);
    Row("map view, zoom " + std::to_string(zoom), {m.Mean, m.Median, m.P99, m.Worst, "", m.Bare, m.Floor, m.Counts},
        zoom == 0 ? Goals::MapViewZoom0 : Goals::MapViewZoom20);
  }
}

void PrintNotes() {
  for (const std::string& note : Notes) printf("\n%s\n", note.c_str());
}

// The game's start-up against the floor program's.
void StartUpRows(const std::vector<TStage>& stages, const std::vector<TFloorRun>& floors) {
  printf("\n| %-52s | %8s | %12s |\n|%s|%s|%s|\n", "start-up stage", "ms", "resident KiB", std::string(54, '-').c_str(),
         std::string(10, '-').c_str(), std::string(14, '-').c_str());
  // The stages follow one another without gaps, so their sum is the time since the process
  // started. total leaves out the warm-up stage and is held to the goal; ready includes it.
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
  // With floor runs of 90, 100 and 140 ms the floor is 100 and the bound 250 ms. The median keeps
  // one slow run from loosening the goal.
  const double floor = Median(firsts), bound = floor + Goals::StartUpOverFloorMs;
  printf("floor program, process start to first presented frame (median of %zu runs):", firsts.size());
  for (double ms : firsts) printf(" %.1f", ms);
  printf(" ms\nstart-up goal: <= floor + %g ms = %.1f ms; the game %.1f ms (floor + %.1f ms): %s\n",
         Goals::StartUpOverFloorMs, bound, total, total - floor, total <= bound ? "met" : "NOT met");
  // Stages that run before main or inside another stage, timed again alone.
  double t0 = NowMs();
  // Filled in place of the game's own tables, which stay untouched by this timing.
  TTrigTables scratch;
  BuildTrigTables(scratch.Cos, scratch.Sin);
  const double trig = NowMs() - t0;
  t0 = NowMs();
  ComputeViewTables();
  printf("(alone: trigonometric tables %.2f ms, before main; view tables at distance %d %.2f ms)\n", trig,
         ViewDistance, NowMs() - t0);
}

// The game's own loop pace: one frame after another, turning a degree each;
// the resident memory is read at every tenth of the run.
void MemoryRows(const TOptions& o, long floorKb) {
  std::vector<double> ms;
  std::vector<long> tenths;
  for (int k = 1; k <= o.MemoryFrames; ++k) {
    // Turns through headings 0 to 360 and round again, so the run keeps meeting different scenes
    // rather than one that is soon settled.
    Hero->Dir = k % 361;
    AimCamera();
    ms.push_back(TimeFrame(MainViewFrame));
    // With 10000 frames this reads the memory at 1000, 2000 and so on up to 10000.
    if (k % (o.MemoryFrames / 10) == 0) tenths.push_back(ResidentKb());
  }
  printf("\nmain view frames at distance 10 while turning: %d, median %.2f ms\n", o.MemoryFrames, Median(ms));
  printf("resident memory (KiB) after each tenth of them:");
  for (long kb : tenths) printf(" %ld", kb);
  // Growth is counted from the first reading, so what is allocated during the first tenth does not
  // show as growth.
  printf("\nresident memory after frame %d: %ld KiB; after frame %d: %ld KiB; growth %ld KiB\n",
         o.MemoryFrames / 10, tenths.front(), o.MemoryFrames, tenths.back(), tenths.back() - tenths.front());
  printf("peak resident memory: %ld KiB\n", PeakResidentKb());
  printf("floor (an SDL OpenGL window of the same size that draws nothing): %ld KiB; the game above it: %ld KiB\n",
         floorKb, tenths.back() - floorKb);
}

void FramesAt(const std::string& at, int frames) {
  int x = 0, z = 0, dir = 0;
  // All three numbers must be there; otherwise nothing is drawn or printed.
  if (sscanf(at.c_str(), "%d,%d,%d", &x, &z, &dir) != 3) return;
  StandAt({"", x, z});
  SetViewDistance(15);
  Hero->Dir = Hero->OldDir = dir;
  AimCamera();
  std::vector<double> ms;
  // The median covers all the frames, while the counts printed with it are the last frame's.
  for (int k = 0; k < frames; ++k) ms.push_back(TimeFrame(MainViewFrame));
  printf("(%d,%d) heading %d, %d frames: median %.2f ms; %u lists, %u binds, %u switches\n", x, z, dir, frames,
         Median(ms), TimedCounts.ListCalls, TimedCounts.TextureBinds, TimedCounts.Switches);
}
