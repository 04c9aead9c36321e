// The bitmap-font reader: finds the glyph separators of a font picture.
#pragma once
#include <SDL/SDL.h>
#include <cstdint>

struct TSFontInfo {
  SDL_Surface* Surface = nullptr;
  int32_t Edges[512] = {};
  int32_t FontHeight = 0;
};

extern TSFontInfo SFontInfo;

void InitSFont(SDL_Surface* surface);
