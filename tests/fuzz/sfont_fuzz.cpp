// The glyph-separator scan over arbitrary pictures: the first bytes choose
// the size and pixel depth, the rest fill the pixels. Every edge found must
// lie inside the picture and come in ordered pairs.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "toolkit/SFont.h"

namespace {

const int Depths[] = {8, 16, 24, 32};

SDL_Surface* PictureFrom(const uint8_t* data, size_t size) {
  if (size < 4) return nullptr;
  // Wide enough for more separator runs than the font keeps.
  int w = 1 + (data[0] | data[1] << 8) % 1500, h = 1 + data[2] % 4, depth = Depths[data[3] % 4];
  SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, depth, 0, 0, 0, 0);
  if (!surface) abort();
  data += 4;
  size -= 4;
  Uint8* row = static_cast<Uint8*>(surface->pixels);
  for (int y = 0; y < h; ++y, row += surface->pitch) {
    size_t n = std::min<size_t>(size, static_cast<size_t>(w) * surface->format->BytesPerPixel);
    memcpy(row, data, n);
    data += n;
    size -= n;
  }
  return surface;
}

void CheckEdges(const SDL_Surface* surface) {
  int32_t last = -1;
  for (int i = 0; i < 512; i += 2) {
    int32_t start = SFontInfo.Edges[i], end = SFontInfo.Edges[i + 1];
    if (i > 0 && start == 0 && end == 0) break;
    if (start <= last || end < start || end >= surface->w) abort();
    last = end;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SDL_Surface* surface = PictureFrom(data, size);
  if (!surface) return 0;
  SFontInfo = TSFontInfo();
  InitSFont(surface);
  CheckEdges(surface);
  SDL_FreeSurface(surface);
  SFontInfo = TSFontInfo();
  return 0;
}
