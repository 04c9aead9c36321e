// Small pictures on disk as PNG: RGB for the reference views, RGBA where
// the see-through parts count.
#pragma once
#include <string>
#include <vector>

struct TPng {
  int Width = 0, Height = 0;
  int Channels = 3;                  // 3: RGB, 4: RGBA
  std::vector<unsigned char> Bytes;  // rows top to bottom, Channels bytes a pixel
  const unsigned char* At(int x, int y) const { return &Bytes[(size_t(y) * Width + x) * Channels]; }
};

bool WritePng(const std::string& path, const TPng& picture);
// Reads the file as channels (3 or 4) bytes a pixel. False, with the picture
// empty, when the file is missing or not a PNG.
bool ReadPng(const std::string& path, TPng& picture, int channels = 3);
