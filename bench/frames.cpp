// The timed frames: the bare frame, the main view by heading at a place and
// view distance, and the map view.
#include <SDL/SDL.h>
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <time.h>

#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "bench/framebench.h"
#include "game/game.h"
#include "game/parts.h"
#include "hud/mapview/mapview.h"
#include "shell/KebSdlMain.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"
#include "world/file/WorldCells.h"

// Both start-up values: CpuClock is set before the frames by ReadOptions, and TimedCounts is
// overwritten by each TimeFrame call.
bool CpuClock = false;
TGLCounts TimedCounts;

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The frame clock: the monotonic clock, or with CpuClock the CPU time of the
// whole process (the renderer's threads included), which a loaded machine
// moves much less.
static double FrameClockMs() {
  // In CPU time, waiting costs nothing: a span in which the process sleeps adds no milliseconds,
  // so these figures can't be compared with those of the monotonic clock.
  if (!CpuClock) return NowMs();
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

double TimeFrame(void (*render)()) {
  SDL_PumpEvents();  // keeps the X queue drained; outside the timed span
  // Cleared here and copied out after the span, so TimedCounts holds one frame's counts. Callers
  // that want them must read them before the next TimeFrame.
  FrameCounts = TGLCounts();
  const double t0 = FrameClockMs();
  render();
  SDL_GL_SwapBuffers();
  // The swap may return while GL still has work queued; waiting for it here puts the whole cost of
  // the frame inside its own span instead of the next one.
  glFinish();
  const double ms = FrameClockMs() - t0;
  TimedCounts = FrameCounts;
  return ms;
}

void MainViewFrame() {
  TickMainView(0);
  RenderMainView();
}

// The tilt moves one step after each drawing, so the view settles over repeated calls; TimeMapView
// runs untimed frames first for that reason.
void MapViewFrame() {
  RenderMapView();
  Map.MapTransition = NextMapTilt(Map.MapTransition);
}

void BareFrame() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

// Keeps sums; a reader divides them by Frames, which is 0 until something is added.
void TCountMean::Add(const TGLCounts& c) {
  ListCalls += c.ListCalls;
  TextureBinds += c.TextureBinds;
  Switches += c.Switches;
  Frames += 1;
}

// Takes a copy, so the sort leaves the caller's order alone, which the heading sweep needs because
// its index is the heading. For 1, 2, 4, 9 the result is (2 + 4) / 2 = 3.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // With 361 values, p = 99 gives 357.39, so index 357; p = 100 gives 361, pulled back to 360, the
  // largest value.
  return v[std::min(v.size() - 1, static_cast<size_t>(p / 100 * v.size()))];
}

double THeadingSweep::Mean() const { return std::accumulate(Ms.begin(), Ms.end(), 0.0) / Ms.size(); }
double THeadingSweep::Median() const { return ::Median(Ms); }
// The index is the heading because SweepHeadings adds one median per degree from 0; of equal times
// the lowest heading wins.
int THeadingSweep::Worst() const { return static_cast<int>(std::max_element(Ms.begin(), Ms.end()) - Ms.begin()); }
double THeadingSweep::BareMedian() const { return ::Median(Bare); }
double THeadingSweep::FloorMedian() const { return ::Median(Floor); }

namespace {

bool IsTree(int c) { return TileCode(c).Shape == TTileShape::Tree; }

// Cells of a kind within 15 cells of (x, z).
int Density(int x, int z, bool (*kind)(int)) {
  // The area is a square of 31 by 31 cells with (x, z) itself in it; near the border the cells
  // outside the grid are left out, so the count is lower there.
  int n = 0;
  for (int i = x - 15; i <= x + 15; ++i)
    for (int j = z - 15; j <= z + 15; ++j)
      if (IsGridCell(Map, i, j) && kind(Map.Tiles[i][j])) ++n;
  return n;
}

// The open cell with the most cells of the kind around it.
TPlace DensestPlace(const std::string& name, bool (*kind)(int)) {
  TPlace best{name, HeroStartX, HeroStartZ};
  // Below any count, so the first open cell is taken even with none of the kind around it. After
  // that only a higher count replaces it, and ties keep the earlier cell.
  int most = -1;
  for (int x = 0; x <= Map.ColumnCount; ++x)
    for (int z = 0; z <= Map.LineCount; ++z) {
      if (!IsPassableCode(Map.Tiles[x][z])) continue;
      const int n = Density(x, z, kind);
      if (n > most) {
        most = n;
        best.X = x;
        best.Z = z;
      }
    }
  return best;
}

// The open cell nearest to the cell two steps before the Madusa.
TPlace BesideTheMadusa() {
  TPlace best{"beside the Madusa", StillMonsterX, StillMonsterZ - 2};
  for (int r = 2; r <= 6; ++r)
    for (int dx = -r; dx <= r; ++dx)
      for (int dz = -r; dz <= r; ++dz) {
        const int x = StillMonsterX + dx, z = StillMonsterZ + dz;
        // Only the outline of the square at distance r is tested, since the smaller ones have been
        // tried; the first hit is therefore on the closest ring with an open cell.
        if (std::max(std::abs(dx), std::abs(dz)) == r && IsGridCell(Map, x, z) && IsPassableCode(Map.Tiles[x][z])) {
          best.X = x;
          best.Z = z;
          return best;
        }
      }
  return best;
}

// The chasing monsters' offsets from the hero where they were spawned.
double SpawnDX[MaxMonsters], SpawnDZ[MaxMonsters];
bool HaveSpawnOffsets = false;

}  // namespace

std::vector<TPlace> BenchPlaces() {
  // The start is the hero's cell at the time of the call, so this has to run before StandAt moves
  // him. Callers rely on the start being at index 0.
  return {{"start", Hero->CellX, Hero->CellZ}, DensestPlace("forest", IsTree), DensestPlace("village", IsBlockCode),
          BesideTheMadusa()};
}

void StandAt(const TPlace& place) {
  // Measured once, on the first call, while the hero is still where the monsters were spawned
  // around him; measured later, the offsets would depend on the previous place.
  if (!HaveSpawnOffsets) {
    for (int32_t i = 0; i < MonsterCount; ++i) {
      SpawnDX[i] = Monsters[i]->X - Hero->X;
      SpawnDZ[i] = Monsters[i]->Z - Hero->Z;
    }
    HaveSpawnOffsets = true;
  }
  *Hero = tbrek();
  // The half puts him in the middle of the cell: cell 12 becomes 12.5. The hero was just replaced
  // by a new one, so callers set their heading after this call, not before.
  PutHeroAt(place.X + 0.5f, place.Z + 0.5f, Hero->Dir);
  for (int32_t i = 0; i < MonsterCount; ++i) {
    if (Monsters[i]->Behaviour != BehaviourChase) continue;
    Monsters[i]->X = Hero->X + SpawnDX[i];
    Monsters[i]->Z = Hero->Z + SpawnDZ[i];
  }
}

void SetViewDistance(int cells) {
  // What the x and z keys do.
  ViewDistance = cells;
  ComputeViewTables();
  SetFogRange();
}

THeadingSweep SweepHeadings(int framesPerHeading) {
  THeadingSweep sweep;
  for (int dir = 0; dir <= 360; ++dir) {
    Hero->Dir = Hero->OldDir = dir;
    AimCamera();
    // The yardsticks are drawn between the view's frames, so a change in the machine's load during
    // the sweep falls on all three alike.
    sweep.Bare.push_back(TimeFrame(BareFrame));
    sweep.Floor.push_back(TimeFrame(FloorFrame));
    std::vector<double> frames;
    for (int k = 0; k < framesPerHeading; ++k) {
      frames.push_back(TimeFrame(MainViewFrame));
      sweep.Counts.Add(TimedCounts);
    }
    sweep.Ms.push_back(Median(frames));
  }
  return sweep;
}

TMapTiming TimeMapView(int zoom, int frames) {
  GameKeyUp(SDLK_TAB);  // into the map view, as the player does
  Map.MapZoom = zoom;
  for (int k = 0; k < 30; ++k) TimeFrame(MapViewFrame);  // the map tilts flat
  std::vector<double> ms, bare, floor;
  TCountMean counts;
  for (int k = 0; k < frames; ++k) {
    bare.push_back(TimeFrame(BareFrame));
    floor.push_back(TimeFrame(FloorFrame));
    ms.push_back(TimeFrame(MapViewFrame));
    counts.Add(TimedCounts);
  }
  GameKeyUp(SDLK_TAB);
  // Percentile 100 is the slowest frame. The mean divides by the number of frames, so at least one
  // is needed; ReadOptions sees to that.
  return {std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size(),
          Median(ms),
          Percentile(ms, 99),
          Percentile(ms, 100),
          Median(bare),
          Median(floor),
          counts};
}

TWorldSweep SweepWorld(int step, int distance) {
  TWorldSweep sweep;
  SetViewDistance(distance);
  // A step of 4 visits cells 0, 4, 8 and so on. The step must be above 0 or the loops would not
  // end; WorldSweepRow returns early for 0.
  for (int x = 0; x <= Map.ColumnCount; x += step)
    for (int z = 0; z <= Map.LineCount; z += step) {
      if (!IsPassableCode(Map.Tiles[x][z])) continue;
      StandAt({"", x, z});
      sweep.Bare.push_back(TimeFrame(BareFrame));
      sweep.Floor.push_back(TimeFrame(FloorFrame));
      // Stops at 315, as 360 would repeat heading 0.
      for (int dir = 0; dir < 360; dir += 45) {
        Hero->Dir = Hero->OldDir = dir;
        AimCamera();
        sweep.Frames.push_back({x, z, dir, TimeFrame(MainViewFrame)});
        sweep.Counts.Add(TimedCounts);
      }
    }
  return sweep;
}

double TWorldSweep::Percentile(double p) const {
  std::vector<double> ms;
  for (const TSweptFrame& f : Frames) ms.push_back(f.Ms);
  return ::Percentile(ms, p);
}

TSweptFrame TWorldSweep::Worst() const {
  TSweptFrame worst{0, 0, 0, 0};
  for (const TSweptFrame& f : Frames)
    if (f.Ms > worst.Ms) worst = f;
  return worst;
}
