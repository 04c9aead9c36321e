// The frame table: one row a kind of frame, its figures in ms, in B and in F,
// the GL calls per frame, and its goals with whether they are met.
#pragma once
#include <string>
#include <vector>

#include "bench/framebench.h"
#include "bench/goals.h"

// A row's figures in ms, with the bare frame B and the floor frame F of the
// same run and the mean counts of GL calls per frame.
struct TFigures {
  double Mean, Median, P99, Worst;
  std::string Where;
  double Bare, Floor;
  TCountMean Counts;
};

void TableHead();
void Row(const std::string& what, const TFigures& f, const std::vector<TGoal>& goals = {});
