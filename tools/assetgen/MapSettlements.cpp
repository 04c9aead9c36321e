// The built places, drawn as plans: each row a line of the map from north
// to south, one character per cell (legend below; a blank keeps the land).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "tools/assetgen/MapCanvas.h"
#include "world/file/TileCodes.h"

namespace {

using namespace codes;

const std::map<char, uint8_t>& Legend() {
  static const std::map<char, uint8_t> legend = {
      {'.', BrownGround}, {'_', WhiteGround}, {':', Sand}, {'-', DirtPath}, {'=', StoneRoad},
      {'*', RedFlowers}, {'%', BlueFlowers}, {'Y', GreenTree}, {'Q', OrangeTree}, {'E', WhiteTree},
      {'r', HouseRed}, {'b', HouseBlue}, {'t', HouseThatch}, {'g', HouseGreen}, {'W', GreyWall},
      {'M', MossWall}, {'B', BrickWall}, {'C', codes::Battlement}, {'T', codes::Tower}, {'x', Crate},
      {'o', Barrel}, {'X', BigCrate}, {'K', KnightStatue}, {'O', Obelisk}, {'F', Fountain},
      {'U', Well}, {'h', Hedge}, {'m', MarketStall}, {'p', Palisade}, {'I', IceBlock},
      {'s', HouseSnow}, {'S', SnowWall}, {'$', Chest}, {'y', HayBale}, {'!', Signpost},
      {'G', Gate}, {'H', Shrine}, {'P', Pillar}, {'L', Lantern}, {'R', Ruin},
      {'+', Gravestone}, {'f', Forge}, {'l', LogPile}, {'c', Cart}, {'w', WindowWall},
      {'n', Tent}, {'A', Chapel}, {'N', Mill}, {'i', IceStatue}, {'Z', Snowman},
      {'k', LogCabin}, {'D', DoorBlock}, {'q', Shop}, {'u', Urn}, {'v', Stump},
      {'e', Lamp}, {'a', Planter}, {'j', Cage}, {'8', BrownRocks}, {'9', GreenRocks},
  };
  return legend;
}

// Stamps a plan with its top-left character on cell (x0, zTop).
void Stamp(WorldMap& map, int x0, int zTop, std::initializer_list<const char*> rows) {
  int r = 0;
  size_t width = std::strlen(*rows.begin());
  for (const char* row : rows) {
    if (std::strlen(row) != width) {
      std::fprintf(stderr, "assetgen: plan row %d at (%d, %d) has the wrong width\n", r, x0, zTop);
      std::exit(1);
    }
    for (size_t c = 0; c < width; ++c) {
      if (row[c] == ' ') continue;
      auto it = Legend().find(row[c]);
      if (it == Legend().end()) {
        std::fprintf(stderr, "assetgen: unknown plan character '%c'\n", row[c]);
        std::exit(1);
      }
      map.Set(x0 + int(c), zTop - r, it->second);
    }
    ++r;
  }
}

// The market town north of the hero's start; the main road is column 11.
void Town(WorldMap& map) {
  Stamp(map, 105, 35, {
      ".rrr..bbb..=..ggg..ttt.",
      ".rrr..bbb..=..ggg..ttt.",
      ".wDw..wDw..=..wDw..wDw.",
      ".....e.....=.....e.....",
      "=======================",
      ".qq..m.m...=..m.m..xo..",
      ".qD........=.......oXx.",
      ".....=============.....",
      ".hh..==K=======K==..hh.",
      ".aa..==L===F===L==..BB.",
      ".....==K=======K==..Bf.",
      ".....=============.....",
      ".ggg.e.....=.....e.bbb.",
      ".ggg.......=.......bbb.",
      ".wDw..U....=....v..wDw.",
      "...*%......=.......%*..",
      ".....!.....=.....!.....",
  });
}

void Farm(WorldMap& map) {
  Stamp(map, 30, 30, {
      "pppppppppp--pppppppppp",
      "p..y..y...-...ttt..NNp",
      "p.y..y..y.-...ttt..NNp",
      "p.........-...tDt....p",
      "p.hhhhhhh.-..........p",
      "p.........------..c..p",
      "p.yy..y...-....-.....p",
      "p..y...y..-.l..-..ll.p",
      "p.........-.v..-..a..p",
      "pppppppppp-ppppppppppp",
  });
}

// The village in the snow, on the road from the farm to the castle.
void Hamlet(WorldMap& map) {
  Stamp(map, 31, 106, {
      "_SSSSSSSSSSSSSSSSSSSS_",
      "_S_sss__kkk___sss___S_",
      "_S_sDs__kDk___sDs_e_S_",
      "_S_______________Z__S_",
      "_S_I_i_____=____l__IS_",
      "_S_________=_________S",
      "_====================_",
      "____e____=____E__E____",
      "__kkk____=___E__EE____",
      "__kDk____=____________",
  });
}

// The castle in the north-east; its gate is at column 15.
void Castle(WorldMap& map) {
  Stamp(map, 138, 124, {
      "TCCCCCCCCCCCCCCCCCCCCCCCCCCCCCT",
      "C.............................C",
      "C..AA....P....BBB....P...ff...C",
      "C..AA.........BDB.............C",
      "C....L.........=.........L....C",
      "C.............===............xC",
      "C...$.........=O=...........oXC",
      "C..K...K......===.....U......xC",
      "C..............=..............C",
      "C..K...K.......=......hhhhhh..C",
      "C....j.........=...........l..C",
      "C......L.......=.......L......C",
      "C..............=..............C",
      "C..ttt....P....=....P...yy....C",
      "C..tDt.........=..............C",
      "C..............=..............C",
      "TCCCCCCCCCCCCCG=GCCCCCCCCCCCCCT",
  });
}

// Ruins and graves at the end of the path east, past the monster.
void Graveyard(WorldMap& map) {
  Stamp(map, 142, 48, {
      "..MM.R..RMM..",
      ".M..+.+.+..M.",
      ".R.........R.",
      "...+.+.u.+...",
      ".M....H....M.",
      "...+.....+...",
      "-----------..",
      "..+..+.+..O..",
      ".RM.......MR.",
  });
}

// A fishing camp on the lake's south shore.
void Camp(WorldMap& map) {
  Stamp(map, 94, 57, {
      "   ::::::::   ",
      " xo.......nn. ",
      " X..l..c..nn. ",
      "..............",
  });
}

// A hut across the western river.
void Hut(WorldMap& map) {
  Stamp(map, 9, 42, {
      "........",
      ".kkk.n..",
      ".kDk....",
      "......v.",
      "........",
      ".!......",
  });
}

}  // namespace

void PaintSettlements(WorldMap& map) {
  Town(map);
  Farm(map);
  Hamlet(map);
  Castle(map);
  Graveyard(map);
  Camp(map);
  Hut(map);
}
