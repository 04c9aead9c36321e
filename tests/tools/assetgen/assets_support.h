// Reading the generated data back (tests/support/buildpaths.h finds it).
#pragma once
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <string>

#include "tests/support/buildpaths.h"

// Pixel (x, y) of a surface, row 0 at the top of the picture, as RGBA.
struct Pixel {
  int R, G, B, A;
};

inline Pixel PixelAt(SDL_Surface* s, int x, int y) {
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  Uint32 v = 0;
  for (int i = 0; i < s->format->BytesPerPixel; ++i) v |= Uint32(p[i]) << (8 * i);
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

// Owns a TGA picture loaded with SDL_image.
struct Picture {
  explicit Picture(const std::string& path)
      : Surface(IMG_LoadTGA_RW(SDL_RWFromFile(path.c_str(), "rb"))) {}
  ~Picture() {
    if (Surface) SDL_FreeSurface(Surface);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  SDL_Surface* Surface;
  Pixel At(int x, int y) const { return PixelAt(Surface, x, y); }
};
