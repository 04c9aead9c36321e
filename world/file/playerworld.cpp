// Where the player's world lives and who may edit it: map.txt in the working
// folder when the game may write there, otherwise the player's own copy in
// the data folder; one game at a time holds the world's lock and edits it.
#include "world/file/PlayerWorld.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/Logger.h"
#include "shell/RegularFile.h"
#include "toolkit/DataFiles.h"
#include "world/file/SafeWrite.h"
#include "world/file/WorldSharing.h"

const char* const MapFile = DataFileName(TDataMaker::WorldMap);
const char* const AutosaveFile = "map.autosave.txt";
std::string WorldFileRead = MapFile;

namespace {

// Set by the first EditFolder() call: the choice holds for the whole run, even if the folder's
// permissions change later.
bool FolderChosen = false;
// Empty stands for the working folder; otherwise it ends with '/', so file names are appended
// directly.
std::string Folder;       // EditFolder()
std::string StartFolder;  // the working folder at start, ending with '/'
bool LockTried = false;
TWorldLock Lock;
std::string SaveTarget;  // the world file the saves replace, resolved at start

std::string WorkingFolder() {
  char path[4096];
  return getcwd(path, sizeof path) ? std::string(path) + "/" : std::string();
}

// Names the world's own autosave in the shared folders: two worlds'
// unsaved edits never meet there.
std::string WorldKey() {
  // Both folders are filled by EditFolder(), which must have run before; AutosaveFiles calls it
  // first.
  const std::string world = Folder.empty() ? StartFolder : Folder;
  return IdentityText(IdentityOf(world));
}

}  // namespace

std::string EditFolder() {
  if (FolderChosen) return Folder;
  FolderChosen = true;
  StartFolder = WorkingFolder();
  // An empty result means the working folder, and it is also what remains when that folder is not
  // writable but no data folder is known.
  if (access(".", W_OK) == 0) return Folder;
  const std::string data = UserDataFolder();
  if (data.empty()) return Folder;
  Folder = data + "/";
  MakeFolders(Folder);
  return Folder;
}

std::string MapFileToRead(bool quiet) {
  const std::string own = EditedWorldFile();
  // Until a copy exists in the data folder, the world of the working folder is read.
  if (EditFolder().empty() || access(own.c_str(), F_OK) != 0) return MapFile;
  struct stat st;
  // stat follows links, so a link to a regular file passes; a folder or a pipe falls back to
  // MapFile.
  if (stat(own.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (!quiet) Log.LogError(own + " is " + FileKindOf(st.st_mode) + ", not a world file: the shipped world is read", "[LoadMap]");
    return MapFile;
  }
  return own;
}

std::string ShownPath(const std::string& file) {
  // Called only to fill StartFolder, which the relative names below are put behind: map.txt
  // started in /games shows as /games/map.txt.
  EditFolder();
  return file.empty() || file[0] == '/' ? file : StartFolder + file;
}

std::string ScreenPath(const std::string& file) {
  const char* home = getenv("HOME");
  const size_t n = home ? strlen(home) : 0;
  // The '/' after the prefix keeps a longer sibling name whole: with HOME /home/a, /home/a/map.txt
  // becomes ~/map.txt but /home/ab/map.txt stays. n > 1 leaves out an unset, empty or "/" HOME.
  if (n > 1 && file.compare(0, n, home) == 0 && file[n] == '/') return "~" + file.substr(n);
  return file;
}

std::string EditedWorldFile() { return EditFolder() + MapFile; }

std::string BackupFile() { return EditedWorldFile() + BackupSuffix; }

std::vector<std::string> AutosaveFiles() {
  std::vector<std::string> files{EditFolder() + AutosaveFile};
  const std::string fallback = "map.autosave-" + WorldKey() + ".txt";
  // A folder that already is the edit folder is skipped, since the first entry covers it.
  for (const std::string& folder : {UserDataFolder(), UserStateFolder()})
    if (!folder.empty() && folder + "/" != Folder) files.push_back(folder + "/" + fallback);
  return files;
}

bool TakeWorldLock() {
  // One try per run, failure included: a game refused here stays without edit mode even after the
  // other one ends.
  if (LockTried) return Lock.Held;
  LockTried = true;
  // The lock goes on the resolved file, so two names linked to one world contend for the same
  // lock.
  SaveTarget = ResolvedWorldFile(EditedWorldFile());
  Lock = LockWorldFile(SaveTarget);
  const std::string world = ShownPath(EditedWorldFile());
  if (Lock.OtherGame)
    Log.LogStatus(world + " is being edited by " + Lock.Why + ": this game plays it without edit mode", "[LoadMap]");
  else if (!Lock.Held)
    Log.LogError("No lock on " + world + " is possible (" + Lock.Why + "): this game plays it without edit mode",
                 "[LoadMap]");
  else if (Lock.ReadOnly)
    Log.LogStatus("The lock file " + Lock.File + " cannot be written: the world is locked through a read-only file",
                  "[LoadMap]");
  return Lock.Held;
}

// False until TakeWorldLock has run, as this does not try the lock itself.
bool EditingAllowed() { return Lock.Held; }

std::string EditingRefusal() {
  return Lock.OtherGame ? "The world is being edited by " + Lock.Why + ": edit mode is off here"
                        : "No lock on the world is possible (" + Lock.Why + "): edit mode is off here";
}

std::string WorldSaveTarget() {
  // Fills SaveTarget on first use; the target is returned even when the lock is refused, so
  // EditingAllowed has to be asked separately.
  TakeWorldLock();
  return SaveTarget;
}

void RemoveLeftTemporaryFiles() {
  std::vector<std::string> files = AutosaveFiles();
  // n is fixed before the loop because files grows inside it: just the autosaves get a note name,
  // not the notes added.
  for (size_t i = 0, n = files.size(); i < n; ++i) files.push_back(WorldNoteOf(files[i]));
  files.push_back(EditedWorldFile());
  files.push_back(BackupFile());
  for (const std::string& file : files)
    for (const TLeftTemporary& left : CleanLeftTemporaries(file))
      if (left.Removed)
        Log.LogStatus("Removed " + ShownPath(left.File) + ", left by a program stopped while saving " +
                          ShownPath(file) + ": it held nothing that file does not",
                      "[LoadMap]");
      else if (!left.KeptAs.empty())
        Log.LogStatus(ShownPath(left.File) + ", left by a program stopped while saving " + ShownPath(file) +
                          ", holds a world of its own: kept as " + ShownPath(left.KeptAs),
                      "[LoadMap]");
      else
        Log.LogError(ShownPath(left.File) + ", left by a program stopped while saving " + ShownPath(file) +
                         ", holds a world of its own and stays as it is: " + left.Why,
                     "[LoadMap]");
}
