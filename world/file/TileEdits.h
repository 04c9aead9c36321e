// Changes to the tile grid while the game runs: strokes of painted cells
// with unlimited undo and redo, and a count of the cells that differ from
// the file last saved. The grid is drawn and walked by code, so a change
// shows in the next frame without rebuilding anything.
#pragma once
#include <cstdint>
#include <vector>

#include "world/file/TileMap.h"
#include "world/file/WorldCells.h"

struct TTileChange {
  int32_t X, Z;
  uint8_t Before, After;
};

class TTileEdits {
public:
  explicit TTileEdits(TTileMap& map) : Grid(map) {}

  // The grid as it is now is what the file holds; clears the history.
  void Reset();
  // A stroke (a held Space, one mouse drag) is one step of undo. Painting
  // outside a stroke makes a stroke of its own.
  void BeginStroke();
  void EndStroke();
  bool InStroke() const { return Stroking; }
  // Puts code on cell (x, z) unless the cell is none the map file holds (the
  // row z = 0 and the column x = ColumnCount are the reader's), already holds
  // the code, or was painted before in the same stroke.
  bool Paint(int32_t x, int32_t z, uint8_t code);
  bool Undo();
  bool Redo();
  // The cells whose code differs from the file last saved.
  int32_t Unsaved() const { return UnsavedCount; }
  // The grid as it is now has been saved.
  void MarkSaved();
  // Grows with every change of a cell, undo and redo included.
  uint64_t Version() const { return ChangeCount; }
  // The code of the cell in the file last saved (or read).
  uint8_t SavedCode(int32_t x, int32_t z) const;
  // The file now holds fresh, a grid of the same size another program
  // wrote: each cell the edits left as it was takes fresh's code; an edited
  // cell keeps its edit. In the history the file's old code of a cell
  // becomes its new one, so undoing an edit gives the cell fresh's code.
  void Rebase(const TTileMap& fresh);

private:
  TTileMap& Grid;
  std::vector<std::vector<TTileChange>> Done, Undone;
  std::vector<uint8_t> Saved;          // the saved codes, [x * MapSize + z]
  std::vector<bool> PaintedInStroke;   // [x * MapSize + z]
  bool Stroking = false;
  bool StrokeOpen = false;  // the last of Done belongs to the stroke
  int32_t UnsavedCount = 0;
  uint64_t ChangeCount = 0;

  void Set(int32_t x, int32_t z, uint8_t code);
  // Moves the last stroke of from to to, putting back each cell's code
  // before it (undo) or after it (redo).
  bool Replay(std::vector<std::vector<TTileChange>>& from, std::vector<std::vector<TTileChange>>& to, bool undo);
};

