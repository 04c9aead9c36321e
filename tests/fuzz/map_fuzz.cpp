// The map reader over arbitrary file bytes: it must never touch a cell
// outside the grid, and a map it accepts keeps to the grid's bounds. Read
// again going on past errors, as the map maker's tool reads, it stays as
// bounded.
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
  const size_t maxErrors = 50;
  TMapReading all = ReadMap(name, map, maxErrors);
  if (all.Errors.size() > maxErrors || all.LineValues.size() > size_t(MaxMapLines) ||
      all.Errors.empty() != failure.empty())
    abort();
  for (int32_t values : all.LineValues)
    if (values < 0 || values > MaxLineValues) abort();
  for (const TMapError& e : all.Errors)
    if (e.Line < 0 || e.Line > MaxMapLines + 1 || e.Column < 0) abort();
  return 0;
}
