// TGA pictures read without SDL or GL: the game's loader and vornamap read
// them here alike. Every size comes from a header anyone may have written,
// so the sides are bounded and the file must hold, by its real length, all
// the header promises before anything is allocated for the picture.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

// The longest side of a picture the game reads. A header claiming more is
// refused before the decoder allocates anything for it.
const int64_t MaxPictureSide = 4096;

struct TTgaPicture {
  int Width = 0, Height = 0;
  // 8: an index into Palette; 15 or 16: a little-endian x1R5G5B5 word;
  // 24: bytes B, G, R; 32: bytes B, G, R, A.
  int Bits = 0;
  std::vector<uint8_t> Pixels;   // rows top to bottom, Width pixels each, as the file orders a pixel's bytes
  std::vector<uint8_t> Palette;  // R, G, B of each colour listed (a grey picture lists all 256)
  int SeeThrough = -1;           // the colour a 32-bit colour map marks see-through (alpha under 128), or -1
  int BytesPerPixel() const { return (Bits + 7) / 8; }
};

// Reads the picture from the file's current place to its end: an
// uncompressed or run-length TGA of true colour (15, 16, 24 or 32 bits),
// colour-mapped (8-bit indices, a map of 15 to 32-bit colours, at most 256)
// or grey (8 bits), each side 1 to MaxPictureSide pixels, stored left to
// right. False for any other file, or one shorter than its header promises;
// picture is then left as it was. Run-length packets may cross rows; the
// part of one past the picture's last pixel is ignored.
bool ReadTga(FILE* file, TTgaPicture& picture);

// The picture as bytes R, G, B, A, rows top to bottom: colours of 15 or 16
// bits widened, indices past the palette black, alpha 255 where the file
// has none and 0 for the see-through colour.
std::vector<uint8_t> TgaRgba(const TTgaPicture& picture);
