// The game follows its world file: when another program (Tiled's save
// through vornamap, an editor, another game) has finished writing it, the
// new world is shown, the unsaved edits stay on top of it, and a cell both
// sides changed keeps the game's code while the other value goes to a file
// beside the world.
#include <cstring>
#include <memory>

#include "actors/brekdef.h"
#include "editor/editorparts.h"
#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "shell/Switches.h"
#include "world/file/MapWriter.h"
#include "world/file/SharedWorld.h"
#include "world/VornaTiles.h"
#include "world/file/WorldFiles.h"
#include "world/file/WorldCells.h"

namespace {

const float NoticeSeconds = 10.0f;
const size_t CellsLogged = 20;

TWorldWatch Watch;

std::string Plural(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// The hero stays on its cell while it may stand there (in the edit mode it
// walks through everything); otherwise it goes to the nearest cell it may.
std::string PlaceHero() {
  if (!Hero || EditMode) return "";
  const int32_t x = StandingCell(Hero->X), z = StandingCell(Hero->Z);
  if (IsGridCell(Map, x, z) && IsPassableCode(Map.Tiles[x][z])) return "";
  int32_t nx, nz;
  if (!NearestWalkableCell(Map, x, z, nx, nz)) return "; no cell of it can be walked on";
  PutHeroAt(static_cast<float>(nx), static_cast<float>(nz), Hero->Dir);
  return "; the hero's cell is blocked: it stands on (" + std::to_string(nx) + ", " + std::to_string(nz) + ")";
}

std::string BothSidesLine(const std::vector<TBothSides>& both) {
  std::string cells;
  for (size_t i = 0; i < both.size() && i < CellsLogged; ++i)
    cells += (i ? ", " : "") + std::string("(") + std::to_string(both[i].X) + ", " + std::to_string(both[i].Z) +
             ") " + std::to_string(both[i].Game) + " here, " + std::to_string(both[i].Outside) + " there";
  return cells + (both.size() > CellsLogged ? ", ..." : "");
}

// Puts the new world in the game, the unsaved edits on top.
void ShowWorld(const TTileMap& fresh, const TMapReading& reading, const std::string& file) {
  const int32_t unsaved = MapEdits.Unsaved();
  std::vector<TBothSides> both;
  std::string kept;
  if (!RebaseEdits(MapEdits, Map, fresh, both)) {
    // Edits of a world of another size fit no cell of this one: kept whole.
    if (unsaved > 0) kept = KeepWorldBeside(MapTextOf(Map, MapLineValues), "edits");
    memcpy(Map.Tiles, fresh.Tiles, sizeof Map.Tiles);
    Map.ColumnCount = fresh.ColumnCount;
    Map.LineCount = fresh.LineCount;
    MapEdits.Reset();
  }
  MapLineValues = reading.LineValues;
  MapIdentity = reading.Identity;
  const std::string outside = both.empty() ? "" : KeepWorldBeside(MapTextOf(fresh, reading.LineValues), "outside");
  std::string log = "The world changed on disk: showing " + ShownPath(file) + " (" + IdentityText(MapIdentity) + ")";
  std::string shown = "The world changed on disk: shown";
  if (MapEdits.Unsaved() > 0) {
    log += ", " + Plural(size_t(MapEdits.Unsaved()), "unsaved edit", "unsaved edits") + " on top";
    shown += ", " + Plural(size_t(MapEdits.Unsaved()), "unsaved edit", "unsaved edits") + " on top";
  }
  const std::string hero = PlaceHero();
  Log.LogStatus(log + hero, "[LoadMap]");
  if (!both.empty()) {
    Log.LogStatus("The game's code stands on " + Plural(both.size(), "cell", "cells") + " changed on both sides: " +
                      BothSidesLine(both) + "; the other program's world is kept as " + ShownPath(outside),
                  "[LoadMap]");
    shown += "; " + Plural(both.size(), "cell", "cells") + " changed on both sides: their other codes are in " +
             ShownPath(outside);
  }
  if (!kept.empty()) {
    Log.LogStatus("The new world has another size: the " + Plural(size_t(unsaved), "unsaved edit", "unsaved edits") +
                      " of the old one are kept as " + ShownPath(kept),
                  "[LoadMap]");
    shown += "; another size: the unsaved edits are kept as " + ShownPath(kept);
  }
  ShowEditMessage(shown + hero, NoticeSeconds);
}

}  // namespace

bool TakeWorldFrom(const std::string& file, std::string& error) {
  auto fresh = std::make_unique<TTileMap>();
  const TMapReading reading = ReadMap(file, *fresh, 1);
  if (!reading.Errors.empty()) {
    error = reading.Errors.front().Message;
    return false;
  }
  if (!reading.Steady) return false;
  if (reading.Identity != MapIdentity) ShowWorld(*fresh, reading, file);
  return true;
}

void FollowWorldFile(const std::string& resolvedFile) {
  Watch.Follow(resolvedFile, SDLSystem.GetElapsedTime());
  if (!Watch.UsesInotify())
    Log.LogStatus("No inotify: the world file " + resolvedFile + " is looked at every half second", "[LoadMap]");
}

void FollowWorldTick(float now) {
  if (!Watch.ChangeReady(now)) return;
  std::string error;
  if (TakeWorldFrom(Watch.File(), error)) return;
  if (error.empty()) {
    Watch.LookAgain(now);  // still being written
    return;
  }
  Log.LogError("The world on disk cannot be read (" + error + "): the game keeps the world it shows", "[LoadMap]");
  ShowEditMessage("The world on disk cannot be read: " + error + "; the game keeps this one", NoticeSeconds);
}
