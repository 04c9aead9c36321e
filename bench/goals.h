// The goals the benchmark holds the game to, in F (the floor frame) unless
// in ms. The rows and the notes above the tables print them from here.
#pragma once
#include <vector>

// A goal on a row of the frame table: the figure it bounds ("mean",
// "median" or "p99") and the bound in F.
struct TGoal {
  const char* Figure;
  double Bound;
};

namespace Goals {

const std::vector<TGoal> MainViewAtStart = {{"mean", 1.5}};  // the start, view distance 15
const std::vector<TGoal> WorldSweep = {{"median", 1.1}, {"p99", 2.0}};
const std::vector<TGoal> MapViewZoom0 = {{"mean", 1.1}};
const std::vector<TGoal> MapViewZoom20 = {{"mean", 1.5}};

// The first presented frame, at most this many ms after the floor
// program's; on a player's first run, with the shader cache empty, the
// walks allow more.
const double StartUpOverFloorMs = 150;
const double FirstRunStartUpOverFloorMs = 600;

// A walk's frames: p99 on every run, and after the first run's first second
// no frame over LateFrame; every run after it a median of at most
// NextRunMedian. The walk's rows also count the frames over CountedOver.
const double WalkP99 = 2;
const double LateFrame = 4;
const double NextRunMedian = 1.1;
const double CountedOver = 6;

}  // namespace Goals
