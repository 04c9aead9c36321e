// The frame benchmark's measuring parts: the clock, the timed start-up, the
// frames and their yardsticks, the sweeps, the walk, and the children it runs
// of itself.
#pragma once
#include <string>
#include <vector>

#include "toolkit/glcount.h"

// Milliseconds on the monotonic clock.
double NowMs();

// ---- Start-up --------------------------------------------------------------
struct TStage {
  std::string Name;
  double Ms;
  long Kb;  // resident memory when the stage ended
};

// Runs the game's start-up without the full-screen question and its first
// frame, timing each stage in the game's own order, and with warmUp (as the
// game plays) its second pass, which runs the GL warm-up before it draws.
// mainEntry is NowMs() and processToMain MsSinceProcessStart() at the top of
// main.
std::vector<TStage> TimedStartUp(double mainEntry, double processToMain, bool warmUp = true);
inline const char* const FirstFrameStage = "first frame presented";
inline const char* const WarmUpStage = "GL warm-up and the second frame";

// ---- Frames ----------------------------------------------------------------
// One frame: the renderer, the buffer swap and a finish, in milliseconds of
// the monotonic clock, or of the process's CPU time when CpuClock is set.
extern bool CpuClock;
double TimeFrame(void (*render)());
void BareFrame();  // glClear and nothing drawn
// A frame of a view as play moves it on and draws it.
void MainViewFrame();
void MapViewFrame();
// The yardstick F, the floor of any 3D view: the sky above a ground plane
// that reaches to the fog's end at view distance 15, seen in the game's
// perspective, mipmapped, fogged and depth-tested; every pixel drawn once.
void FloorFrame();
// A cheaper yardstick: one quad filling the window with the ground's texture
// magnified, no depth, fog or lighting.
void FlatFloorFrame();
// What the last timed frame asked of GL.
extern TGLCounts TimedCounts;

// The counts of the frames added, for their mean per frame.
struct TCountMean {
  double ListCalls = 0, TextureBinds = 0, Switches = 0;
  int Frames = 0;
  void Add(const TGLCounts& c);
};

struct THeadingSweep {
  std::vector<double> Ms;  // per heading 0 to 360, median of its frames
  std::vector<double> Bare;  // one bare frame per heading, interleaved
  std::vector<double> Floor;  // and one floor frame F
  TCountMean Counts;
  double Mean() const;
  double Median() const;
  int Worst() const;  // the heading of the slowest median
  double BareMedian() const;
  double FloorMedian() const;
};

struct TPlace {
  std::string Name;
  int X, Z;
};

// Where the hero stands: the start, the open cells with the most trees and
// the most blocks (houses, walls) around them, and beside the waving Madusa.
std::vector<TPlace> BenchPlaces();
// Puts the hero on the place's cell; the chasing monsters keep their offset
// from the hero, as they would once they had caught up.
void StandAt(const TPlace& place);
void SetViewDistance(int cells);
THeadingSweep SweepHeadings(int framesPerHeading);

// The main view at one heading built up step by step from the bare frame.
void PrintBreakdown(const TPlace& place, int distance, int heading, int rounds);

// The whole world: every step-th walkable cell on both axes, eight headings
// each, with a bare frame timed at every cell.
struct TSweptFrame {
  int X, Z, Dir;
  double Ms;
};
struct TWorldSweep {
  std::vector<TSweptFrame> Frames;
  std::vector<double> Bare;
  std::vector<double> Floor;
  TCountMean Counts;
  double Percentile(double p) const;  // of the frames' times
  TSweptFrame Worst() const;
};
TWorldSweep SweepWorld(int step, int distance);

struct TMapTiming {
  double Mean, Median, P99, Worst, Bare, Floor;
  TCountMean Counts;
};
TMapTiming TimeMapView(int zoom, int frames);

// Frames of a walk north from the start as play, in the edit mode, and
// painting every cell ahead.
void PrintEditWalk(int frames, int rounds);

// The real program walking: the game's own loop pass (events, movement,
// drawing, swap), the hero held walking forward and turning where a wall
// stops it. Every swap-to-swap time in ms, the first included.
std::vector<double> WalkFrames(double seconds);

// ---- Children --------------------------------------------------------------
// This program run again with the arguments given, its output read whole
// (whole says whether it is). "" when this program cannot be found or the
// output is not whole.
std::string RunSelf(const std::string& arguments, bool (*whole)(const std::string& output));
// The floor program: this program run as a bare SDL OpenGL window of the
// given size that draws nothing (a child process). Its resident memory, -1
// if it failed, and the milliseconds from its process start to its first
// presented frame.
struct TFloorRun {
  long Kb = -1;
  double FirstFrameMs = -1;
};
TFloorRun RunFloorProgram(int width, int height);
// The child's side: opens the window, presents the first frame and a few
// more, prints its resident memory and the first frame's time. mainEntry
// and processToMain as for TimedStartUp.
int RunFloorWindow(int width, int height, double mainEntry, double processToMain);

// ---- Figures ---------------------------------------------------------------
double Median(std::vector<double> v);
double Percentile(std::vector<double> v, double p);  // p from 0 to 100
