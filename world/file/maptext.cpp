#include "world/file/MapText.h"

#include "world/file/TileMap.h"

namespace {

// A line of the file as the reader stored it: columns up to ColumnCount
// were turned with the rows, the ones after it stayed in the line's own row.
std::vector<int> LineOf(const TTileMap& map, int k, int lines, int columns, int32_t values) {
  const int z = lines - k;
  std::vector<int> row(columns);
  for (int x = 0; x < columns; ++x) row[x] = map.Tiles[x][z];
  // A line longer than the last one gives the column x = ColumnCount a
  // value; a regular file leaves it 0 and the line its width.
  const bool longer = values > columns || (values < 0 && z >= 2 && map.Tiles[columns][z] != 0);
  if (longer && columns < MapSize) row.push_back(map.Tiles[columns][z]);
  for (int x = columns + 1; x < values && x < MapSize; ++x) row.push_back(map.Tiles[x][k]);
  // A shorter line: the reader gives its missing cells 0, so 0s written
  // past its end would only change the file.
  while (values >= 0 && int(row.size()) > values && row.back() == 0) row.pop_back();
  return row;
}

}  // namespace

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

std::string MapTextOf(const TTileMap& map, const std::vector<int32_t>& lineValues) {
  const int columns = std::max(0, std::min<int>(map.ColumnCount, MapSize - 1));
  const int lines = std::max(0, std::min<int>(map.LineCount, MapSize - 1));
  const bool known = lineValues.size() == size_t(lines);
  std::vector<std::vector<int>> rows;
  for (int k = 0; k < lines; ++k) rows.push_back(LineOf(map, k, lines, columns, known ? lineValues[k] : -1));
  return MapText(rows);
}
