// The benchmark's command line: each option a pair of words, read in any
// order; a number out of range is pulled into it.
#pragma once
#include <string>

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
  float HoldClock = -1;  // 0 or more: the game's clock stands at this many ms
  int EditWalkRounds = 0;  // above 0: only the painting-while-walking rows
  double Walk = 0;  // above 0: only the walks, this many seconds each
  double WalkChild = 0;  // the child's side of one walk
  bool WarmUp = true;  // the GL warm-up after the first frame, as the game runs it
  bool CompareWarmUp = false;  // the walks also without the warm-up
};

// Also sets CpuClock from --cpu-clock.
TOptions ReadOptions(int argc, char** argv);
