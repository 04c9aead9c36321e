// Small RGB pictures on disk as PNG, for the reference views.
#pragma once
#include <string>
#include <vector>

struct TPicture {
  int Width = 0, Height = 0;
  std::vector<unsigned char> Rgb;  // rows top to bottom, 3 bytes a pixel
};

bool WritePng(const std::string& path, const TPicture& picture);
// False, with the picture empty, when the file is missing or not a PNG.
bool ReadPng(const std::string& path, TPicture& picture);
