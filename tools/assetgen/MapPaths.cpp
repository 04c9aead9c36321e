// Roads and paths joining the places, drawn as straight runs along the grid.
// Where a run crosses water it becomes a bridge laid in its direction.
#include <algorithm>
#include <cstdlib>

#include "tools/assetgen/MapCanvas.h"
#include "world/file/TileCodes.h"

namespace {

using namespace codes;

bool KeepsItsCell(uint8_t c) {
  bool flatOrGround = c == BrownGround || c == WhiteGround || c == Sand || c == RedFlowers ||
                      c == BlueFlowers;
  bool nature = c <= 4 || c == 70 || (c >= 61 && c <= 66) || c == 35 || (c >= 37 && c <= 39) ||
                c == 69 || c == 94 || c == BrownRocks || c == GreenRocks || c == GreenTree ||
                c == OrangeTree || c == WhiteTree;
  return !(flatOrGround || nature || IsWaterCode(c));  // roads, bridges and buildings stay
}

// A path through the corners, each leg straight along x or along z.
void Path(WorldMap& map, std::initializer_list<std::pair<int, int>> corners, uint8_t surface = DirtPath) {
  auto it = corners.begin();
  int x = it->first, z = it->second;
  for (++it; it != corners.end(); ++it) {
    int tx = it->first, tz = it->second;
    bool alongX = tz == z;
    if (!alongX && tx != x) std::abort();  // legs are straight by design
    int steps = std::max(std::abs(tx - x), std::abs(tz - z));
    int sx = (tx > x) - (tx < x), sz = (tz > z) - (tz < z);
    for (int i = 0; i <= steps; ++i, x += sx, z += sz) {
      uint8_t c = map.Get(x, z);
      if (IsWaterCode(c)) map.Set(x, z, alongX ? BridgeAcross : BridgeUpDown);
      else if (!KeepsItsCell(c)) map.Set(x, z, surface);
    }
    x = tx;
    z = tz;
  }
}

// Open ground round the hero's first steps and round the still monster.
void Clearings(WorldMap& map) {
  FillRect(map, 110, 3, 122, 12, BrownGround);
  for (auto [x, z] : {std::pair{111, 8}, {112, 9}, {120, 7}, {121, 9}, {113, 4}})
    map.Set(x, z, (x + z) % 2 ? RedFlowers : BlueFlowers);
  FillRect(map, 129, 39, 137, 45, BrownGround);
  for (auto [x, z] : {std::pair{129, 45}, {130, 45}, {137, 39}, {136, 39}, {137, 45}})
    map.Set(x, z, BlueFlowers);
  map.Set(128, 46, OrangeTree);
  map.Set(138, 45, GreenTree);
  map.Set(130, 38, BrownRocks);
}

}  // namespace

void PaintPaths(WorldMap& map) {
  Clearings(map);
  Path(map, {{HeroStartX, HeroStartZ}, {HeroStartX, 100}});  // the main road north from the start
  Path(map, {{104, 31}, {40, 31}});                          // west to the farm
  Path(map, {{40, 31}, {40, 97}});                           // north through the wood to the snow
  Path(map, {{40, 38}, {15, 38}});                           // across the west river to the hut
  Path(map, {{52, 100}, {153, 100}, {153, 108}});            // east to the castle gate
  Path(map, {{116, 42}, {153, 42}});                         // east past the monster to the graves
  Path(map, {{116, 54}, {101, 54}});                         // west to the fishing camp
  Path(map, {{128, 31}, {150, 31}, {150, 20}, {160, 20}});   // into the eastern hills
}
