#include "tools/vornamap/Tga.h"

#include <algorithm>

namespace {

const int TrueColour = 2, RunLength = 10;
const int TopFirst = 0x20;  // descriptor bit: the first row is the top one

// One pixel of bpp bytes, B, G, R(, A) in the file, into R, G, B, A.
bool ReadPixel(FILE* file, int bpp, uint8_t* out) {
  uint8_t p[4] = {0, 0, 0, 255};
  if (fread(p, 1, bpp, file) != size_t(bpp)) return false;
  out[0] = p[2];
  out[1] = p[1];
  out[2] = p[0];
  out[3] = p[3];
  return true;
}

// The pixels in file order, each run-length packet repeating one pixel or
// giving up to 128 of them.
bool ReadPixels(FILE* file, int bpp, bool runs, std::vector<uint8_t>& pixels) {
  const size_t count = pixels.size() / 4;
  for (size_t i = 0; i < count;) {
    int header = runs ? fgetc(file) : 0;
    if (header == EOF) return false;
    const size_t n = runs ? (header & 0x7F) + 1u : count;
    const bool repeat = runs && (header & 0x80);
    for (size_t k = 0; k < n && i < count; ++k, ++i) {
      uint8_t* out = &pixels[i * 4];
      if (repeat && k > 0) {
        for (int b = 0; b < 4; ++b) out[b] = out[b - 4];
      } else if (!ReadPixel(file, bpp, out)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool ReadTga(FILE* file, int maxSide, TPicture& picture) {
  uint8_t h[18];
  if (fread(h, 1, sizeof h, file) != sizeof h) return false;
  const int type = h[2], width = h[12] | h[13] << 8, height = h[14] | h[15] << 8, bpp = h[16] / 8;
  if ((type != TrueColour && type != RunLength) || h[1] != 0 || (h[16] != 24 && h[16] != 32)) return false;
  if (width < 1 || height < 1 || width > maxSide || height > maxSide) return false;
  if (fseek(file, h[0], SEEK_CUR) != 0) return false;
  TPicture read(width, height);
  if (!ReadPixels(file, bpp, type == RunLength, read.Pixels)) return false;
  picture = TPicture(width, height);
  for (int y = 0; y < height; ++y) {
    const int from = (h[17] & TopFirst) ? y : height - 1 - y;
    std::copy(read.At(0, from), read.At(0, from) + size_t(width) * 4, picture.At(0, y));
  }
  return true;
}
