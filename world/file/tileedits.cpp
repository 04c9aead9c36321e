/*
 * Paints cells of the grid in strokes that can be undone and redone, and counts the cells that
 * differ from the saved world. Paint records each change in the open stroke, Replay moves strokes
 * between Done and Undone, and both change the grid through Set, which keeps UnsavedCount right.
 * Rebase moves the grid, the saved codes and the recorded strokes onto a freshly read world.
 */
#include "world/file/TileEdits.h"

#include "world/file/WorldCells.h"
#include "world/file/WorldMerge.h"

namespace {

size_t Index(int32_t x, int32_t z) { return size_t(x) * MapSize + size_t(z); }

}  // namespace

void TTileEdits::Reset() {
  Done.clear();
  Undone.clear();
  EndStroke();
  MarkSaved();
}

void TTileEdits::MarkSaved() {
  // The codes are copied as one run, in the order Index counts them: x first, then z.
  Saved.assign(&Grid.Tiles[0][0], &Grid.Tiles[0][0] + size_t(MapSize) * MapSize);
  UnsavedCount = 0;
}

void TTileEdits::BeginStroke() {
  Stroking = true;
  StrokeOpen = false;
  // A cell changes at most once in a stroke, however often the stroke crosses it.
  PaintedInStroke.assign(size_t(MapSize) * MapSize, false);
}

void TTileEdits::EndStroke() {
  Stroking = false;
  StrokeOpen = false;
}

bool TTileEdits::Paint(int32_t x, int32_t z, uint8_t code) {
  if (!IsFileCell(Grid, x, z)) return false;
  // A cell painted outside a stroke becomes a stroke of its own, one step to undo.
  const bool single = !Stroking;
  if (single) BeginStroke();
  const bool paint = !PaintedInStroke[Index(x, z)] && Grid.Tiles[x][z] != code;
  if (paint) {
    PaintedInStroke[Index(x, z)] = true;
    // The entry is made at the first real change, so a stroke that alters nothing adds no empty
    // undo step and keeps the redo list.
    if (!StrokeOpen) {
      Done.emplace_back();
      Undone.clear();
      StrokeOpen = true;
    }
    Done.back().push_back({x, z, Grid.Tiles[x][z], code});
    Set(x, z, code);
  }
  if (single) EndStroke();
  return paint;
}

// A stroke being painted ends at an undo or a redo; what is painted after
// them, with the key still held, is a new stroke.
bool TTileEdits::Replay(std::vector<std::vector<TTileChange>>& from, std::vector<std::vector<TTileChange>>& to,
                        bool undo) {
  const bool stroking = Stroking;
  EndStroke();
  if (stroking) BeginStroke();
  if (from.empty()) return false;
  std::vector<TTileChange> stroke = std::move(from.back());
  from.pop_back();
  if (undo)
    for (auto c = stroke.rbegin(); c != stroke.rend(); ++c) Set(c->X, c->Z, c->Before);
  else
    for (const TTileChange& c : stroke) Set(c.X, c.Z, c.After);
  to.push_back(std::move(stroke));
  return true;
}

bool TTileEdits::Undo() { return Replay(Done, Undone, true); }

bool TTileEdits::Redo() { return Replay(Undone, Done, false); }

uint8_t TTileEdits::SavedCode(int32_t x, int32_t z) const {
  return Saved.empty() ? Grid.Tiles[x][z] : Saved[Index(x, z)];
}

void TTileEdits::Rebase(const TTileMap& fresh) {
  if (Saved.empty()) MarkSaved();
  std::vector<uint8_t> before(Saved);
  for (int32_t x = 0; x < MapSize; ++x)
    for (int32_t z = 0; z < MapSize; ++z) {
      uint8_t& saved = Saved[Index(x, z)];
      bool bothChanged = false;  // the caller tells of those cells
      Grid.Tiles[x][z] = MergedCode(saved, fresh.Tiles[x][z], Grid.Tiles[x][z], bothChanged);
      saved = fresh.Tiles[x][z];
    }
  auto follow = [&](std::vector<std::vector<TTileChange>>& strokes) {
    for (auto& stroke : strokes)
      for (TTileChange& c : stroke) {
        const size_t i = Index(c.X, c.Z);
        if (before[i] == Saved[i]) continue;
        // With 3 in the old file and 5 in the fresh one, a change from 3 to 7 becomes one from 5
        // to 7, so its undo leads to the fresh code.
        if (c.Before == before[i]) c.Before = Saved[i];
        if (c.After == before[i]) c.After = Saved[i];
      }
  };
  follow(Done);
  follow(Undone);
  // The grid and Saved were written without Set, so the count is made anew.
  UnsavedCount = 0;
  for (int32_t x = 0; x < MapSize; ++x)
    for (int32_t z = 0; z < MapSize; ++z) UnsavedCount += Grid.Tiles[x][z] != Saved[Index(x, z)];
  ++ChangeCount;
}

void TTileEdits::Set(int32_t x, int32_t z, uint8_t code) {
  if (Saved.empty()) MarkSaved();  // the first change: the grid is still the file
  const uint8_t saved = Saved[Index(x, z)];
  const uint8_t before = Grid.Tiles[x][z];
  // With 3 saved, going from 3 to 5 adds one, 5 to 7 changes nothing, and 7 to 3 takes one off.
  if (before == saved && code != saved) ++UnsavedCount;
  if (before != saved && code == saved) --UnsavedCount;
  Grid.Tiles[x][z] = code;
  ++ChangeCount;
}
