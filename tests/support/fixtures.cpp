/*
 * Builds BMP and TGA files in memory from pictures whose rows run from the top, and switches the
 * working folder for a test. The BMP writers first gather the padded pixel rows, bottom row first,
 * because the headers that go in front need their total size. Width is taken from the first row,
 * so a picture needs at least one row and all rows the same length.
 */
#include "tests/support/fixtures.h"

#include <unistd.h>

#include <climits>

#include "tests/support/testsupport.h"

void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

namespace {

// The pixels start after 54 bytes of headers (14 for the file, 40 for the picture) and the
// palette. A palette of 2 colours takes 8 bytes, so they start at 62.
std::string BmpHeaders(int width, int height, int bits, unsigned paletteBytes, unsigned pixelBytes) {
  std::string out = "BM";
  Put32(out, 54 + paletteBytes + pixelBytes);
  Put32(out, 0);
  Put32(out, 54 + paletteBytes);
  Put32(out, 40);
  Put32(out, width);
  Put32(out, height);  // positive: bottom row first
  Put16(out, 1);
  Put16(out, bits);
  Put32(out, 0);  // no compression
  Put32(out, pixelBytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, paletteBytes / 4);
  Put32(out, 0);
  return out;
}

// BMP rows fill whole groups of 4 bytes: 3 pixels of 24 bits are 9 bytes and grow to 12.
void PadRow(std::string& row) {
  while (row.size() % 4) row += '\0';
}

}  // namespace

// The values fit a byte without wrapping up to x = 12 (red 250) and y = 8 (green 255); larger
// pictures repeat them.
TPicture TestPicture(int width, int height, bool clearColumn) {
  TPicture picture(height, std::vector<TPixel>(width));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture[y][x] = {static_cast<uint8_t>(10 + 20 * x), static_cast<uint8_t>(15 + 30 * y),
                       static_cast<uint8_t>(100 + x + 7 * y), static_cast<uint8_t>(clearColumn && x == 1 ? 0 : 255)};
  return picture;
}

std::string Bmp24Bytes(const TPicture& picture) {
  int height = static_cast<int>(picture.size()), width = static_cast<int>(picture[0].size());
  std::string pixels;
  for (int y = height - 1; y >= 0; --y) {
    std::string row;
    for (const TPixel& p : picture[y]) row += {static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r)};
    PadRow(row);
    pixels += row;
  }
  return BmpHeaders(width, height, 24, 0, static_cast<unsigned>(pixels.size())) + pixels;
}

std::string Bmp8Bytes(const std::vector<std::vector<uint8_t>>& indices, const std::vector<TPixel>& palette) {
  int height = static_cast<int>(indices.size()), width = static_cast<int>(indices[0].size());
  std::string colours;
  for (const TPixel& p : palette)
    colours += {static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r), '\0'};
  std::string pixels;
  for (int y = height - 1; y >= 0; --y) {
    std::string row(indices[y].begin(), indices[y].end());
    PadRow(row);
    pixels += row;
  }
  return BmpHeaders(width, height, 8, static_cast<unsigned>(colours.size()), static_cast<unsigned>(pixels.size())) +
         colours + pixels;
}

std::string TgaBytes(const TPicture& picture, int depth, bool topRowFirst) {
  const int height = static_cast<int>(picture.size()), width = static_cast<int>(picture[0].size());
  return TgaBytes(width, height, depth, topRowFirst, [&](int x, int y) {
    const TPixel& p = picture[y][x];
    return Rgba{p.r, p.g, p.b, p.a};
  });
}

TPicture CellFontPicture() {
  TPicture picture(64, std::vector<TPixel>(64));
  // Pixel (5, 9) lies in column 1 of cell row 2, so its red is 2 * 16 + 1 = 33; the last cell
  // gives 255.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) picture[y][x] = {static_cast<uint8_t>((y / 4) * 16 + x / 4), 255, 255, 255};
  return picture;
}

WorkingFolder::WorkingFolder(const std::string& path) {
  char here[PATH_MAX];
  if (getcwd(here, sizeof here)) Previous = here;
  // An empty Previous marks a switch that did not happen, and the destructor then leaves the
  // folder alone.
  if (chdir(path.c_str()) != 0) Previous.clear();
}

WorkingFolder::~WorkingFolder() {
  if (!Previous.empty() && chdir(Previous.c_str()) != 0) perror("chdir");
}
