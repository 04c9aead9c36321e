// The game follows its world file: when another program (Tiled's save
// through vornamap, an editor, another game) has finished writing it, the
// new world is shown, the unsaved edits stay on top of it, and a cell both
// sides changed keeps the game's code while the other value goes to a file
// beside the world; so does the game's own save when the new world sets
// back cells it saved. A copy that cannot be written loses nothing: the
// cells stay in the game as edits, or the save waits until it is written.
#include <cstring>
#include <memory>

#include "actors/brekdef.h"
#include "editor/editorparts.h"
#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "shell/Switches.h"
#include "world/file/MapText.h"
#include "world/file/WorldSharing.h"
#include "world/VornaTiles.h"
#include "world/file/PlayerWorld.h"
#include "world/file/WorldCells.h"

namespace {

const size_t CellsLogged = 20;

TWorldWatch Watch;

// The hero stays on its cell while it may stand there (in the edit mode it
// walks through everything); otherwise it goes to the nearest cell it may.
std::string PlaceHero() {
  if (EditMode) return "";
  int32_t x, z;
  switch (PutHeroOnWalkableCell(x, z)) {
    case THeroPlacing::Stays: return "";
    case THeroPlacing::NoWalkableCell: return "; no cell of it can be walked on";
    case THeroPlacing::Moved: break;
  }
  return "; the hero's cell is blocked: it stands on (" + std::to_string(x) + ", " + std::to_string(z) + ")";
}

std::string BothSidesLine(const std::vector<TBothSides>& both) {
  std::string cells;
  for (size_t i = 0; i < both.size() && i < CellsLogged; ++i)
    cells += (i ? ", " : "") + std::string("(") + std::to_string(both[i].X) + ", " + std::to_string(both[i].Z) +
             ") " + std::to_string(both[i].Game) + " here, " + std::to_string(both[i].Outside) + " there";
  return cells + (both.size() > CellsLogged ? ", ..." : "");
}

// A copy of a world that could not be written beside the world when it
// came: what it is, for the log and the panel.
struct TNotKept {
  std::string Text, Label, What;
};
std::vector<TNotKept> NotKept;
// The last world taken in was refused because what it would replace could
// not be kept: already logged and shown.
bool Refused = false;

// Keeps a copy beside the world; one that cannot be written waits in the
// game for the next save when pend is set. "" and why when none is kept.
std::string Keep(const std::string& text, const std::string& label, const std::string& what, bool pend,
                 std::string& why) {
  const std::string kept = KeepWorldBeside(text, label, why);
  if (kept.empty() && pend) NotKept.push_back({text, label, what});
  return kept;
}

// The world on disk the edits were made on, as it was before this change.
std::string WorldBefore() {
  auto before = std::make_unique<TTileMap>(Map);
  for (int32_t x = 0; x < MapSize; ++x)
    for (int32_t z = 0; z < MapSize; ++z) before->Tiles[x][z] = MapEdits.SavedCode(x, z);
  return MapTextOf(*before, MapLineValues);
}

std::string CellsLine(const std::vector<TSavedCell>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size() && i < CellsLogged; ++i)
    line += (i ? ", " : "") + std::string("(") + std::to_string(cells[i].X) + ", " + std::to_string(cells[i].Z) + ")";
  return line + (cells.size() > CellsLogged ? ", ..." : "");
}

// Cells the game saved that the new world sets back: the world before it,
// which holds them, is kept beside. When it cannot be, the game's codes go
// back on the cells as unsaved edits (on a world of the same size), or the
// copy waits for the next save.
void KeepGameSave(const std::vector<TSavedCell>& back, const std::string& before, bool sameSize, std::string& shown) {
  if (back.empty()) return;
  std::string why;
  const std::string kept = Keep(before, "saved", "The world this game saved", !sameSize, why);
  const std::string cells = Plural(back.size(), "cell", "cells") + " this game saved";
  if (!kept.empty()) {
    Log.LogStatus("The new world sets back " + cells + ": " + CellsLine(back) +
                      "; the world as this game saved it is kept as " + ShownPath(kept),
                  "[Editor]");
    shown += "; " + cells + " set back: the game's save is kept in " + ScreenPath(kept);
    return;
  }
  std::string stays = "; the copy waits for the next save";
  if (sameSize) {
    MapEdits.BeginStroke();
    for (const TSavedCell& c : back) MapEdits.Paint(c.X, c.Z, c.Wrote);
    MapEdits.EndStroke();
    stays = "; they stay in the game as unsaved edits";
  }
  Log.LogError("The new world sets back " + cells + ": " + CellsLine(back) +
                   ", and the world as this game saved it cannot be kept (" + why + ")" + stays,
               "[Editor]");
  shown += "; " + cells + " set back, and its save cannot be kept (" + why + ")" + stays;
}

// Puts the new world in the game, the unsaved edits on top. False, with
// nothing changed, when unsaved edits of a world of another size cannot be
// kept beside it.
bool ShowWorld(const TTileMap& fresh, const TMapReading& reading, const std::string& file) {
  const int32_t unsaved = MapEdits.Unsaved();
  const bool sameSize = fresh.ColumnCount == Map.ColumnCount && fresh.LineCount == Map.LineCount;
  std::string why;
  std::string kept;
  if (!sameSize && unsaved > 0) {
    // Edits of a world of another size fit no cell of this one: kept whole.
    kept = Keep(MapTextOf(Map, MapLineValues), "edits", "", false, why);
    if (kept.empty()) {
      const std::string text = "The world changed on disk to another size, and the " +
                               UnsavedEditsText(size_t(unsaved)) +
                               " cannot be kept beside it (" + why + "): the game keeps its world and edits";
      Log.LogError(text, "[Editor]");
      ShowEditMessage(text, EditNoticeSeconds, true);
      return false;
    }
  }
  const std::vector<TSavedCell> back = GameSaves.SetBack(fresh);
  const std::string before = back.empty() ? "" : WorldBefore();
  std::vector<TBothSides> both;
  if (!RebaseEdits(MapEdits, Map, fresh, both)) {
    memcpy(Map.Tiles, fresh.Tiles, sizeof Map.Tiles);
    Map.ColumnCount = fresh.ColumnCount;
    Map.LineCount = fresh.LineCount;
    MapEdits.Reset();
  }
  KeepReadingOfShownWorld(reading);
  std::string outsideWhy;
  const std::string outside = both.empty() ? ""
                                           : Keep(MapTextOf(fresh, reading.LineValues), "outside",
                                                  "The other program's world " + IdentityText(reading.Identity),
                                                  true, outsideWhy);
  std::string log = "The world changed on disk: showing " + ShownPath(file) + " (" + IdentityText(MapIdentity) + ")";
  std::string shown = "The world changed on disk: shown";
  KeepGameSave(back, before, sameSize, shown);
  if (MapEdits.Unsaved() > 0) {
    log += ", " + UnsavedEditsText(size_t(MapEdits.Unsaved())) + " on top";
    shown += ", " + UnsavedEditsText(size_t(MapEdits.Unsaved())) + " on top";
  }
  const std::string hero = PlaceHero();
  Log.LogStatus(log + hero, "[Editor]");
  if (!both.empty() && !outside.empty()) {
    Log.LogStatus("The game's code stands on " + Plural(both.size(), "cell", "cells") + " changed on both sides: " +
                      BothSidesLine(both) + "; the other program's world is kept as " + ShownPath(outside),
                  "[Editor]");
    shown += "; " + Plural(both.size(), "cell", "cells") + " changed on both sides: their other codes are in " +
             ScreenPath(outside);
  } else if (!both.empty()) {
    Log.LogError("The game's code stands on " + Plural(both.size(), "cell", "cells") + " changed on both sides: " +
                     BothSidesLine(both) + "; the other program's world cannot be kept beside it (" + outsideWhy +
                     "): the game saves nothing until it can be",
                 "[Editor]");
    shown += "; " + Plural(both.size(), "cell", "cells") + " changed on both sides: their other codes cannot be kept (" +
             outsideWhy + "), so nothing is saved until they can be";
  }
  if (!kept.empty()) {
    Log.LogStatus("The new world has another size: the " + UnsavedEditsText(size_t(unsaved)) +
                      " of the old one are kept as " + ShownPath(kept),
                  "[Editor]");
    shown += "; another size: the unsaved edits are kept as " + ScreenPath(kept);
  }
  ShowEditMessage(shown + hero, EditNoticeSeconds);
  return true;
}

}  // namespace

TGameSaves GameSaves;

bool KeepWorldsNotYetKept(std::string& error) {
  while (!NotKept.empty()) {
    std::string why;
    const std::string kept = KeepWorldBeside(NotKept.front().Text, NotKept.front().Label, why);
    if (kept.empty()) {
      error = NotKept.front().What + " cannot be kept beside the world (" + why +
              "): saved nowhere; the edits stay in the game and its autosave";
      return false;
    }
    Log.LogStatus(NotKept.front().What + " is kept as " + ShownPath(kept), "[SaveMap]");
    NotKept.erase(NotKept.begin());
  }
  return true;
}

bool TakeWorldFrom(const std::string& file, std::string& error) {
  Refused = false;
  // A file another program still holds open to write is not read.
  TReadLease lease(file);
  if (lease.State == TReadLease::Writing) return false;
  auto fresh = std::make_unique<TTileMap>();
  const TMapReading reading = ReadMap(file, *fresh, 1);
  lease.Release();
  if (!reading.Errors.empty()) {
    error = reading.Errors.front().Message;
    return false;
  }
  if (!reading.Steady) return false;
  if (reading.Identity != MapIdentity && !ShowWorld(*fresh, reading, file)) {
    Refused = true;
    error = "its unsaved edits of the old world cannot be kept";
    return false;
  }
  return true;
}

void FollowWorldFile(const std::string& resolvedFile) {
  const bool told = Watch.File() == resolvedFile && !Watch.UsesInotify();
  Watch.Follow(resolvedFile, SDLSystem.GetElapsedTime());
  WatchWritesTo(resolvedFile);  // where no lease can be had on the file
  if (!Watch.UsesInotify() && !told)
    Log.LogStatus("No inotify: the world file " + resolvedFile + " is looked at every half second", "[Editor]");
  // A save that landed before the watch began (while the game started) is
  // seen now.
  uint64_t onDisk;
  if (IdentityOfFile(resolvedFile, onDisk) && onDisk != MapIdentity) Watch.LookAgain(SDLSystem.GetElapsedTime());
}

void FollowWorldTick(float now) {
  const bool ready = Watch.ChangeReady(now);
  const std::string lost = Watch.FolderLost();
  if (!lost.empty())
    Log.LogStatus("The world's folder is gone: " + lost + "; the world file " + Watch.File() +
                      " is looked at every half second",
                  "[Editor]");
  if (!ready) return;
  std::string error;
  if (TakeWorldFrom(Watch.File(), error) || Refused) return;
  if (error.empty()) {
    Watch.LookAgain(now);  // still being written
    return;
  }
  Log.LogError("The world on disk cannot be read (" + error + "): the game keeps the world it shows", "[Editor]");
  ShowEditMessage("The world on disk cannot be read: " + error + "; the game keeps this one", EditNoticeSeconds,
                  true);
}
