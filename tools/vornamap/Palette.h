// One fixed colour per tile code, for maps painted as pictures: colours of
// a kind of tile sit near each other, so a painted map reads as a map.
#pragma once
#include <cstdint>
#include <string>

struct TRgb {
  uint8_t R, G, B;
};

TRgb CodeColour(int code);

// The code whose colour is exactly c, or -1.
int CodeOfColour(TRgb c);

// The code whose colour lies nearest to c.
int NearestCode(TRgb c);

// As painters write colours: "#143CA0".
std::string HexColour(TRgb c);

// The colours of the codes that have a tile as a GIMP palette (.gpl, which
// GIMP, Krita and Inkscape load): each entry named "code name", so that a
// painter picks a tile by its name, never by eye.
std::string GimpPalette();
