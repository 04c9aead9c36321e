// Small operations on SDL surfaces.
#pragma once
#include <SDL/SDL.h>
#include <cstdint>
#include <string>

// SDL's BMP file loader: null when the file is missing or unreadable.
SDL_Surface* LoadBMPFile(const std::string& name);
// Reverses the order of the surface's rows in place.
void FlipSurfaceRows(SDL_Surface* surface);
// The raw value of one pixel; callers stay inside the picture.
uint32_t GetPixelValue(SDL_Surface* surface, int32_t x, int32_t y);
