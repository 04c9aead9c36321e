// vornamap's picture readers over arbitrary file bytes: the world atlas
// through the game's TGA reader, and the PNG a map is painted in. A picture
// that comes back keeps to its reader's bounds and holds every pixel its
// sides promise; touching them all lets the sanitizer see a short buffer.
#include <cstdlib>

#include "tests/fuzz/fuzzsupport.h"
#include "toolkit/TgaFile.h"
#include "tools/vornamap/Vornamap.h"
#include "world/file/AtlasLayout.h"
#include "world/file/TileMap.h"

namespace {

void CheckPicture(const TPicture& picture, int maxSide, int minWidth, int minHeight) {
  if (picture.Width < minWidth || picture.Height < minHeight || picture.Width > maxSide || picture.Height > maxSide ||
      picture.Pixels.size() != size_t(picture.Width) * size_t(picture.Height) * 4)
    abort();
  volatile unsigned sum = 0;
  for (uint8_t byte : picture.Pixels) sum = sum + byte;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string tga = ScratchFile("-world.tga");
  static const std::string png = ScratchFile("-map.png");
  WriteScratch(tga, data, size);
  WriteScratch(png, data, size);
  FILE* file = fopen(tga.c_str(), "rb");
  if (!file) abort();
  TTgaPicture read;
  if (ReadTga(file, read)) {
    const int bytes = read.BytesPerPixel();
    if (read.Width < 1 || read.Height < 1 || read.Width > MaxPictureSide || read.Height > MaxPictureSide ||
        (bytes < 1 || bytes > 4) || read.Pixels.size() != size_t(read.Width) * size_t(read.Height) * size_t(bytes) ||
        read.Palette.size() > 256 * 3 || read.SeeThrough >= int(read.Palette.size() / 3))
      abort();
    if (TgaRgba(read).size() != size_t(read.Width) * size_t(read.Height) * 4) abort();
  }
  fclose(file);
  TPicture atlas;
  if (LoadAtlas(tga, atlas)) CheckPicture(atlas, int(MaxPictureSide), AtlasColumns, AtlasRows);
  TPicture painted;
  std::string error;
  if (ReadPng(png, MaxLineValues, painted, error)) CheckPicture(painted, MaxLineValues, 1, 1);
  else if (error.empty()) abort();
  return 0;
}
