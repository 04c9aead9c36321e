// Saving the edited world: Ctrl+S writes map.txt (keeping the file as loaded
// as map.txt.bak first), unsaved edits go to map.autosave.txt within a
// second and at the end of the program, and come back at the next start on
// the world they were made on. Every file is written whole through a
// temporary file, so a killed game leaves each one old or new, never torn.
// An autosave this run has not loaded is never written over nor removed: it
// is restored or kept aside, or left where it is and not touched again. A
// world another program is still writing is never saved over.
#include <unistd.h>

#include <ctime>
#include <memory>
#include <set>

#include "actors/brekdef.h"
#include "editor/editorparts.h"
#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "toolkit/DataFiles.h"
#include "world/file/MapText.h"
#include "world/file/SafeWrite.h"
#include "world/file/WorldMerge.h"
#include "world/file/WorldSharing.h"
#include "world/VornaTiles.h"
#include "world/file/PlayerWorld.h"

namespace {

// An edit reaches the autosave within this time, and the file is written at
// most once in it while painting goes on.
const float AutosaveDelay = 1000.0f;  // milliseconds

bool BackupKept = false;
uint64_t AutosavedVersion = 0;  // the edits the autosave (or the file) holds
float PendingSince = -1;        // when the first edit not yet autosaved came
std::string AutosaveAt;         // the file holding this run's unsaved edits
bool AutosaveFailed = false;    // the last try found no place for them
// Autosaves of other runs that could not be set aside: never written over
// nor removed by this run.
std::set<std::string> LeftInPlace;
// A save tries again this often when the world changes under it, and
// waits this long for another program to finish writing it.
const int SaveTries = 5;
const int WriterWaitMs = 1000;

std::string StillWritten(const std::string& file) {
  return ShownPath(file) + " is still open for writing in another program: saved nowhere, so that its world is not "
                           "cut off; the edits stay in the game and its autosave";
}

void Failed(const std::string& what, const std::string& error) {
  ShowEditMessage(what + ": " + error, EditNoticeSeconds, true);
  Log.LogError(FormatMsg((what + " : %s").c_str(), error), "[SaveMap]");
}

// The edits moved to another file: the one left behind holds fewer.
void MoveAutosaveTo(const std::string& file) {
  if (!AutosaveAt.empty() && AutosaveAt != file && !LeftInPlace.count(AutosaveAt)) RemoveAutosave(AutosaveAt);
  AutosaveAt = file;
}

// The autosave, then the world it was made on.
bool WriteAutosaveAt(const std::string& file, const std::string& text, std::string& error) {
  if (LeftInPlace.count(file)) {
    error = file + " holds another game's unsaved edits";
    return false;
  }
  std::vector<TReplacedCode> edits;
  for (int32_t x = 0; x < MapSize; ++x)
    for (int32_t z = 0; z < MapSize; ++z)
      if (Map.Tiles[x][z] != MapEdits.SavedCode(x, z)) edits.push_back({x, z, MapEdits.SavedCode(x, z)});
  return WriteLikeWorld(file, text, error) && NoteAutosaveWorld(file, MapIdentity, error, edits);
}

// Beside the map, else in the data folder, else in the state folder.
bool WriteAutosaveSomewhere(const std::string& text) {
  const std::vector<std::string> files = AutosaveFiles();
  std::string firstError;
  for (const std::string& file : files) {
    std::string error;
    if (file != files.front()) MakeFolders(file);
    if (WriteAutosaveAt(file, text, error)) {
      if (file != files.front() && (file != AutosaveAt || AutosaveFailed)) {
        ShowEditMessage("Cannot autosave beside the map: unsaved edits in " + ScreenPath(file), EditNoticeSeconds,
                        true);
        Log.LogStatus("Cannot autosave beside the map (" + firstError + "): the unsaved edits are in " + file,
                      "[SaveMap]");
      }
      MoveAutosaveTo(file);
      return true;
    }
    if (firstError.empty()) firstError = error;
  }
  if (!AutosaveFailed) Failed("Cannot autosave anywhere", firstError);
  return false;
}

void WriteAutosave() {
  const uint64_t version = MapEdits.Version();
  PendingSince = -1;
  if (MapEdits.Unsaved() == 0) {  // undone back to the saved file
    MoveAutosaveTo("");
    AutosavedVersion = version;
    return;
  }
  const bool written = WriteAutosaveSomewhere(MapTextOf(Map, MapLineValues));
  AutosaveFailed = !written;
  if (written)
    AutosavedVersion = version;
  else
    PendingSince = SDLSystem.GetElapsedTime();  // tried again after the delay
}

void SetAside(const std::string& file, const timespec& when, const std::string& why, bool unfit, std::string& shown) {
  std::string how;
  const std::string kept = KeepAside(file, when.tv_sec, how);
  if (kept.empty()) LeftInPlace.insert(file);
  const std::string where = kept.empty() ? file : kept;
  const std::string text = kept.empty() ? "Unsaved edits in " + ShownPath(file) + " " + why + " are not kept aside: " +
                                              how + "; left where they are, and this game neither writes nor removes them"
                                        : "Unsaved edits " + why + " are kept as " + ShownPath(kept);
  if (unfit || kept.empty())
    Log.LogError(text, "[Editor]");
  else
    Log.LogStatus(text, "[Editor]");
  shown += (shown.empty() ? "" : "; ") + std::string(unfit ? "Unusable" : "Older") + " unsaved edits " +
           (kept.empty() ? "left (not kept) in " : "kept in ") + ScreenPath(where);
}

// The autosave's cells that differ from the map, as one step of undo.
int32_t Restore(const TTileMap& saved) {
  MapEdits.BeginStroke();
  for (int32_t x = 0; x < Map.ColumnCount; ++x)
    for (int32_t z = 1; z <= Map.LineCount; ++z)
      if (saved.Tiles[x][z] != Map.Tiles[x][z]) MapEdits.Paint(x, z, saved.Tiles[x][z]);
  MapEdits.EndStroke();
  return MapEdits.Unsaved();
}

// An autosave made on another world: each edit goes on top of the world as
// it is now by the one merge rule (the edits win, as the running game's
// would); where the world changed a cell the edits changed too, its whole
// world is kept beside it first.
int32_t RestoreOnTop(const std::string& file, const TTileMap& saved, std::string& shown) {
  std::vector<TReplacedCode> edits;
  if (!AutosaveEdits(file, edits)) return 0;
  const std::string world = MapTextOf(Map, MapLineValues);
  size_t both = 0;
  MapEdits.BeginStroke();
  for (const TReplacedCode& e : edits) {
    if (e.X >= Map.ColumnCount || e.Z < 1 || e.Z > Map.LineCount) continue;
    bool bothChanged = false;
    const uint8_t code = MergedCode(e.Before, Map.Tiles[e.X][e.Z], saved.Tiles[e.X][e.Z], bothChanged);
    both += bothChanged;
    if (code != Map.Tiles[e.X][e.Z]) MapEdits.Paint(e.X, e.Z, code);
  }
  MapEdits.EndStroke();
  if (both > 0) {
    std::string why;
    const std::string kept = KeepWorldBeside(world, "outside", why);
    const std::string text = std::to_string(both) + " restored edit" + (both == 1 ? "" : "s") +
                             " changed cells the world changed too since: the edits stand, " +
                             (kept.empty() ? "and the world cannot be kept (" + why + ")"
                                           : "and the world is kept as " + ShownPath(kept));
    if (kept.empty()) Log.LogError(text, "[Editor]");
    else Log.LogStatus(text, "[Editor]");
    shown += (shown.empty() ? "" : "; ") + text;
  }
  return MapEdits.Unsaved();
}

// The newest autosave made on the world read is restored; every other one
// is kept aside under a new name.
void RestoreUnsavedEdits() {
  auto saved = std::make_unique<TTileMap>();
  const std::vector<TAutosaveFound> found = AutosavesFound(*saved);
  const size_t newest = NewestFitting(found);
  std::string shown;
  for (size_t i = 0; i < found.size(); ++i)
    if (i != newest) {
      const std::string& unfit = found[i].Unfit;
      SetAside(found[i].File, found[i].When, unfit.empty() ? "older than others" : unfit, !unfit.empty(), shown);
    }
  const std::string chosen = newest < found.size() ? found[newest].File : "";
  if (!chosen.empty() && ReadMapFile(chosen, *saved, true).empty()) {
    const int32_t n = found[newest].OnTop ? RestoreOnTop(chosen, *saved, shown) : Restore(*saved);
    AutosaveAt = chosen;
    if (n == 0) {
      MoveAutosaveTo("");  // nothing the map does not hold
    } else {
      const std::string text = "Restored " + UnsavedEditsText(size_t(n)) +
                               " from " + TimeText(found[newest].When.tv_sec);
      Log.LogStatus(text, "[Editor]");
      Log.LogStatus("The restored edits are in " + ShownPath(chosen), "[Editor]");
      shown = shown.empty() ? text : text + "; " + shown;
    }
  }
  if (!shown.empty()) ShowEditMessage(shown, EditNoticeSeconds);
}

// The new world as the save writes it, unless the world on disk is no
// longer the one the edits were made on: then the other program's world is
// taken in first and the save tries again. A file another program still
// holds open to write is waited for a moment, never taken.
bool WriteWorld(const std::string& target, std::string& error, bool& merged) {
  merged = false;
  TOnDisk onDisk = TOnDisk::AsShown;
  for (int tries = 0; tries < SaveTries; ++tries) {
    if (WriteWorldUnlessMoved(target, error, onDisk)) return true;
    if (onDisk == TOnDisk::AsShown) return false;
    error.clear();
    if (onDisk == TOnDisk::Moved && TakeWorldFrom(target, error)) {
      merged = true;
    } else if (!error.empty()) {
      error = target + " was changed by another program and cannot be taken in (" + error + "): saved nowhere";
      return false;
    } else {
      SDL_Delay(WriterWaitMs / SaveTries);  // another program is still writing it
    }
  }
  error = onDisk == TOnDisk::Writing ? StillWritten(target)
                                     : target + " keeps changing: saved nowhere; the edits stay in the game and its autosave";
  return false;
}

// Waits a moment for another program to finish writing file; the lease
// comes back held, so a copy made under it is of a whole file.
bool NoWriterOn(const std::string& file, TReadLease& lease) {
  for (int waited = 0; lease.Take(file) == TReadLease::Writing; waited += WriterWaitMs / SaveTries) {
    if (waited >= WriterWaitMs) return false;
    SDL_Delay(WriterWaitMs / SaveTries);
  }
  return true;
}

}  // namespace

void StartEditing() {
  ReportFlushFailuresTo([](const std::string& line) { Log.LogError(line, "[SaveMap]"); });
  HeroPassesThrough = HeroPassesInEditMode;
  MapEdits.Reset();
  AutosaveAt.clear();
  AutosaveFailed = false;
  LeftInPlace.clear();
  if (TakeWorldLock()) {
    RemoveLeftTemporaryFiles();
    RestoreUnsavedEdits();
  }
  AutosavedVersion = MapEdits.Version();
  FollowWorldFile(ResolvedWorldFile(WorldFileRead));
}

bool SaveMap() {
  const std::string target = WorldSaveTarget();
  const std::string linked = ResolvedWorldFile(EditedWorldFile());
  std::string error;
  if (linked != target) {
    // A name that no longer resolves from the root: the folder the game
    // started in is gone, even when one of its name was made again.
    const std::string what = linked.empty() || linked[0] != '/'
                                 ? "the folder the game started in was deleted or moved (a folder made again in "
                                   "its place is another one): quit, and start the game again there"
                                 : "put the link back as it was to save here, or quit and start the game again to "
                                   "edit the world it leads to now";
    Failed("Cannot save", ShownPath(EditedWorldFile()) + " now leads to " + linked + ", not to " + target +
                              " the game started on: saved nowhere; " + what +
                              " (the edits stay in the game and in its autosave)");
    return false;
  }
  // Worlds the game took in whose copies could not be kept: the save would
  // write over what only the disk holds of them.
  if (!KeepWorldsNotYetKept(error)) {
    Failed("Cannot save", error);
    return false;
  }
  // The map the game loaded, before the first save of the run replaces it,
  // copied while no other program writes it.
  if (!BackupKept && access(WorldFileRead.c_str(), F_OK) == 0) {
    TReadLease lease;
    if (!NoWriterOn(WorldFileRead, lease)) error = StillWritten(WorldFileRead);
    if (!error.empty() || !CopyLikeWorld(WorldFileRead, BackupFile(), error)) {
      Failed("Cannot save", error);
      return false;
    }
  }
  BackupKept = true;
  bool merged = false;
  if (!WriteWorld(target, error, merged)) {
    Failed("Cannot save", error);
    return false;
  }
  GameSaves.Saved(MapEdits, Map);
  MapEdits.MarkSaved();
  const std::string beside = AutosaveFiles().front();
  if (!LeftInPlace.count(beside)) RemoveAutosave(beside);
  MoveAutosaveTo("");
  AutosavedVersion = MapEdits.Version();
  PendingSince = -1;
  FollowWorldFile(target);
  ShowEditMessage("Saved " + ShownPath(target) + (merged ? ", another program's save taken in first" : ""),
                  merged ? EditNoticeSeconds : 4);
  return true;
}

void AutosaveIfDue(float now) {
  if (MapEdits.Version() == AutosavedVersion) {
    PendingSince = -1;
    return;
  }
  if (PendingSince < 0) PendingSince = now;
  if (now - PendingSince >= AutosaveDelay) WriteAutosave();
}

void FinishEditing() {
  if (!EditingAllowed()) return;
  if (MapEdits.Version() != AutosavedVersion) WriteAutosave();
  if (MapEdits.Unsaved() == 0) return;
  if (MapEdits.Version() == AutosavedVersion && !AutosaveAt.empty())
    Log.LogStatus("The unsaved edits are in " + ShownPath(AutosaveAt), "[SaveMap]");
  else if (!AutosaveAt.empty())
    Log.LogError("The last unsaved edits could not be written anywhere; the earlier ones are in " +
                     ShownPath(AutosaveAt), "[SaveMap]");
  else
    Log.LogError("The unsaved edits could not be written anywhere: they are lost", "[SaveMap]");
}
