// BMP and TGA files into surfaces laid out for GL upload: rows from the
// picture's bottom to its top, bytes R, G, B(, A).
#include <SDL/SDL_image.h>
#include <sys/stat.h>

#include <utility>

#include "shell/Logger.h"
#include "toolkit/SDLUtils.h"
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
// picture from a truncated file without complaint, and such a picture is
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

// SDL_image fills a run-length TGA pixel by pixel even after its file has
// run out, so a header of a few bytes claiming a huge picture keeps it busy
// for seconds. A TGA whose sides are too long, or whose file is too short for
// the picture its header claims (every run-length packet covers at most 128
// pixels), is refused before decoding. The stream is left at its start.
bool TgaFits(SDL_RWops* file) {
  Uint8 h[18];
  const bool whole = SDL_RWread(file, h, 1, sizeof h) == sizeof h;
  const int size = SDL_RWseek(file, 0, RW_SEEK_END);
  SDL_RWseek(file, 0, RW_SEEK_SET);
  if (!whole || size < 0) return false;
  uint64_t width = h[12] | h[13] << 8, height = h[14] | h[15] << 8, bytes = (h[16] + 7) / 8;
  if (!PictureSidesAllowed(width, height)) return false;
  uint64_t header = 18 + h[0] + (h[1] ? (h[5] | h[6] << 8) * ((h[7] + 7) / 8) : 0);
  uint64_t pixels = width * height, needed;
  if (h[2] >= 1 && h[2] <= 3) needed = pixels * bytes;
  else if (h[2] >= 9 && h[2] <= 11) needed = (pixels + 127) / 128 * (1 + bytes);
  else return true;  // not a kind SDL_image reads: it says so itself
  return static_cast<uint64_t>(size) >= header + needed;
}

struct TReader {
  const char* Location;  // "LoadBMP" or "LoadTGA"
  const char* Type;      // "BMP" or "TGA"
  const char* Failed;    // the reader's failure message
  SDL_Surface* (*Read)(SDL_RWops*);
  bool (*Fits)(SDL_RWops*);  // a cheap look at the header before decoding
};

const TReader BmpReader = {"LoadBMP", "BMP", "Load BMP for file %s failed.", IMG_LoadBMP_RW, BmpSizeAllowed};
const TReader TgaReader = {"LoadTGA", "TGA", "Load TGA for file %s failed.", IMG_LoadTGA_RW, TgaFits};

// Decodes the whole file or gives null.
SDL_Surface* DecodeFile(const std::string& name, const TReader& reader) {
  TWatchedStream watched = {OpenRegularRW(name), false};
  if (!watched.File) return nullptr;
  if (!reader.Fits(watched.File)) {
    SDL_RWclose(watched.File);
    return nullptr;
  }
  SDL_RWops ops = {};
  ops.seek = WatchedSeek;
  ops.read = WatchedRead;
  ops.write = WatchedWrite;
  ops.close = WatchedClose;
  ops.hidden.unknown.data1 = &watched;
  SDL_Surface* surface = reader.Read(&ops);
  SDL_RWclose(watched.File);
  if (surface && (watched.ShortRead || !SurfaceIsWhole(surface) || !WidenPalette(surface))) {
    SDL_FreeSurface(surface);
    surface = nullptr;
  }
  return surface;
}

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
  SDL_Surface* surface = DecodeFile(name, reader);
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
