// A small world written as a file and read by the game's reader, so that
// the reader's rim is there as in the game.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/support/testsupport.h"
#include "world/file/TileMap.h"

// width x lines cells, code(x, z) each, z counted as the game counts rows.
inline std::unique_ptr<TTileMap> World(int width, int lines, const std::function<int(int, int)>& code) {
  std::string text;
  for (int z = lines; z >= 1; --z) {
    for (int x = 0; x < width; ++x) text += std::to_string(code(x, z)) + ",";
    text += "\n";
  }
  TempDir dir;
  WriteFile(dir.File("map.txt"), text);
  auto map = std::make_unique<TTileMap>();
  EXPECT_EQ(ReadMapFile(dir.File("map.txt"), *map), "");
  return map;
}
