// The program's pseudo-random generator, seeded once at start.
#pragma once
#include <cstdint>

void RandSeed(uint64_t seed);
// A uniform integer from 0 to n - 1 (0 when n <= 0).
int32_t Random(int32_t n);
