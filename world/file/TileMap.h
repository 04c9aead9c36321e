// The map record and its reader: the grid as the map file gives it, with
// no GL and no SDL, for the game and the tools alike.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/file/Identity.h"
#include "world/file/TileCodes.h"

// ---- Map file and tile grid ------------------------------------------------
const int MapSize = 257;  // cells along each side of the grid's array

struct TTileMap {
  uint8_t Tiles[MapSize][MapSize];  // [x][z]
  int32_t ColumnCount;              // inclusive bound of x
  int32_t LineCount;                // inclusive bound of z
  int32_t MapOffsetX, MapOffsetZ, MapZoom, MapRadius, MapTransition;
};

extern TTileMap Map;

const int MaxMapLines = 256;   // rows 1 to 256 after the reversal
const int MaxLineValues = 256; // columns 0 to 255; column 256 is the rim
// The largest map file read: 256 lines of 256 values "255," take 263,000
// bytes, so a larger file is no world, and is refused before it is read.
const int64_t MaxMapFileBytes = 1 << 20;
// The bound as messages name it: "1 MiB".
std::string MaxMapFileText();

// A reason the map file was refused and where: Line and Column count from 1
// (bytes within the line); both are 0 when the reason is the whole file.
struct TMapError {
  std::string Message;  // the line the game logs
  int32_t Line, Column;
};

// What the reader quietly changes in a file it loads, for the map tool's
// warnings. Line and Column count from 1, bytes within the line.
struct TFileNote {
  int32_t Line = 0, Column = 0;  // Column 0: nothing to say
  std::string Text;              // the field as written, cut short
  int64_t Value = 0;
};
struct TFileNotes {
  std::vector<TFileNote> OutOfRange;  // values the grid keeps one byte of
  std::vector<TFileNote> Ignored;     // one a line: text after its last comma
};

struct TMapReading {
  std::vector<TMapError> Errors;    // empty when the file loaded
  TFileNotes Notes;
  std::vector<int32_t> LineValues;  // values taken from each line read
  uint64_t Identity = 0;            // of the bytes read, when the file loaded
  // The file kept its size, time and name while it was read: false when a
  // writer was busy with it and the grid may hold a mixture.
  bool Steady = false;
};

// Reads the map file into map, going on past a bad field or an overlong
// line until maxErrors reasons are found (the game stops at the first). A
// file larger than MaxMapFileBytes, or growing past it, is refused whole.
// The rows are reversed only when the file loaded. Only a regular file is
// read (never waited on); refuseLinks where the game owns the name.
TMapReading ReadMap(const std::string& fileName, TTileMap& map, size_t maxErrors, bool refuseLinks = false);

// Reads the map file into map. Returns an empty text on success, otherwise
// the line to log: the file is missing or unreadable, a field is not an
// integer, or the file breaks one of the two limits above. Nothing it reads
// can make it touch a cell outside Tiles.
std::string ReadMapFile(const std::string& fileName, TTileMap& map, bool refuseLinks = false);

// The values LoadMap took from each line of the file, first line first: a
// save keeps those of lines longer than the last.
extern std::vector<int32_t> MapLineValues;
// The identity of the file the grid was last read from or saved to: the
// world the unsaved edits were made on.
extern uint64_t MapIdentity;
// The reading's line values and identity become the shown world's, once its
// grid is in Map.
void KeepReadingOfShownWorld(const TMapReading& reading);
