// Reads a map file with the game's reader and prints the code of each cell
// asked for, one a line: mapcell FILE X Z [X Z ...]. Exit 1 when the reader
// refuses the file, 2 on wrong arguments.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "world/VornaTiles.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    fprintf(stderr, "usage: mapcell FILE X Z [X Z ...]\n");
    return 2;
  }
  auto map = std::make_unique<TTileMap>();
  const std::string failure = ReadMapFile(argv[1], *map);
  if (!failure.empty()) {
    fprintf(stderr, "%s: %s\n", argv[1], failure.c_str());
    return 1;
  }
  for (int i = 2; i + 1 < argc; i += 2) {
    const int x = atoi(argv[i]), z = atoi(argv[i + 1]);
    if (x < 0 || z < 0 || x >= MapSize || z >= MapSize) return 2;
    printf("%d\n", map->Tiles[x][z]);
  }
  return 0;
}
