// Small operations on SDL surfaces.
#include "toolkit/SDLUtils.h"

#include <algorithm>
#include <cstring>

#include "shell/RegularFile.h"

SDL_RWops* OpenRegularRW(const std::string& name) {
  std::string why;
  FILE* file = OpenRegularStream(name, why);
  SDL_RWops* stream = file ? SDL_RWFromFP(file, 1) : nullptr;
  if (file && !stream) fclose(file);
  return stream;
}

SDL_Surface* LoadBMPFile(const std::string& name) {
  SDL_RWops* stream = OpenRegularRW(name);
  if (!stream) return nullptr;
  if (!BmpSizeAllowed(stream)) {
    SDL_RWclose(stream);
    return nullptr;
  }
  // SDL_LoadBMP_RW releases the stream itself (freesrc 1), also on failure.
  SDL_Surface* surface = SDL_LoadBMP_RW(stream, 1);
  if (surface && (!SurfaceIsWhole(surface) || !WidenPalette(surface))) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool PictureSidesAllowed(int64_t width, int64_t height) {
  return width >= -MaxPictureSide && width <= MaxPictureSide && height >= -MaxPictureSide &&
         height <= MaxPictureSide;
}

namespace {

uint32_t Little32(const Uint8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

}  // namespace

bool BmpSizeAllowed(SDL_RWops* stream) {
  Uint8 h[50];
  const int start = SDL_RWtell(stream);
  const int got = SDL_RWread(stream, h, 1, sizeof h);
  SDL_RWseek(stream, start, RW_SEEK_SET);
  if (got < 26) return true;  // too short to claim a size: the decoder refuses it
  // A 12-byte header has 16-bit sides and no colour count; the others have
  // signed 32-bit sides (a negative height runs top to bottom).
  if (Little32(h + 14) == 12) return PictureSidesAllowed(h[18] | h[19] << 8, h[20] | h[21] << 8);
  const int32_t width = static_cast<int32_t>(Little32(h + 18)), height = static_cast<int32_t>(Little32(h + 22));
  if (!PictureSidesAllowed(width, height)) return false;
  const int bits = got >= 30 ? h[28] | h[29] << 8 : 0;
  const uint32_t colours = got >= 50 ? Little32(h + 46) : 0;
  // SDL sizes the surface by the depth the file claims: only a BMP's own.
  switch (bits) {
    case 1:
    case 4:
    case 8:
      return colours <= (1u << bits);
    case 16:
    case 24:
    case 32:
      return true;
    default:
      return false;
  }
}

bool WidenPalette(SDL_Surface* surface) {
  SDL_Palette* palette = surface->format->palette;
  const int bits = surface->format->BitsPerPixel;
  if (!palette || bits > 8 || palette->ncolors >= (1 << bits)) return true;
  const int size = 1 << bits, listed = palette->ncolors > 0 ? palette->ncolors : 0;
  auto* colours = static_cast<SDL_Color*>(SDL_realloc(palette->colors, size * sizeof(SDL_Color)));
  if (!colours) return false;
  memset(colours + listed, 0, (size - listed) * sizeof(SDL_Color));
  palette->colors = colours;
  palette->ncolors = size;
  return true;
}

bool SurfaceIsWhole(const SDL_Surface* surface) {
  const SDL_PixelFormat* format = surface->format;
  int bytes = format->BytesPerPixel;
  // Bit counts past 255 wrap in the format's fields: the two sizes disagree,
  // or a one-byte pixel comes without the palette every blit of it looks up.
  return bytes >= 1 && bytes <= 4 && bytes == (format->BitsPerPixel + 7) / 8 && (bytes > 1 || format->palette) &&
         surface->w >= 0 && surface->h >= 0 && static_cast<size_t>(surface->w) * bytes <= surface->pitch;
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
