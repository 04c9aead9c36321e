/*
 * Goes through the command line two words at a time and puts the values it knows over the defaults
 * of TOptions. An unknown key is skipped together with its value, and a later pair overrides an
 * earlier one with the same key.
 */
#include "bench/options.h"

#include <algorithm>
#include <cstdlib>

#include "bench/framebench.h"

TOptions ReadOptions(int argc, char** argv) {
  TOptions o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--frames") o.Frames = std::max(1, atoi(argv[i + 1]));
    // MemoryRows takes a remainder by a tenth of this number, which would be a division by zero
    // below 10.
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
    if (key == "--hold-clock") o.HoldClock = static_cast<float>(atof(argv[i + 1]));
    if (key == "--edit-walk") o.EditWalkRounds = std::max(0, atoi(argv[i + 1]));
    if (key == "--walk") o.Walk = std::max(0.0, atof(argv[i + 1]));
    if (key == "--walk-child") o.WalkChild = std::max(0.0, atof(argv[i + 1]));
    if (key == "--warm-up") o.WarmUp = atoi(argv[i + 1]) != 0;
    if (key == "--compare-warm-up") o.CompareWarmUp = atoi(argv[i + 1]) != 0;
  }
  return o;
}
