#include "tools/vornamap/Palette.h"

#include <array>
#include <cstdio>

namespace {

struct TKind {
  TRgb Base;
  int Step[3];          // added per member of the kind
  const char* Codes;    // the kind's codes, in order, as "a-b,c,..."
};

// The kinds of tile with a colour near what each shows; codes 112 to 255,
// which draw nothing, run through dark purples.
const TKind Kinds[] = {
    {{150, 90, 40}, {6, 4, 0}, "0-4,70"},                       // brown mounds
    {{40, 110, 40}, {0, 8, 4}, "61-66"},                         // green mounds
    {{200, 200, 210}, {-6, -6, 0}, "35,37-39,69,94"},            // snow mounds
    {{120, 80, 40}, {0, 0, 0}, "5"},                             // brown ground
    {{245, 245, 245}, {0, 0, 0}, "36"},                          // white ground
    {{230, 210, 140}, {0, 0, 0}, "48"},                          // sand
    {{200, 170, 110}, {5, 5, 5}, "6,7,41,67"},                   // flat pictures
    {{110, 100, 90}, {0, 0, 0}, "8"},                            // brown rocks
    {{90, 120, 90}, {0, 0, 0}, "71"},                            // green rocks
    {{20, 60, 160}, {0, 2, 3}, "9-15,52-55,75-86,88-90,101"},    // water
    {{20, 90, 20}, {40, 0, 0}, "49,50"},                         // trees
    {{170, 190, 170}, {0, 0, 0}, "95"},                          // white tree
    {{160, 110, 60}, {10, 10, 10}, "68,87"},                     // bridges
    {{120, 30, 30}, {2, 1, 2},
     "16-34,40,42-47,51,56-60,72-74,91-93,96-100,102-111"},      // blocks
    {{40, 0, 40}, {1, 0, 1}, "112-255"},                         // no tile
};

std::array<TRgb, 256> BuildTable() {
  std::array<TRgb, 256> table{};
  for (const TKind& kind : Kinds) {
    int member = 0;
    for (const char* p = kind.Codes; *p;) {
      int first = 0, last;
      while (*p >= '0' && *p <= '9') first = first * 10 + (*p++ - '0');
      last = first;
      if (*p == '-') {
        ++p;
        last = 0;
        while (*p >= '0' && *p <= '9') last = last * 10 + (*p++ - '0');
      }
      if (*p == ',') ++p;
      for (int code = first; code <= last; ++code, ++member) {
        const int* s = kind.Step;
        table[code] = {uint8_t(kind.Base.R + s[0] * member), uint8_t(kind.Base.G + s[1] * member),
                       uint8_t(kind.Base.B + s[2] * member)};
      }
    }
  }
  return table;
}

const std::array<TRgb, 256>& Table() {
  static const std::array<TRgb, 256> table = BuildTable();
  return table;
}

int Distance(TRgb a, TRgb b) {
  int r = a.R - b.R, g = a.G - b.G, bl = a.B - b.B;
  return r * r + g * g + bl * bl;
}

}  // namespace

TRgb CodeColour(int code) { return Table()[code & 0xFF]; }

int CodeOfColour(TRgb c) {
  for (int code = 0; code < 256; ++code)
    if (Distance(CodeColour(code), c) == 0) return code;
  return -1;
}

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
