// What the tests of the map maker's tool share: running it as a user does,
// map texts, pictures and a small atlas of flat colours.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/buildpaths.h"
#include "tests/support/testsupport.h"
#include "tools/vornamap/Palette.h"
#include "tools/vornamap/Png.h"
#include "world/AtlasLayout.h"

struct Ran {
  int Code;
  std::string Out, Err;
};

// Runs the tool with the arguments (already quoted as the shell needs).
inline Ran Vornamap(const std::string& args) {
  TempDir dir;
  std::string command = std::string(VORNAMAP_PATH) + " " + args + " >" + dir.File("out") + " 2>" + dir.File("err");
  int status = system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir.File("out")), ReadFile(dir.File("err"))};
}

// A map of width x lines cells, all code fill, changed by edit(x, z) where
// z counts rows as the game does (the file's last line is z = 1).
inline std::string GridText(int width, int lines, int fill, const std::function<int(int, int, int)>& edit) {
  std::string text;
  for (int z = lines; z >= 1; --z) {
    for (int x = 0; x < width; ++x) text += std::to_string(edit(x, z, fill)) + ",";
    text += "\n";
  }
  return text;
}

inline TPicture ReadPicture(const std::string& file) {
  TPicture picture;
  std::string error;
  EXPECT_TRUE(ReadPng(file, 4096, picture, error)) << error;
  return picture;
}

inline void SavePicture(const std::string& file, const TPicture& picture) {
  std::string error;
  ASSERT_TRUE(WritePng(file, picture, error)) << error;
}

// An atlas of pictures of 4 x 4 pixels, picture c a flat colour made from
// c, as a 24-bit TGA.
inline TRgb AtlasColour(int code) { return {uint8_t(code * 2), uint8_t(255 - code), uint8_t(code * 7 % 256)}; }

inline void WriteAtlas(const std::string& file) {
  WriteTga(file, AtlasColumns * 4, AtlasRows * 4, false, [](int x, int y) {
    const TRgb c = AtlasColour((y / 4) * AtlasColumns + x / 4);
    return Rgba{c.R, c.G, c.B, 255};
  });
}

// Base64 as Tiled writes layer data.
inline std::string Base64(const std::string& bytes) {
  const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
    text += digits[(n >> 18) & 63];
    text += digits[(n >> 12) & 63];
    text += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? digits[n & 63] : '=';
  }
  return text;
}
