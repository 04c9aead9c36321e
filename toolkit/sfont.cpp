// The SDL bitmap-font reader: separator runs along the top row of a glyph
// strip, and the background colour made transparent.
#include "toolkit/SFont.h"

#include <algorithm>
#include <iterator>

#include "toolkit/SDLUtils.h"

namespace {

const int32_t EdgeSlots = 512;

void ScanEdges(SDL_Surface* surface) {
  Uint32 magenta = SDL_MapRGB(surface->format, 255, 0, 255);
  std::fill(std::begin(SFontInfo.Edges), std::end(SFontInfo.Edges), 0);
  int32_t n = 0;
  // Each run takes two slots; a picture with more runs than fit keeps the
  // first 256.
  for (int32_t x = 0; x < surface->w && n + 2 <= EdgeSlots; ++x) {
    if (GetPixelValue(surface, x, 0) != magenta) continue;
    SFontInfo.Edges[n++] = x;
    while (x < surface->w - 1 && GetPixelValue(surface, x, 0) == magenta) ++x;
    SFontInfo.Edges[n++] = x;
  }
}

}  // namespace

void InitSFont(SDL_Surface* surface) {
  SFontInfo.Surface = surface;
  if (!surface || surface->w <= 0 || surface->h <= 0 || !SurfaceIsWhole(surface)) return;
  bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) < 0) return;
  ScanEdges(surface);
  SFontInfo.FontHeight = surface->h;
  Uint32 background = GetPixelValue(surface, 0, surface->h - 1);
  if (locked) SDL_UnlockSurface(surface);
  SDL_SetColorKey(surface, SDL_SRCCOLORKEY, background);
}
