// The image loaders over arbitrary file bytes, under both names: LoadImage
// picks the reader by the name, and the SDL loader reads the font picture.
// A surface that comes back must be whole: every pixel readable, no side
// longer than the game reads, a palette with a colour for every index; and it
// must convert to the depth GL is given.
#include <cstdlib>

#include "tests/fuzz/fuzzsupport.h"
#include "toolkit/SDLUtils.h"
#include "toolkit/kebsdlgl.h"
#include "toolkit/texupload.h"

namespace {

void CheckBounds(const SDL_Surface* surface) {
  if (surface->w > MaxPictureSide || surface->h > MaxPictureSide) abort();
  const SDL_Palette* palette = surface->format->palette;
  if (palette && surface->format->BitsPerPixel <= 8 && palette->ncolors < (1 << surface->format->BitsPerPixel)) abort();
}

// Touches every byte of every row so the sanitizer sees a short buffer.
void ReadAllPixels(SDL_Surface* surface) {
  if (!surface) return;
  CheckBounds(surface);
  surface = ToTextureDepth(surface);
  if (!surface) return;
  const Uint8* row = static_cast<const Uint8*>(surface->pixels);
  volatile unsigned sum = 0;
  for (int y = 0; y < surface->h; ++y, row += surface->pitch)
    for (int x = 0; x < surface->w * surface->format->BytesPerPixel; ++x) sum = sum + row[x];
  SDL_FreeSurface(surface);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string tga = ScratchFile(".tga");
  static const std::string bmp = ScratchFile(".bmp");
  WriteScratch(tga, data, size);
  WriteScratch(bmp, data, size);
  ReadAllPixels(LoadImage(tga));
  ReadAllPixels(LoadImage(bmp));
  ReadAllPixels(LoadBMPFile(bmp));
  return 0;
}
