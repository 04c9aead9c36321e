/*
 * Gives each of the 256 byte codes a colour and finds codes again from colours. The list of kinds
 * is expanded once into a table, and the lookups in both directions as well as the GIMP palette
 * read that table. A painted map survives the round trip only while no two codes share a colour,
 * so check this after changing a base or a step.
 */
#include "tools/vornamap/Palette.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "world/file/TileCodes.h"

namespace {

using S = TTileShape;

// A kind of tile: the codes of one shape, or only those listed where the
// shape shows more than one kind.
struct TKind {
  TRgb Base;
  // May be negative. Base plus step times member must stay within 0 to 255 in each channel, or the
  // cast to a byte wraps it.
  int Step[3];                // added per member of the kind, in code order
  TTileShape Shape;
  std::vector<uint8_t> Only;  // empty: every code of the shape
};

// The kinds of tile with a colour near what each shows; codes 112 to 255,
// which draw nothing, run through dark purples.
const TKind Kinds[] = {
    {{150, 90, 40}, {6, 4, 0}, S::BrownMound, {}},
    {{40, 110, 40}, {0, 8, 4}, S::GreenMound, {}},
    {{200, 200, 210}, {-6, -6, 0}, S::SnowMound, {}},
    {{120, 80, 40}, {0, 0, 0}, S::Ground, {codes::BrownGround}},
    {{245, 245, 245}, {0, 0, 0}, S::Ground, {codes::WhiteGround}},
    {{230, 210, 140}, {0, 0, 0}, S::Ground, {codes::Sand}},
    {{200, 170, 110}, {5, 5, 5}, S::Flat, {}},
    {{110, 100, 90}, {0, 0, 0}, S::Rocks, {codes::BrownRocks}},
    {{90, 120, 90}, {0, 0, 0}, S::Rocks, {codes::GreenRocks}},
    {{20, 60, 160}, {0, 2, 3}, S::Water, {}},
    {{20, 90, 20}, {40, 0, 0}, S::Tree, {codes::GreenTree, codes::OrangeTree}},
    {{170, 190, 170}, {0, 0, 0}, S::Tree, {codes::WhiteTree}},
    {{160, 110, 60}, {10, 10, 10}, S::Bridge, {}},
    {{120, 30, 30}, {2, 1, 2}, S::Block, {}},
    {{40, 0, 40}, {1, 0, 1}, S::None, {}},
};

// A code listed in Only must still have the kind's shape to match.
bool OfKind(const TKind& kind, int code) {
  if (TileCode(code).Shape != kind.Shape) return false;
  return kind.Only.empty() || std::find(kind.Only.begin(), kind.Only.end(), code) != kind.Only.end();
}

// Members are counted per kind, so gaps between their code numbers do not matter: the third green
// mound has member 2 and gets (40, 110 + 16, 40 + 8) = (40, 126, 48). A code of no kind would stay
// black, and one of two kinds would take the later colour.
std::array<TRgb, 256> BuildTable() {
  std::array<TRgb, 256> table{};
  for (const TKind& kind : Kinds) {
    int member = 0;
    for (int code = 0; code < 256; ++code) {
      if (!OfKind(kind, code)) continue;
      const int* s = kind.Step;
      table[code] = {uint8_t(kind.Base.R + s[0] * member), uint8_t(kind.Base.G + s[1] * member),
                     uint8_t(kind.Base.B + s[2] * member)};
      ++member;
    }
  }
  return table;
}

const std::array<TRgb, 256>& Table() {
  static const std::array<TRgb, 256> table = BuildTable();
  return table;
}

// Squared distance, enough for comparing; its largest value, 3 * 255 * 255 = 195075, fits an int.
int Distance(TRgb a, TRgb b) {
  int r = a.R - b.R, g = a.G - b.G, bl = a.B - b.B;
  return r * r + g * g + bl * bl;
}

}  // namespace

// Only the low byte counts, so 256 gives the colour of code 0.
TRgb CodeColour(int code) { return Table()[code & 0xFF]; }

int CodeOfColour(TRgb c) {
  for (int code = 0; code < 256; ++code)
    if (Distance(CodeColour(code), c) == 0) return code;
  return -1;
}

// The strict comparison lets the lowest code win a tie.
int NearestCode(TRgb c) {
  int best = 0;
  for (int code = 1; code < 256; ++code)
    if (Distance(CodeColour(code), c) < Distance(CodeColour(best), c)) best = code;
  return best;
}

std::string HexColour(TRgb c) {
  char text[8];
  snprintf(text, sizeof text, "#%02X%02X%02X", c.R, c.G, c.B);
  return text;
}

std::string GimpPalette() {
  std::string text =
      "GIMP Palette\nName: Vorna tiles\nColumns: 16\n# code name: paint map.txt pictures with these only\n";
  char line[96];
  for (int code = 0; code < TileCodeCount; ++code) {
    const TRgb c = CodeColour(code);
    std::snprintf(line, sizeof line, "%3d %3d %3d\t%d %s\n", c.R, c.G, c.B, code, TileName(code));
    text += line;
  }
  return text;
}
