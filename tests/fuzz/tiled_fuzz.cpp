// from-tiled's TMX reader over arbitrary file bytes: whatever it accepts is
// a world the map file can hold, every code one with a tile, and whatever
// it refuses comes with a bounded list of reasons. A tileset named in the
// input resolves beside the scratch file, where none exists.
#include <cstdlib>

#include "tests/fuzz/fuzzsupport.h"
#include "tools/vornamap/Tmx.h"
#include "world/file/TileCodes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string name = ScratchFile("-world.tmx");
  WriteScratch(name, data, size);
  TTmxWorld world;
  std::vector<TTmxMessage> errors;
  const bool read = ReadTmx(name, world, errors);
  if (read != errors.empty() || errors.size() > 22) abort();
  if (!read) return 0;
  if (world.Width < 1 || world.Width > 256 || world.Height < 1 || world.Height > 256 ||
      world.Codes.size() != size_t(world.Width) * size_t(world.Height))
    abort();
  for (uint8_t code : world.Codes)
    if (code >= TileCodeCount) abort();
  return 0;
}
