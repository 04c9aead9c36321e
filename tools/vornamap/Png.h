// RGBA pictures in and out of PNG files through libpng.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/vornamap/SideFile.h"

struct TPicture {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;  // rows top to bottom, bytes R, G, B, A

  TPicture() = default;
  TPicture(int width, int height) : Width(width), Height(height), Pixels(size_t(width) * height * 4, 0) {}
  uint8_t* At(int x, int y) { return &Pixels[(size_t(y) * Width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &Pixels[(size_t(y) * Width + x) * 4]; }
};

// Reads a PNG of at most maxSide pixels on each side, never waiting on a
// pipe of the name. On failure returns false with the reason in error.
bool ReadPng(const std::string& fileName, int maxSide, TPicture& picture, std::string& error);

// Writes the picture through a temporary file beside the target, renamed
// into place only when complete; a link there is followed for a named
// output, replaced for a side file.
bool WritePng(const std::string& fileName, const TPicture& picture, std::string& error,
              TOutput output = TOutput::Named);
