// vornamap check: the game's verdict on a map file, then what would spoil
// the walk in it.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

#include "actors/brekdef.h"
#include "actors/herostep.h"
#include "tools/vornamap/Vornamap.h"
#include "world/file/WorldCells.h"

namespace {

const size_t MaxErrors = 50;
const int ShutInBelow = 100;  // fewer reachable cells than this is shut in
const int MaxListed = 10;     // warnings of one kind listed before a count

// A rectangle of positions, open on each side.
struct TSpan {
  double X0, Z0, X1, Z1;
  bool Empty() const { return X0 >= X1 || Z0 >= Z1; }
  TSpan Meet(const TSpan& o) const {
    return {std::max(X0, o.X0), std::max(Z0, o.Z0), std::min(X1, o.X1), std::min(Z1, o.Z1)};
  }
  TSpan Moved(double dx, double dz) const { return {X0 + dx, Z0 + dz, X1 + dx, Z1 + dz}; }
};

TSpan CellSpan(int x, int z) { return {x - 0.5, z - 0.5, x + 0.5, z + 0.5}; }

// Nudged inside, so that a side shared with the next cell is not taken for it.
const double Inside = 1e-9;

}  // namespace

// Cells the hero can walk to from the start by the game's own step: from a
// point of a cell it reaches, a step along any heading stands when the cell
// it looks into is walkable, and the step's end lies in the cell it reaches
// next. Turning costs nothing, so a point reached is left along any heading.
// Counted are the walkable cells it stands on and those its steps look
// into; the start counts only when walkable.
std::vector<bool> ReachableCells(const TTileMap& map, TCell start) {
  std::vector<bool> seen(MapSize * MapSize, false), stood(MapSize * MapSize, false);
  if (!IsGridCell(map, start.X, start.Z)) return seen;
  // The movement keeps the hero's position within the grid's bounds.
  const TSpan bounds = {0, 0, double(map.ColumnCount), double(map.LineCount)};
  std::deque<TCell> queue{start};
  stood[start.X * MapSize + start.Z] = true;
  auto standOn = [&](int x, int z) {
    if (!IsGridCell(map, x, z) || stood[x * MapSize + z]) return;
    stood[x * MapSize + z] = true;
    queue.push_back({x, z});
  };
  while (!queue.empty()) {
    const TCell c = queue.front();
    queue.pop_front();
    const TSpan from = CellSpan(c.X, c.Z).Meet(bounds);
    for (int32_t dir = 0; dir < 360; dir += HeroTurnStep) {
      const THeading forward = HeroForward(dir);
      const double dx = forward.X, dz = forward.Z;
      const TSpan ends = from.Moved(HeroStepLength * dx, HeroStepLength * dz).Meet(bounds);
      if (ends.Empty()) continue;
      const TLookAhead first = LookAheadCell(ends.X0 + Inside, ends.Z0 + Inside, dx, dz);
      const TLookAhead last = LookAheadCell(ends.X1 - Inside, ends.Z1 - Inside, dx, dz);
      for (int32_t x = first.X; x <= last.X; ++x)
        for (int32_t z = first.Z; z <= last.Z; ++z) {
          if (!HeroMayLookInto(map, {x, z})) continue;
          if (IsGridCell(map, x, z)) seen[x * MapSize + z] = true;
          // The ends of the steps that look into this cell, and their cells.
          const TSpan here = ends.Meet(CellSpan(x, z).Moved(-dx, -dz));
          if (here.Empty()) continue;
          for (int32_t ex = StandingCell(here.X0 + Inside); ex <= StandingCell(here.X1 - Inside); ++ex)
            for (int32_t ez = StandingCell(here.Z0 + Inside); ez <= StandingCell(here.Z1 - Inside); ++ez) standOn(ex, ez);
        }
    }
  }
  for (int x = 0; x <= map.ColumnCount; ++x)
    for (int z = 0; z <= map.LineCount; ++z)
      if (stood[x * MapSize + z] && IsPassableCode(map.Tiles[x][z])) seen[x * MapSize + z] = true;
  return seen;
}

namespace {

struct TChecker {
  const std::string& FileName;
  const TTileMap& Map;
  int Warnings = 0;

  void Warn(int z, const std::string& text) {
    ++Warnings;
    int line = z >= 0 ? FileLineOfRow(Map, z) : 0;
    if (line > 0)
      fprintf(stderr, "%s:%d: warning: %s\n", FileName.c_str(), line, text.c_str());
    else
      fprintf(stderr, "%s: warning: %s\n", FileName.c_str(), text.c_str());
  }

  static std::string Cell(TCell c) { return "(" + std::to_string(c.X) + ", " + std::to_string(c.Z) + ")"; }

  // The fixed start, then the cell the hero will stand on (the start, or
  // the walkable cell nearest to it) and what it can reach from there.
  void CheckStart(TCell start, TCell stand, int reachable) {
    const bool walkable = IsGridCell(Map, start.X, start.Z) && IsPassableCode(Map.Tiles[start.X][start.Z]);
    if (!walkable && !IsFileCell(Map, start.X, start.Z))
      Warn(-1, "the hero's start cell " + Cell(start) + " lies outside the map's cells (" + FileCellsText(Map) + ")");
    else if (!walkable)
      Warn(start.Z, "the hero's start cell " + Cell(start) + " has code " +
                        std::to_string(Map.Tiles[start.X][start.Z]) + ", which the hero cannot walk on");
    const bool atStart = stand.X == start.X && stand.Z == start.Z;
    if (IsGridCell(Map, stand.X, stand.Z) && reachable < ShutInBelow)
      Warn(stand.Z, std::string(atStart ? "the hero's start cell " : "the hero's cell ") + Cell(stand) +
                        " is shut in: only " + std::to_string(reachable) + " cells are reachable");
  }

  void CheckMonster(const std::vector<bool>& seen, TCell monster) {
    const TCell around[] = {monster, {monster.X + 1, monster.Z}, {monster.X - 1, monster.Z},
                            {monster.X, monster.Z + 1}, {monster.X, monster.Z - 1}};
    for (TCell c : around)
      if (IsGridCell(Map, c.X, c.Z) && seen[c.X * MapSize + c.Z]) return;
    Warn(IsGridCell(Map, monster.X, monster.Z) ? monster.Z : -1,
         "the still monster's cell " + Cell(monster) + " cannot be reached from the hero's start");
  }

  void CheckCodes() {
    int found = 0;
    for (int z = Map.LineCount; z >= 0; --z)
      for (int x = 0; x <= Map.ColumnCount; ++x) {
        int code = Map.Tiles[x][z];
        if (code < TileCodeCount) continue;
        if (++found <= MaxListed)
          Warn(z, "cell " + Cell({x, z}) + " has code " + std::to_string(code) + ", which draws nothing");
      }
    if (found > MaxListed)
      Warn(-1, std::to_string(found - MaxListed) + " more cells have codes that draw nothing");
  }

  void CheckValues(const std::vector<TFileNote>& outOfRange) {
    for (size_t i = 0; i < outOfRange.size() && i < size_t(MaxListed); ++i) {
      const TFileNote& v = outOfRange[i];
      ++Warnings;
      fprintf(stderr, "%s:%d:%d: warning: the value %s is kept as %d: the game keeps one byte, 0 to 255\n",
              FileName.c_str(), v.Line, v.Column, v.Text.c_str(), int(v.Value & 0xFF));
    }
    if (outOfRange.size() > size_t(MaxListed))
      Warn(-1, std::to_string(outOfRange.size() - MaxListed) + " more values lie outside 0 to 255");
  }

  // The last line sets the world's width; longer lines are cut to it and
  // shorter ones padded with code 0. Text after a line's last comma, which
  // the game drops, is said where it stands: it is the likely reason a line
  // falls one value short.
  void CheckLines(const std::vector<int32_t>& values, const std::vector<TFileNote>& ignored) {
    int uneven = 0, dropped = 0;
    for (size_t line = 0; line < values.size(); ++line) {
      const bool differs = values[line] != values.back();
      const TFileNote* text = line < ignored.size() && ignored[line].Column > 0 ? &ignored[line] : nullptr;
      if (!text && !differs) continue;
      if (++(text ? dropped : uneven) > MaxListed) continue;
      ++Warnings;
      std::string width = "the last line (the world's width) " + std::to_string(values.back());
      if (text)
        fprintf(stderr, "%s:%zu:%d: warning: the game ignores '%s' after the line's last comma, so the line has %d values%s\n",
                FileName.c_str(), line + 1, text->Column, text->Text.c_str(), values[line],
                differs ? (", " + width).c_str() : "");
      else
        fprintf(stderr, "%s:%zu: warning: the line has %d values, %s\n", FileName.c_str(), line + 1, values[line],
                width.c_str());
    }
    if (uneven > MaxListed) Warn(-1, std::to_string(uneven - MaxListed) + " more lines differ in length from the last");
    if (dropped > MaxListed) Warn(-1, std::to_string(dropped - MaxListed) + " more lines end in text the game ignores");
    if (dropped > 0)
      fprintf(stderr, "%s: note: each value needs a comma after it; a map exported from Tiled becomes a map file with "
                      "vornamap from-tiled\n", FileName.c_str());
  }
};

std::string Percent(long part, long whole) {
  char text[32];
  snprintf(text, sizeof text, "%.1f%%", whole ? 100.0 * double(part) / double(whole) : 0.0);
  return text;
}

// Where the game puts the hero in this world.
std::string WhereTheHeroStands(const THeroPlace& place) {
  const std::string at = TChecker::Cell({place.X, place.Z}) + ", facing " + HeadingName(place.Dir);
  if (!place.Found) return "the hero will stand on its start " + at + ", though no cell of the map is walkable";
  if (!place.Moved) return "the hero will stand on its start " + at;
  return "the hero will stand on " + at + ", the walkable cell nearest to its start " + TChecker::Cell(HeroStartCell);
}

}  // namespace

int CheckCommand(const std::string& fileName) {
  static TTileMap map;
  TMapReading reading;
  if (!ReadMapOrSay(fileName, map, reading, MaxErrors)) {
    fprintf(stderr, "%s: %zu error%s: the game would not load this map\n", fileName.c_str(), reading.Errors.size(),
            reading.Errors.size() == 1 ? "" : "s");
    return 1;
  }
  const THeroPlace place = HeroPlaceIn(map);
  const TCell start = HeroStartCell, stand = {place.X, place.Z};
  std::vector<bool> seen = ReachableCells(map, stand);
  long cells = 0, walkable = 0, reached = 0;
  for (int z = 1; z <= map.LineCount; ++z)
    for (int x = 0; x < map.ColumnCount; ++x) {
      ++cells;
      if (!IsPassableCode(map.Tiles[x][z])) continue;
      ++walkable;
      if (seen[x * MapSize + z]) ++reached;
    }
  long allReached = 0;
  for (bool s : seen) allReached += s;
  TChecker checker{fileName, map};
  checker.CheckStart(start, stand, int(allReached));
  checker.CheckMonster(seen, StillMonsterCell);
  checker.CheckCodes();
  checker.CheckValues(reading.Notes.OutOfRange);
  checker.CheckLines(reading.LineValues, reading.Notes.Ignored);
  printf("%s: the map's cells: %s\n", fileName.c_str(), FileCellsText(map).c_str());
  printf("%s: %s\n", fileName.c_str(), WhereTheHeroStands(place).c_str());
  printf("%s: %d x %d cells, %s walkable, %s of the walkable land reachable from the start; %d warning%s\n",
         fileName.c_str(), map.ColumnCount, map.LineCount, Percent(walkable, cells).c_str(),
         Percent(reached, walkable).c_str(), checker.Warnings, checker.Warnings == 1 ? "" : "s");
  return 0;
}
