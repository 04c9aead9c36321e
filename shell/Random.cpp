/*
 * Draws integers from one shared generator, which starts from seed 1.
 */
#include "shell/Random.h"

#include <random>

static std::mt19937_64 Generator(1);

void RandSeed(uint64_t seed) { Generator.seed(seed); }

int32_t Random(int32_t n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int32_t>(0, n - 1)(Generator);
}
