// What the game quietly changes in a map file it loads, found again in the
// file's text for vornamap check.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Line and Column count from 1, bytes within the line, as the game's errors.
struct TFileNote {
  int Line = 0, Column = 0;  // Column 0: nothing to say
  std::string Text;          // the field as written, cut short
  int64_t Value = 0;
};

struct TFileNotes {
  std::vector<TFileNote> OutOfRange;  // values the game keeps one byte of
  std::vector<TFileNote> Ignored;     // one a line: text after its last comma
};

// Reads a file the game loads; fields are taken as the game takes them.
TFileNotes ReadFileNotes(const std::string& fileName);
