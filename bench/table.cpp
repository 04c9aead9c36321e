/*
 * Prints a table of frame times to stdout: TableHead writes the header and the rule under it, then
 * each Row call adds one line. Row divides by the bare and floor times it is given, so both must
 * be nonzero.
 */
#include "bench/table.h"

#include <cstdio>

namespace {

// With no frames counted the mean is 0, not a division by zero.
double PerFrame(double sum, int frames) { return frames > 0 ? sum / frames : 0; }

double Figure(const TFigures& f, const std::string& figure) {
  // Any name but mean or median reads as P99.
  return figure == "mean" ? f.Mean : figure == "median" ? f.Median : f.P99;
}

}  // namespace

void TableHead() {
  printf("| %-50s | %7s | %7s | %7s | %12s | %6s | %6s | %6s | %6s | %6s | %6s | %6s | %6s | %6s | %-26s | %-8s |\n",
         "frame (ms, swap included)", "mean", "median", "worst", "worst at", "mean/B", "p99/B", "worst/B", "mean/F",
         "p99/F", "worst/F", "lists", "binds", "switch", "goal", "met");
  // Each is the column's width in Row plus its two spaces.
  const int widths[] = {52, 9, 9, 9, 14, 8, 8, 8, 8, 8, 8, 8, 8, 8, 28, 10};
  for (int w : widths) printf("|%s", std::string(w, '-').c_str());
  printf("|\n");
}

// Each goal is shown in F and in B, and met when its figure is within it.
void Row(const std::string& what, const TFigures& f, const std::vector<TGoal>& goals) {
  std::string goal, met;
  for (const TGoal& g : goals) {
    char text[64];
    // Bounds are multiples of F: 2.0 F, with F 3 ms and B 2 ms, reads 3.0 B.
    snprintf(text, sizeof text, "%s%s <= %.1f F (%.1f B)", goal.empty() ? "" : ", ", g.Figure, g.Bound,
             g.Bound * f.Floor / f.Bare);
    goal += text;
    met += std::string(met.empty() ? "" : ", ") + (Figure(f, g.Figure) <= g.Bound * f.Floor ? "yes" : "NO");
  }
  const TCountMean& c = f.Counts;
  printf("| %-50s | %7.2f | %7.2f | %7.2f | %12s | %6.2f | %6.2f | %6.2f | %6.2f | %6.2f | %6.2f | %6.0f | %6.0f | %6.0f "
         "| %-26s | %-8s |\n",
         what.c_str(), f.Mean, f.Median, f.Worst, f.Where.c_str(), f.Mean / f.Bare, f.P99 / f.Bare, f.Worst / f.Bare,
         f.Mean / f.Floor, f.P99 / f.Floor, f.Worst / f.Floor, PerFrame(c.ListCalls, c.Frames),
         PerFrame(c.TextureBinds, c.Frames), PerFrame(c.Switches, c.Frames), goal.c_str(), met.c_str());
  fflush(stdout);
}
