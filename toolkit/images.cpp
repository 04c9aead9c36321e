// BMP and TGA files into surfaces laid out for GL upload: rows from the
// picture's bottom to its top, bytes R, G, B(, A).
#include <SDL/SDL_image.h>
#include <sys/stat.h>

#include <cstring>
#include <utility>

#include "shell/Logger.h"
#include "shell/RegularFile.h"
#include "toolkit/SDLUtils.h"
#include "toolkit/TgaFile.h"
#include "toolkit/kebsdlgl.h"

namespace {

// The last three characters of the name, upper-cased; need not follow a dot.
std::string ImageType(const std::string& name) {
  return AsciiUpper(name.size() > 3 ? name.substr(name.size() - 3) : name);
}

// Exchanges the first and third byte of each pixel of a surface whose pixels
// are `step` bytes wide, row by row along the pitch.
void SwapRedBlue(SDL_Surface* surface, int step) {
  if (surface->format->BytesPerPixel != step) return;
  bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) < 0) return;
  Uint8* row = static_cast<Uint8*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y, row += surface->pitch)
    for (int x = 0; x < surface->w; ++x) std::swap(row[x * step], row[x * step + 2]);
  if (locked) SDL_UnlockSurface(surface);
}

// A file stream that notes when a read comes back short: SDL_image fills a
// BMP picture from a truncated file without complaint, and such a picture is
// refused here. Only reads after the last seek count: the BMP reader reads a
// full palette past the end of a short one and then seeks to the pixels.
struct TWatchedStream {
  SDL_RWops* File;
  bool ShortRead;
};

int WatchedSeek(SDL_RWops* ops, int offset, int whence) {
  auto* watched = static_cast<TWatchedStream*>(ops->hidden.unknown.data1);
  watched->ShortRead = false;
  return SDL_RWseek(watched->File, offset, whence);
}

int WatchedRead(SDL_RWops* ops, void* ptr, int size, int count) {
  auto* watched = static_cast<TWatchedStream*>(ops->hidden.unknown.data1);
  int done = SDL_RWread(watched->File, ptr, size, count);
  if (done < count) watched->ShortRead = true;
  return done;
}

int WatchedWrite(SDL_RWops*, const void*, int, int) { return -1; }

int WatchedClose(SDL_RWops*) { return 0; }

// Decodes the whole BMP file or gives null.
SDL_Surface* DecodeBmp(const std::string& name) {
  TWatchedStream watched = {OpenRegularRW(name), false};
  if (!watched.File) return nullptr;
  if (!BmpSizeAllowed(watched.File)) {
    SDL_RWclose(watched.File);
    return nullptr;
  }
  SDL_RWops ops = {};
  ops.seek = WatchedSeek;
  ops.read = WatchedRead;
  ops.write = WatchedWrite;
  ops.close = WatchedClose;
  ops.hidden.unknown.data1 = &watched;
  SDL_Surface* surface = IMG_LoadBMP_RW(&ops);
  SDL_RWclose(watched.File);
  if (surface && (watched.ShortRead || !SurfaceIsWhole(surface) || !WidenPalette(surface))) {
    SDL_FreeSurface(surface);
    surface = nullptr;
  }
  return surface;
}

// The picture in a surface as SDL_image lays one out: rows top first, each
// pixel's bytes as the file has them, the colour map in the palette.
SDL_Surface* TgaSurface(const TTgaPicture& picture) {
  const int bytes = picture.BytesPerPixel();
  const Uint32 alpha = picture.Bits == 32 ? 0xFF000000 : 0;
  SDL_Surface* surface =
      bytes == 1   ? SDL_CreateRGBSurface(SDL_SWSURFACE, picture.Width, picture.Height, 8, 0, 0, 0, 0)
      : bytes == 2 ? SDL_CreateRGBSurface(SDL_SWSURFACE, picture.Width, picture.Height, 16, 0x7C00, 0x03E0, 0x001F, 0)
                   : SDL_CreateRGBSurface(SDL_SWSURFACE, picture.Width, picture.Height, bytes * 8, 0xFF0000, 0xFF00,
                                          0xFF, alpha);
  if (!surface || !SurfaceIsWhole(surface)) {
    if (surface) SDL_FreeSurface(surface);
    return nullptr;
  }
  const size_t rowBytes = size_t(picture.Width) * bytes;
  for (int y = 0; y < picture.Height; ++y)
    memcpy(static_cast<Uint8*>(surface->pixels) + size_t(y) * surface->pitch, &picture.Pixels[y * rowBytes], rowBytes);
  if (SDL_Palette* palette = surface->format->palette) {
    palette->ncolors = int(picture.Palette.size() / 3);
    for (int i = 0; i < palette->ncolors; ++i)
      palette->colors[i] = {picture.Palette[i * 3], picture.Palette[i * 3 + 1], picture.Palette[i * 3 + 2], 0};
    if (picture.SeeThrough >= 0) SDL_SetColorKey(surface, SDL_SRCCOLORKEY, Uint32(picture.SeeThrough));
  }
  if (!WidenPalette(surface)) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

// Decodes the whole TGA file or gives null.
SDL_Surface* DecodeTga(const std::string& name) {
  std::string why;
  FILE* file = OpenRegularStream(name, why);
  if (!file) return nullptr;
  TTgaPicture picture;
  const bool read = ReadTga(file, picture);
  fclose(file);
  return read ? TgaSurface(picture) : nullptr;
}

struct TReader {
  const char* Location;  // "LoadBMP" or "LoadTGA"
  const char* Type;      // "BMP" or "TGA"
  const char* Failed;    // the reader's failure message
  SDL_Surface* (*Decode)(const std::string& name);
};

const TReader BmpReader = {"LoadBMP", "BMP", "Load BMP for file %s failed.", DecodeBmp};
const TReader TgaReader = {"LoadTGA", "TGA", "Load TGA for file %s failed.", DecodeTga};

// The checks and the read both loaders share; the surface comes back with its
// rows reversed, its bytes still as the reader left them.
SDL_Surface* ReadImage(const TReader& reader, const std::string& name) {
  if (name.empty()) {
    Log.LogError("No filename specified.", reader.Location);
    return nullptr;
  }
  if (ImageType(name) != reader.Type) {
    Log.LogError(FormatMsg("Unsupported Image type for file: %s.", name), reader.Location);
    return nullptr;
  }
  if (!FileExists(name)) {
    Log.LogError(FormatMsg("Image file: %s does not exists.", name), reader.Location);
    return nullptr;
  }
  SDL_Surface* surface = reader.Decode(name);
  if (!surface) {
    Log.LogError(FormatMsg(reader.Failed, name), reader.Location);
    return nullptr;
  }
  FlipSurfaceRows(surface);
  return surface;
}

}  // namespace

SDL_Surface* LoadBMP(const std::string& name) {
  SDL_Surface* surface = ReadImage(BmpReader, name);
  if (surface) SwapRedBlue(surface, 3);
  return surface;
}

SDL_Surface* LoadTGA(const std::string& name) {
  SDL_Surface* surface = ReadImage(TgaReader, name);
  if (surface) {
    SwapRedBlue(surface, 4);
    SwapRedBlue(surface, 3);
  }
  return surface;
}

SDL_Surface* LoadImage(const std::string& name) {
  if (name.empty()) {
    Log.LogError("No file name specified.", "LoadImage");
    return nullptr;
  }
  if (!FileExists(name)) {
    Log.LogError(FormatMsg("Image file: %s does not exists.", name), "LoadImage");
    return nullptr;
  }
  std::string type = ImageType(name);
  if (type == "BMP") {
    SDL_Surface* surface = LoadBMP(name);
    if (!surface) Log.LogError(FormatMsg("LoadBMP Returned nil pointer for : %s.", name), "LoadImage");
    return surface;
  }
  if (type == "TGA") {
    SDL_Surface* surface = LoadTGA(name);
    if (!surface) Log.LogError(FormatMsg("LoadTGA Returned nil pointer for : %s.", name), "LoadImage");
    return surface;
  }
  Log.LogError(FormatMsg("Unsupported Image type for file: %s.", name), "LoadImage");
  return nullptr;
}
