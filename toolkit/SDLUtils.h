// Small operations on SDL surfaces.
#pragma once
#include <SDL/SDL.h>
#include <cstdint>
#include <string>

// SDL's BMP file loader: null when the file is missing or unreadable.
SDL_Surface* LoadBMPFile(const std::string& name);
// False unless pixels are 1 to 4 bytes wide and each row fits in the pitch:
// SDL and SDL_image make surfaces of 0 or 32-byte pixels with a pitch of 0
// from BMP headers with a nonsense bit count.
bool SurfaceIsWhole(const SDL_Surface* surface);
// Reverses the order of the surface's rows in place.
void FlipSurfaceRows(SDL_Surface* surface);
// The raw value of one pixel; callers stay inside the picture.
uint32_t GetPixelValue(SDL_Surface* surface, int32_t x, int32_t y);
