// The world to-tiled converted travels in the Tiled map as its base, so
// that from-tiled can merge Tiled's save with what the file holds by then.
#pragma once
#include <cstdint>
#include <string>

#include "tools/vornamap/Tmx.h"

// The base property's value for a map file's bytes; "" after a warning when
// the file is too large to carry.
std::string BaseValue(const std::string& fileName, const std::string& bytes);

// Writes Tiled's world as the map file out. The base is what the map's
// last save wrote onto out (TiledSession.h), else the world it was opened
// from when that is out. When out holds another world by now, the two are
// merged cell by cell: a cell Tiled left as it was takes out's code, a cell
// Tiled changed takes Tiled's; where out changed it too, to another code,
// out's world is first kept beside it as <stem>-replaced-<date>-<time>.txt.
// Where no merge is possible, out's world is kept so too before it is
// written over. What could not be merged, and the cells both sides changed,
// are said on standard error. The exit code.
int WriteTiledWorld(const TTmxWorld& tiled, const std::string& out);
