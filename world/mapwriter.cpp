/*
 * Turns a tile map back into the comma-terminated text that ReadMapFile parses, and replaces a
 * file by writing a temporary one beside it and renaming that over the target, so a reader opening
 * the name finds the old content or the new, not half of either.
 */
#include "world/MapWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "world/VornaTiles.h"

std::string MapText(const std::vector<std::vector<int>>& lines) {
  std::string text;
  for (const auto& line : lines) {
    for (int value : line) {
      text += std::to_string(value);
      text += ',';
    }
    text += '\n';
  }
  return text;
}

std::string MapTextOf(const TTileMap& map) {
  const int columns = std::max(0, std::min<int>(map.ColumnCount, MapSize - 1));
  const int lines = std::max(0, std::min<int>(map.LineCount, MapSize - 1));
  std::vector<std::vector<int>> rows(lines, std::vector<int>(columns));
  for (int k = 0; k < lines; ++k) {
    // Undoes ReverseRows, which leaves the file's first line at z = LineCount: with 3 lines, k =
    // 0, 1, 2 take z = 3, 2, 1.
    const int z = lines - k;
    for (int x = 0; x < columns; ++x) rows[k][x] = map.Tiles[x][z];
    // A line longer than the last one gives the column x = ColumnCount a
    // value; a regular file leaves it 0 and the line its width.
    if (z >= 2 && map.Tiles[columns][z] != 0) rows[k].push_back(map.Tiles[columns][z]);
  }
  return MapText(rows);
}

bool WriteFileWhole(const std::string& fileName, const std::function<bool(FILE*)>& write, std::string& error) {
  std::string temp = fileName + ".XXXXXX";
  int fd = mkstemp(&temp[0]);
  if (fd < 0) {
    error = fileName + ": cannot create a file beside it: " + strerror(errno);
    return false;
  }
  fchmod(fd, 0644);
  FILE* file = fdopen(fd, "wb");
  bool done = file && write(file);
  // The data is flushed and synced before the rename, so the name does not move to unwritten
  // content.
  if (done) done = fflush(file) == 0 && fsync(fd) == 0;
  if (file) done = fclose(file) == 0 && done;
  else close(fd);
  if (done && rename(temp.c_str(), fileName.c_str()) == 0) return true;
  // A message the callback has already set is kept over the one from errno.
  if (error.empty()) error = fileName + ": cannot write: " + strerror(errno);
  unlink(temp.c_str());
  return false;
}

bool WriteTextFile(const std::string& fileName, const std::string& text, std::string& error) {
  return WriteFileWhole(
      fileName, [&](FILE* file) { return fwrite(text.data(), 1, text.size(), file) == text.size(); }, error);
}
