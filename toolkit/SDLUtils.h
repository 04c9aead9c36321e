// Small operations on SDL surfaces.
#pragma once
#include <SDL/SDL.h>
#include <cstdint>
#include <string>

#include "toolkit/TgaFile.h"

// SDL's BMP file loader: null when the file is missing or unreadable.
SDL_Surface* LoadBMPFile(const std::string& name);
// A stream over a regular file, opened without waiting on a pipe or a device
// in its place; null otherwise.
SDL_RWops* OpenRegularRW(const std::string& name);

// MaxPictureSide, the longest side of a picture the game reads, is TgaFile.h's.
bool PictureSidesAllowed(int64_t width, int64_t height);
// False when the BMP header at the stream's start claims a side longer than
// MaxPictureSide or more palette colours than its pixels can index; the stream
// is left at its start.
bool BmpSizeAllowed(SDL_RWops* stream);
// Gives a palette picture a colour for every index its pixels can hold (black
// for those the file did not list): SDL's blits look pixels up in a table of
// the palette's colour count. False when the table cannot grow.
bool WidenPalette(SDL_Surface* surface);
// False unless pixels are 1 to 4 bytes wide, agree with their bit count, have
// a palette when 1 byte wide, and each row fits in the pitch: SDL and
// SDL_image make surfaces of 0 or 32-byte pixels with a pitch of 0, or 1-byte
// pixels without a palette, from BMP headers with a nonsense bit count.
bool SurfaceIsWhole(const SDL_Surface* surface);
// Reverses the order of the surface's rows in place.
void FlipSurfaceRows(SDL_Surface* surface);
// The raw value of one pixel; callers stay inside the picture.
uint32_t GetPixelValue(SDL_Surface* surface, int32_t x, int32_t y);
