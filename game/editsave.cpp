// Saving the edited world: Ctrl+S writes map.txt (keeping the file as loaded
// as map.txt.bak first), unsaved edits go to map.autosave.txt within two
// seconds and at the end of the program. Every file is written whole through
// a temporary file, so a killed game leaves each one old or new, never torn.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "game/game.h"
#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "world/MapWriter.h"
#include "world/VornaTiles.h"

const char* const AutosaveFile = "map.autosave.txt";

namespace {

// An edit reaches the autosave within this time, and the file is written at
// most once in it while painting goes on.
const float AutosaveDelay = 1000.0f;  // milliseconds
const float NoticeSeconds = 10.0f;

bool BackupKept = false;
uint64_t AutosavedVersion = 0;  // the edits the autosave (or the file) holds
float PendingSince = -1;        // when the first edit not yet autosaved came
bool FolderChosen = false;
std::string Folder;

// Copies the file piece by piece: a map file may be any size.
bool CopyWhole(const std::string& from, const std::string& to, std::string& error) {
  FILE* in = fopen(from.c_str(), "rb");
  if (!in) {
    error = from + ": cannot read: " + strerror(errno);
    return false;
  }
  const bool copied = WriteFileWhole(
      to,
      [&](FILE* out) {
        char buffer[65536];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, in)) > 0;)
          if (fwrite(buffer, 1, n, out) != n) return false;
        return !ferror(in);
      },
      error);
  fclose(in);
  return copied;
}

bool ModifiedAt(const std::string& fileName, time_t& when) {
  struct stat st;
  if (stat(fileName.c_str(), &st) != 0) return false;
  when = st.st_mtime;
  return true;
}

std::string TimeText(time_t when) {
  char text[64];
  struct tm local;
  localtime_r(&when, &local);
  strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

void Failed(const std::string& what, const std::string& error) {
  ShowEditMessage(what + ": " + error, NoticeSeconds);
  Log.LogError(FormatMsg((what + " : %s").c_str(), error), "[SaveMap]");
}

void WriteAutosave() {
  const std::string file = EditFolder() + AutosaveFile;
  const uint64_t version = MapEdits.Version();
  PendingSince = -1;
  if (MapEdits.Unsaved() == 0) {  // undone back to the saved file
    unlink(file.c_str());
    AutosavedVersion = version;
    return;
  }
  std::string error;
  if (!WriteTextFile(file, MapTextOf(Map), error)) {
    Failed("Cannot autosave", error);
    PendingSince = SDLSystem.GetElapsedTime();  // tried again after the delay
    return;
  }
  AutosavedVersion = version;
}

// An autosave newer than the map the game reads holds edits that were never
// saved: say where they are.
void NoticeAutosave() {
  time_t mapTime = 0, saved = 0;
  const bool haveMap = ModifiedAt(MapFile, mapTime);
  const std::string state = UserStateFolder();
  for (const std::string& file : {std::string(AutosaveFile), state.empty() ? "" : state + "/" + AutosaveFile}) {
    if (file.empty() || !ModifiedAt(file, saved) || (haveMap && saved < mapTime)) continue;
    const std::string notice = "Unsaved edits from " + TimeText(saved) + " are in " + file;
    Log.LogStatus(notice, "[LoadMap]");
    ShowEditMessage(notice, NoticeSeconds);
  }
}

}  // namespace

std::string EditFolder() {
  if (FolderChosen) return Folder;
  FolderChosen = true;
  Folder = "";
  if (access(".", W_OK) != 0) {
    const std::string state = UserStateFolder();
    if (!state.empty()) {
      Folder = state + "/";
      MakeFolders(Folder);
    }
  }
  return Folder;
}

void StartEditing() {
  MapEdits.Reset();
  AutosavedVersion = MapEdits.Version();
  NoticeAutosave();
}

bool SaveMap() {
  const std::string target = EditFolder() + MapFile;
  std::string error;
  // The map the game loaded, before the first save of the run replaces it.
  if (!BackupKept && access(MapFile, F_OK) == 0 && !CopyWhole(MapFile, target + ".bak", error)) {
    Failed("Cannot save", error);
    return false;
  }
  BackupKept = true;
  if (!WriteTextFile(target, MapTextOf(Map), error)) {
    Failed("Cannot save", error);
    return false;
  }
  MapEdits.MarkSaved();
  unlink((EditFolder() + AutosaveFile).c_str());
  AutosavedVersion = MapEdits.Version();
  PendingSince = -1;
  ShowEditMessage("Saved " + target, 4);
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
  if (MapEdits.Version() != AutosavedVersion) WriteAutosave();
}
