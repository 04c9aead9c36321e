// vornamap to-image and from-image: one pixel per value of the map file,
// the file's first line at the top; a line shorter than the widest ends in
// transparent pixels.
#include <algorithm>
#include <cstdio>

#include "tools/vornamap/Palette.h"
#include "tools/vornamap/Vornamap.h"

namespace {

const int MaxListedPixels = 20;

// The values of one picture row; each wrong pixel is said and counted, at
// its place in the picture and as the map cell it would be (z from the
// south, as check and the game count).
void RowValues(const std::string& in, const TPicture& picture, int y, std::vector<int>& values, int& errors) {
  int width = 0;
  for (int x = 0; x < picture.Width; ++x)
    if (picture.At(x, y)[3] != 0) width = x + 1;
  for (int x = 0; x < width; ++x) {
    const uint8_t* p = picture.At(x, y);
    TRgb colour{p[0], p[1], p[2]};
    int code = p[3] == 0 ? -2 : CodeOfColour(colour);
    if (code >= 0) {
      values.push_back(code);
      continue;
    }
    if (++errors > MaxListedPixels) continue;
    fprintf(stderr, "%s: error: pixel (%d, %d) from the top left (cell (%d, %d) from the south) ", in.c_str(), x, y, x,
            picture.Height - y);
    if (code == -2)
      fprintf(stderr, "is transparent inside a line\n");
    else
      fprintf(stderr, "has colour %s, which is no code's; the nearest is code %d (%s)\n", HexColour(colour).c_str(),
              NearestCode(colour), HexColour(CodeColour(NearestCode(colour))).c_str());
  }
}

}  // namespace

int ToImageCommand(const std::string& fileName, const std::string& out) {
  static TTileMap map;
  TMapReading reading;
  if (!ReadMapOrSay(fileName, map, reading)) return 1;
  int width = 0;
  for (int32_t values : reading.LineValues) width = std::max(width, int(values));
  if (width == 0) {
    fprintf(stderr, "%s: error: the map has no values to draw\n", fileName.c_str());
    return 1;
  }
  TPicture picture(width, map.LineCount);
  for (int line = 0; line < map.LineCount; ++line)
    for (int x = 0; x < reading.LineValues[line]; ++x) {
      TRgb c = CodeColour(FileValue(map, line, x));
      uint8_t* p = picture.At(x, line);
      p[0] = c.R, p[1] = c.G, p[2] = c.B, p[3] = 255;
    }
  return SavePicture(out, picture);
}

int FromImageCommand(const std::string& in, const std::string& out) {
  TPicture picture;
  std::string error;
  if (!ReadPng(in, MaxLineValues, picture, error)) {
    fprintf(stderr, "vornamap: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::vector<int>> lines(picture.Height);
  int errors = 0;
  for (int y = 0; y < picture.Height; ++y) RowValues(in, picture, y, lines[y], errors);
  if (errors > MaxListedPixels)
    fprintf(stderr, "%s: error: %d more pixels are wrong\n", in.c_str(), errors - MaxListedPixels);
  if (errors > 0) return 1;
  if (!WriteTextFile(out, MapText(lines), error)) {
    fprintf(stderr, "vornamap: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
