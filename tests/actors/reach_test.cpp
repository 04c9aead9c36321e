// What vornamap check calls reachable, against the hero walked by the game's
// own movement step over small worlds: every heading tried from every place
// the hero gets to, until no step finds a new place.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "actorsfixture.h"
#include "tools/vornamap/Vornamap.h"
#include "world/VornaTiles.h"

namespace {

const uint8_t Ground = 5;
const uint8_t Block = 16;
const int X0 = 100, Z0 = 100;  // where a world's first row and column lie

class Reach : public ActorsWorld {
protected:
  // A world of '.' ground and '#' blocks, the first row at z = Z0, within
  // blocks that fill the rest of the grid.
  void Draw(const std::vector<std::string>& rows) {
    std::memset(Map.Tiles, Block, sizeof Map.Tiles);
    for (size_t z = 0; z < rows.size(); ++z)
      for (size_t x = 0; x < rows[z].size(); ++x)
        if (rows[z][x] == '.') Map.Tiles[X0 + x][Z0 + z] = Ground;
  }

  // The walkable cells the hero stands on or steps towards from the cell's
  // centre, positions told apart to a twentieth of a cell.
  std::vector<bool> Walked(int x, int z) {
    std::vector<bool> reached(MapSize * MapSize, false);
    std::set<std::pair<long, long>> known;
    std::deque<std::pair<float, float>> places{{float(x), float(z)}};
    Hold({SDLK_UP});
    while (!places.empty()) {
      const auto [px, pz] = places.front();
      places.pop_front();
      const long cx = std::lrint(px), cz = std::lrint(pz);
      if (IsPassableCode(Map.Tiles[cx][cz])) reached[size_t(cx * MapSize + cz)] = true;
      for (int32_t dir = 0; dir < 360; dir += 2) {
        hero.X = px, hero.Z = pz, hero.Dir = dir;
        MoveHero();
        if (hero.X == px && hero.Z == pz) continue;
        reached[size_t(hero.NextX * MapSize + hero.NextZ)] = true;
        if (known.insert({std::lrint(hero.X * 20), std::lrint(hero.Z * 20)}).second) places.push_back({hero.X, hero.Z});
      }
    }
    return reached;
  }

  static std::string Cells(const std::vector<bool>& cells) {
    std::string text;
    for (int i = 0; i < MapSize * MapSize; ++i)
      if (cells[size_t(i)]) text += "(" + std::to_string(i / MapSize - X0) + "," + std::to_string(i % MapSize - Z0) + ") ";
    return text;
  }
};

// A ring of walls round the middle of 13 x 13 cells: those 3 or 4 steps
// along the axes from it (diamond), or 3 or 4 cells from it either way
// (square). Both are two cells thick to the four neighbours.
std::vector<std::string> Ring(bool diamond) {
  std::vector<std::string> rows(13, std::string(13, '.'));
  for (int z = 0; z < 13; ++z)
    for (int x = 0; x < 13; ++x) {
      const int dx = std::abs(x - 6), dz = std::abs(z - 6);
      const int far = diamond ? dx + dz : std::max(dx, dz);
      if (far == 3 || far == 4) rows[size_t(z)][size_t(x)] = '#';
    }
  return rows;
}

// Two rooms, the hero in the first; whether the game lets it into the second,
// whose far corner is the last cell of the last row (of the one before when
// that is a wall).
TEST_F(Reach, CheckerAgreesWithTheHeroWalkedByTheGame) {
  const struct {
    const char* Name;
    std::vector<std::string> Rows;
    bool Across;
    int StartX = 0, StartZ = 1;
  } worlds[] = {
      {"a wall two cells thick", {".....##.....", ".....##.....", ".....##.....", ".....##.....", ".....##....."}, false},
      {"a one-cell gap in it", {".....##.....", ".....##.....", "............", ".....##.....", ".....##....."}, true},
      {"thick walls touching at a corner",
       {"......####", "......####", "......####", "......####", "######....", "######....", "######....", "######...."},
       true},
      {"a diagonal line of walls",
       {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"}, true},
      {"a wall one cell thick", {"......#......", "......#......", "......#......", "......#......", "......#......"}, true},
      {"a diamond ring of walls", Ring(true), true, 6, 6},
      {"a square ring of walls", Ring(false), false, 6, 6},
  };
  for (const auto& w : worlds) {
    SCOPED_TRACE(w.Name);
    Draw(w.Rows);
    const std::vector<bool> walked = Walked(X0 + w.StartX, Z0 + w.StartZ);
    const int farX = X0 + int(w.Rows[0].size()) - 1, farZ = Z0 + int(w.Rows.size()) - 1 - (w.Rows[0][0] == '#');
    EXPECT_EQ(walked[farX * MapSize + farZ], w.Across) << Cells(walked);
    const std::vector<bool> checked = ReachableCells(Map, {X0 + w.StartX, Z0 + w.StartZ});
    EXPECT_EQ(Cells(checked), Cells(walked));
  }
}

}  // namespace
