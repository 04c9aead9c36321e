// The cells a world's file holds and where the hero starts in worlds that do
// not give it the fixed start: small, with a rock on the start, shut off to
// the north, with nowhere to walk. Each world is a file read by the game's
// reader, so the reader's rim is there as in the game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/support/testsupport.h"
#include "tests/world/file/worldtext.h"
#include "world/file/WorldCells.h"

namespace {

const int Ground = 5, Wall = 16, Rocks = 8;

// The grid holds the rim, the file does not.
TEST(WorldCells, TheFileHoldsNeitherTheRimRowNorTheRimColumn) {
  auto map = World(3, 3, [](int, int) { return Ground; });
  EXPECT_EQ(FileCellsText(*map), "x 0 to 2, z 1 to 3");
  const struct {
    int X, Z;
    bool Held, InGrid;
  } cells[] = {{0, 1, true, true},    {2, 3, true, true},    {1, 2, true, true},   {3, 2, false, true},
               {1, 0, false, true},   {3, 0, false, true},   {3, 3, false, true},  {-1, 2, false, false},
               {0, 4, false, false},  {2, 4, false, false},  {4, 1, false, false}, {0, -1, false, false}};
  for (const auto& c : cells) {
    EXPECT_EQ(IsFileCell(*map, c.X, c.Z), c.Held) << c.X << ", " << c.Z;
    EXPECT_EQ(IsGridCell(*map, c.X, c.Z), c.InGrid) << c.X << ", " << c.Z;
  }
  auto empty = World(0, 0, [](int, int) { return Ground; });
  EXPECT_EQ(FileCellsText(*empty), "no cells");
  EXPECT_FALSE(IsFileCell(*empty, 0, 0));
  EXPECT_TRUE(IsGridCell(*empty, 0, 0)) << "the rim's corner";
  // Counts past the grid's array, as no file can give them, still keep to it.
  map->ColumnCount = map->LineCount = MapSize + 10;
  EXPECT_TRUE(IsGridCell(*map, MapSize - 1, MapSize - 1));
  EXPECT_FALSE(IsGridCell(*map, MapSize, 0));
  EXPECT_FALSE(IsGridCell(*map, 0, MapSize));
}

TEST(WorldCells, TheHeroStartsAtTheNearestWalkableCellWhenTheStartIsNoneAndSaysSo) {
  const struct {
    const char* Name;
    int Width, Lines;
    std::function<int(int, int)> Code;
    THeroPlace Place;
    std::string Note;  // a part of it; "" when the start stays
  } cases[] = {
      {"a world holding the start", 140, 45, [](int, int) { return Ground; }, {116, 5, 90, false, true}, ""},
      {"a walled 40 x 30 world", 40, 30,
       [](int x, int z) { return x == 0 || x == 39 || z == 1 || z == 30 ? Wall : Ground; },
       {38, 5, 90, true, true},
       "The hero's start (116, 5) lies outside the world (x 0 to 39, z 1 to 30): the hero starts at (38, 5), "
       "facing north"},
      {"a rock on the start", 140, 45, [](int x, int z) { return x == 116 && z == 5 ? Rocks : Ground; },
       {115, 5, 90, true, true},
       "The hero's start (116, 5) holds brown rocks (code 8), which the hero cannot walk on: the hero starts at "
       "(115, 5)"},
      {"north of the nearest cell the edge, east the rim", 40, 5, [](int, int) { return Ground; },
       {39, 5, 0, true, true}, "the hero starts at (39, 5), facing west"},
      {"walls north and west", 40, 5, [](int x, int z) { return x == 38 && z == 5 ? Wall : Ground; },
       {39, 5, 270, true, true}, "facing south"},
      {"nowhere to walk", 40, 30, [](int, int) { return Wall; }, {116, 5, 90, false, false},
       "lies outside the world (x 0 to 39, z 1 to 30), and no cell of the world is walkable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto map = World(c.Width, c.Lines, c.Code);
    const THeroPlace place = HeroPlaceIn(*map);
    EXPECT_EQ(place.X, c.Place.X);
    EXPECT_EQ(place.Z, c.Place.Z);
    EXPECT_EQ(place.Dir, c.Place.Dir);
    EXPECT_EQ(place.Moved, c.Place.Moved);
    EXPECT_EQ(place.Found, c.Place.Found);
    if (place.Found) {
      EXPECT_TRUE(IsPassableCode(map->Tiles[place.X][place.Z]));
    }
    const std::string note = HeroPlaceNote(*map, place);
    if (c.Note.empty())
      EXPECT_EQ(note, "");
    else
      EXPECT_NE(note.find(c.Note), std::string::npos) << note;
  }
}

}  // namespace
