// The map file written back in the reader's own format, and files written
// whole: the game's editor, the data generator and vornamap share both.
// Needs no GL, so the generator links it alone.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct TTileMap;

// Each value followed by a comma, each line ended by a line feed.
std::string MapText(const std::vector<std::vector<int>>& lines);

// The grid as a map file: the file's first line holds row LineCount, its
// last row 1, each with the ColumnCount values x = 0, 1, ... of the row, and
// the value of column ColumnCount where it is not 0 (lines that were longer
// than the last). Reading it back gives the same grid.
std::string MapTextOf(const TTileMap& map);

// Runs write on a fresh temporary file in the target's folder, flushes it to
// the disk and renames it over the target, so the target is always either
// the old file or the new one, whole. On failure nothing is left behind and
// error says why.
bool WriteFileWhole(const std::string& fileName, const std::function<bool(FILE*)>& write, std::string& error);
bool WriteTextFile(const std::string& fileName, const std::string& text, std::string& error);
