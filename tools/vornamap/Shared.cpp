#include <unistd.h>

#include <cstdio>

#include "tools/vornamap/Vornamap.h"

// Rows are reversed only up to the last line's width: values further right
// in longer lines stay in the row the line was read into.
int FileValue(const TTileMap& map, int line, int x) {
  int z = x <= map.ColumnCount ? map.LineCount - line : line;
  return map.Tiles[x][z];
}

bool ReadMapOrSay(const std::string& fileName, TTileMap& map, TMapReading& reading, size_t maxErrors) {
  // The game's reader would wait on a pipe of the name: it gets only a
  // regular file, or none at all, which it names itself.
  std::string reason;
  const int fd = OpenInput(fileName, reason);
  if (fd >= 0) close(fd);
  reading = {};
  if (fd >= 0 || reason == NoSuchFile) reading = ReadMap(fileName, map, maxErrors);
  else reading.Errors.push_back({reason, 0, 0});
  for (const TMapError& e : reading.Errors) {
    if (e.Line > 0)
      fprintf(stderr, "%s:%d:%d: error: %s\n", fileName.c_str(), e.Line, e.Column, e.Message.c_str());
    else
      fprintf(stderr, "%s: error: %s\n", fileName.c_str(), e.Message.c_str());
  }
  return reading.Errors.empty();
}

int SavePicture(const std::string& out, const TPicture& picture) {
  std::string error;
  if (WritePng(out, picture, error)) return 0;
  fprintf(stderr, "vornamap: %s\n", error.c_str());
  return 1;
}

std::string ProgramPath() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, size_t(length)) : "";
}

std::string ProgramFolder() {
  const std::string program = ProgramPath();
  return program.empty() ? "" : program.substr(0, program.rfind('/') + 1);
}
