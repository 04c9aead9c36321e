// Where the player's world lives and who may edit it: map.txt in the working
// folder when the game may write there, otherwise the player's own copy in
// the data folder; one game at a time holds the world's lock and edits it.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/game.h"
#include "shell/Logger.h"
#include "world/MapWriter.h"

std::string WorldFileRead = MapFile;

namespace {

bool FolderChosen = false;
std::string Folder;       // EditFolder()
std::string StartFolder;  // the working folder at start, ending with '/'
int LockFd = -1;
bool Locked = false;
std::string OtherEditor;  // the lock's holder, when another game has it

std::string WorkingFolder() {
  char path[4096];
  return getcwd(path, sizeof path) ? std::string(path) + "/" : std::string();
}

// Names the world's own autosave in the shared folders: two worlds'
// unsaved edits never meet there.
std::string WorldKey() {
  const std::string world = Folder.empty() ? StartFolder : Folder;
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : world) hash = (hash ^ c) * 1099511628211ull;
  char key[17];
  snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
  return key;
}

std::string OtherEditorOf(int fd) {
  char text[32] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  const long pid = n > 0 ? strtol(text, nullptr, 10) : 0;
  return pid > 0 ? "another game (process " + std::to_string(pid) + ")" : std::string("another game");
}

}  // namespace

std::string EditFolder() {
  if (FolderChosen) return Folder;
  FolderChosen = true;
  StartFolder = WorkingFolder();
  if (access(".", W_OK) == 0) return Folder;
  const std::string data = UserDataFolder();
  if (data.empty()) return Folder;
  Folder = data + "/";
  MakeFolders(Folder);
  return Folder;
}

std::string MapFileToRead() {
  const std::string own = EditFolder() + MapFile;
  return !EditFolder().empty() && access(own.c_str(), F_OK) == 0 ? own : std::string(MapFile);
}

std::string ShownPath(const std::string& file) {
  EditFolder();
  return file.empty() || file[0] == '/' ? file : StartFolder + file;
}

std::vector<std::string> AutosaveFiles() {
  std::vector<std::string> files{EditFolder() + AutosaveFile};
  const std::string fallback = "map.autosave-" + WorldKey() + ".txt";
  for (const std::string& folder : {UserDataFolder(), UserStateFolder()})
    if (!folder.empty() && folder + "/" != Folder) files.push_back(folder + "/" + fallback);
  return files;
}

bool TakeWorldLock() {
  if (LockFd >= 0) return Locked;
  const std::string file = EditFolder() + MapFile + ".lock";
  LockFd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (LockFd < 0) return Locked = true;  // nothing to share it through: the saves say what fails
  if (flock(LockFd, LOCK_EX | LOCK_NB) != 0) {
    OtherEditor = OtherEditorOf(LockFd);
    Log.LogStatus(ShownPath(EditFolder() + MapFile) + " is being edited by " + OtherEditor +
                      ": this game plays it without edit mode", "[LoadMap]");
    return Locked = false;
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(LockFd, 0) != 0 || pwrite(LockFd, pid.data(), pid.size(), 0) < 0) {
    // The lock holds without the number; the other game just cannot name us.
  }
  return Locked = true;
}

bool EditingAllowed() { return Locked; }

std::string EditingRefusal() { return "The world is being edited by " + OtherEditor + ": edit mode is off here"; }

void RemoveLeftTemporaryFiles() {
  std::vector<std::string> files = AutosaveFiles();
  files.push_back(EditFolder() + MapFile);
  files.push_back(EditFolder() + MapFile + ".bak");
  for (const std::string& file : files)
    for (const std::string& left : RemoveLeftTemporaries(file))
      Log.LogStatus("Removed " + ShownPath(left) + ", left by a game that was stopped while saving", "[LoadMap]");
}
