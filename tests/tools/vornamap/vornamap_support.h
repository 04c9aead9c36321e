// What the tests of the map maker's tool share: running it as a user does,
// map texts, pictures and a small atlas of flat colours.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/atlas.h"
#include "tests/support/buildpaths.h"
#include "tests/support/testsupport.h"
#include "tools/vornamap/Palette.h"
#include "tools/vornamap/Png.h"
#include "world/file/AtlasLayout.h"
#include "world/file/TileCodes.h"

struct Ran {
  int Code;
  std::string Out, Err;
};

// Runs a shell command line, its output kept apart.
inline Ran RunShell(const std::string& command) {
  TempDir dir;
  int status = system((command + " >" + dir.File("out") + " 2>" + dir.File("err")).c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir.File("out")), ReadFile(dir.File("err"))};
}

// Runs the tool with the arguments (already quoted as the shell needs).
inline Ran Vornamap(const std::string& args) { return RunShell(std::string(VORNAMAP_PATH) + " " + args); }

// The shipped world, and the same world painted over with every code in a
// row, each of its first 112 lines starting at another code.
struct TWorld {
  const char* Name;
  std::string Text;
};

inline std::vector<TWorld> ShippedAndPaintedWorlds() {
  const std::string shipped = ReadFile(RunFile(TDataMaker::WorldMap));
  std::string painted;
  size_t at = 0;
  for (int line = 0; at < shipped.size(); ++line) {
    size_t end = shipped.find('\n', at);
    std::string text = shipped.substr(at, end + 1 - at);
    if (line < TileCodeCount) {
      std::string codes;
      for (int k = 0; k < TileCodeCount; ++k) codes += std::to_string((line + k) % TileCodeCount) + ",";
      size_t cut = 0;
      for (int k = 0; k < TileCodeCount; ++k) cut = text.find(',', cut) + 1;
      text.replace(0, cut, codes);
    }
    painted += text;
    at = end + 1;
  }
  return {{"the shipped world", shipped}, {"a painted world", painted}};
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
  WriteAtlasPicture(file, 4, false, [](int code, int, int) {
    const TRgb c = AtlasColour(code);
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
