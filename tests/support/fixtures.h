// Tiny BMP and TGA files built byte by byte, and a working-folder switch.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TPixel {
  uint8_t r, g, b, a;
};

// Rows from the picture's top, each of the same width.
using TPicture = std::vector<std::vector<TPixel>>;

// Every pixel different: red from x, green from y, blue from both; alpha 0
// in column 1 when asked, 255 elsewhere.
TPicture TestPicture(int width, int height, bool clearColumn = false);

// Little-endian fields appended to a file being built.
void Put16(std::string& out, unsigned v);
void Put32(std::string& out, unsigned v);

std::string Bmp24Bytes(const TPicture& picture);
// An 8-bit palette BMP: indices rows from the top.
std::string Bmp8Bytes(const std::vector<std::vector<uint8_t>>& indices, const std::vector<TPixel>& palette);
// TgaBytes (tests/support/testsupport.h) of a picture.
std::string TgaBytes(const TPicture& picture, int depth, bool topRowFirst = false);

// A font picture of 16 x 16 cells of 4 x 4 pixels: cell k has red k, green
// and blue 255.
TPicture CellFontPicture();

// Runs the test in another working folder and comes back afterwards.
struct WorkingFolder {
  explicit WorkingFolder(const std::string& path);
  ~WorkingFolder();
  std::string Previous;
};
