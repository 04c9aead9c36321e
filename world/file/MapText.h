// The map file written back in the reader's own format: the game's editor,
// the data generator and vornamap share it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TTileMap;

// Each value followed by a comma, each line ended by a line feed.
std::string MapText(const std::vector<std::vector<int>>& lines);

// The grid as a map file: the file's first line holds row LineCount, its
// last row 1, each with the ColumnCount values x = 0, 1, ... of the row, and
// the value of column ColumnCount where it is not 0 (lines that were longer
// than the last). Reading it back gives the same grid. With lineValues (the
// values the reader took from each line, first line first) a line longer
// than the last keeps every value it had, also those the game never reads.
std::string MapTextOf(const TTileMap& map, const std::vector<int32_t>& lineValues = {});
