// Two programs saving one world: the three-way merge of its cells, and the
// copy of a world kept beside it when a save sets back cells the other side
// changed. Needs no GL.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// A cell both sides changed, each to its own code.
struct TMergeConflict {
  size_t Cell;  // its place in the cell lists merged
  uint8_t Base, OnDisk, Saving;
};

// The one rule every merge of two sides' worlds follows (the game's Ctrl+S,
// its follow of another program's save, vornamap from-tiled): a cell's code
// after a save made on base finds onDisk in the file is the saving side's
// code where it changed the cell, else the file's. conflict is set when
// both changed the cell to different codes: the side saving now wins (the
// game's unsaved edits count as saving now, since the game saves next), and
// the caller keeps the other side's whole world beside the world
// (WriteKeptWorld).
uint8_t MergedCode(uint8_t base, uint8_t onDisk, uint8_t saving, bool& conflict);

// MergedCode on every cell of three lists of one world's cells, each in the
// same order: saving becomes the merged world, conflicts lists the cells
// both sides changed differently. False, with nothing changed, when the
// three are not of one size.
bool MergeWorlds(const std::vector<uint8_t>& base, const std::vector<uint8_t>& onDisk, std::vector<uint8_t>& saving,
                 std::vector<TMergeConflict>& conflicts);

// Writes text as a new file beside the file named, <stem>-<label>-<date>-
// <time>[-n].txt (the stem being the name without .txt), readable as the
// file is: written to a temporary file, flushed, then given the first free
// name without ever replacing a file or writing through a link. Returns the
// new name; "" when nothing is written, with error saying why.
std::string WriteKeptWorld(const std::string& beside, const std::string& label, const std::string& text,
                           time_t when, std::string& error);
