// Small operations on SDL surfaces.
#include "toolkit/SDLUtils.h"

#include <algorithm>
#include <cstring>

SDL_Surface* LoadBMPFile(const std::string& name) {
  // SDL_LoadBMP_RW releases the stream itself (freesrc 1), also on failure.
  SDL_RWops* stream = SDL_RWFromFile(name.c_str(), "rb");
  if (!stream) return nullptr;
  SDL_Surface* surface = SDL_LoadBMP_RW(stream, 1);
  if (surface && !SurfaceIsWhole(surface)) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool SurfaceIsWhole(const SDL_Surface* surface) {
  int bytes = surface->format->BytesPerPixel;
  return bytes >= 1 && bytes <= 4 && surface->w >= 0 && surface->h >= 0 &&
         static_cast<size_t>(surface->w) * bytes <= surface->pitch;
}

namespace {

// Exchanges two rows through one fixed buffer, a piece at a time, so rows of
// any length flip without allocating.
void SwapRows(Uint8* a, Uint8* b, size_t length) {
  static Uint8 buffer[32768];
  for (size_t done = 0; done < length;) {
    size_t piece = std::min(sizeof buffer, length - done);
    memcpy(buffer, a + done, piece);
    memcpy(a + done, b + done, piece);
    memcpy(b + done, buffer, piece);
    done += piece;
  }
}

}  // namespace

void FlipSurfaceRows(SDL_Surface* surface) {
  if (!surface || !surface->pixels || !SurfaceIsWhole(surface)) return;
  bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) < 0) return;
  size_t length = static_cast<size_t>(surface->w) * surface->format->BytesPerPixel;
  Uint8* top = static_cast<Uint8*>(surface->pixels);
  Uint8* bottom = top + static_cast<size_t>(surface->h > 0 ? surface->h - 1 : 0) * surface->pitch;
  for (int i = 0; i < surface->h / 2; ++i) {
    SwapRows(top, bottom, length);
    top += surface->pitch;
    bottom -= surface->pitch;
  }
  if (locked) SDL_UnlockSurface(surface);
}

uint32_t GetPixelValue(SDL_Surface* surface, int32_t x, int32_t y) {
  const Uint8* p = static_cast<const Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch +
                   static_cast<ptrdiff_t>(x) * surface->format->BytesPerPixel;
  switch (surface->format->BytesPerPixel) {
    case 1:
      return p[0];
    case 2:
      return p[0] | (p[1] << 8);
    case 3:
      return p[0] | (p[1] << 8) | (p[2] << 16);
    case 4:
      return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    default:
      return 0;
  }
}
