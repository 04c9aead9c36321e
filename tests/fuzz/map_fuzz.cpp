// The map reader over arbitrary file bytes: it must never touch a cell
// outside the grid, and a map it accepts keeps to the grid's bounds.
#include <cstdlib>

#include "tests/fuzz/fuzzsupport.h"
#include "world/VornaTiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string name = ScratchFile("-map.txt");
  static TTileMap map;
  WriteScratch(name, data, size);
  std::string failure = ReadMapFile(name, map);
  if (failure.empty() && (map.ColumnCount < 0 || map.ColumnCount > MaxLineValues || map.LineCount < 0 ||
                          map.LineCount > MaxMapLines))
    abort();
  return 0;
}
