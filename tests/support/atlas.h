// The world atlas as a test writes it: one picture per tile code in the
// game's layout of the atlas.
#pragma once
#include <functional>
#include <string>

#include "tests/support/testsupport.h"
#include "world/file/AtlasLayout.h"

// A TGA atlas of cells of `cell` texels: the texel (x, y) of the cell of
// `code` (x, y from the cell's top left) is paint(code, x, y).
inline void WriteAtlasPicture(const std::string& path, int cell, bool alpha,
                              const std::function<Rgba(int code, int x, int y)>& paint) {
  WriteTga(path, AtlasColumns * cell, AtlasRows * cell, alpha,
           [&](int x, int y) { return paint((y / cell) * AtlasColumns + x / cell, x % cell, y % cell); });
}
