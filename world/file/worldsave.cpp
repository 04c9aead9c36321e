// The steps of a save and of a restore that touch the disk: files written
// like the world, the world written unless another program moved it, copies
// kept beside it, and the autosaves found at start.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "shell/Logger.h"
#include "world/file/MapWriter.h"
#include "world/file/SharedWorld.h"
#include "world/file/TileMap.h"
#include "world/file/WorldFiles.h"

namespace {

void KeepWorldPrivacy(FILE* out) {
  struct stat world, file;
  if (stat(WorldFileRead.c_str(), &world) == 0 && fstat(fileno(out), &file) == 0)
    fchmod(fileno(out), file.st_mode & (world.st_mode | S_IWUSR) & 0777);
}

// A file, or a link, in the name's own place.
bool ModifiedAt(const std::string& fileName, timespec& when) {
  struct stat st;
  if (lstat(fileName.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) return false;
  when = st.st_mtim;
  return true;
}

bool Later(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Why the autosave cannot be the edits of this world, or "".
std::string Unfitting(const std::string& file, TTileMap& saved) {
  if (IsLink(file)) return "that is a symbolic link";
  const std::string failure = ReadMapFile(file, saved);
  if (!failure.empty()) return "that cannot be read (" + failure + ")";
  if (saved.ColumnCount != Map.ColumnCount || saved.LineCount != Map.LineCount)
    return "for a world of another size (" + std::to_string(saved.ColumnCount) + " by " +
           std::to_string(saved.LineCount) + ")";
  uint64_t world = 0;
  if (!AutosaveWorld(file, world)) return "that name no world they were made on";
  if (world != MapIdentity) return "made on another world (" + IdentityText(world) + ")";
  return "";
}

}  // namespace

bool WriteLikeWorld(const std::string& fileName, const std::string& text, std::string& error) {
  return WriteFileWhole(
      fileName,
      [&](FILE* out) {
        KeepWorldPrivacy(out);
        return fwrite(text.data(), 1, text.size(), out) == text.size();
      },
      error, TLinks::Refuse);
}

// Copies the file piece by piece: a map file may be any size.
bool CopyLikeWorld(const std::string& from, const std::string& to, std::string& error) {
  FILE* in = fopen(from.c_str(), "rb");
  if (!in) {
    error = from + ": cannot read: " + strerror(errno);
    return false;
  }
  const bool copied = WriteFileWhole(
      to,
      [&](FILE* out) {
        KeepWorldPrivacy(out);
        char buffer[65536];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, in)) > 0;)
          if (fwrite(buffer, 1, n, out) != n) return false;
        return !ferror(in);
      },
      error, TLinks::Refuse);
  fclose(in);
  return copied;
}

bool WriteWorldUnlessMoved(const std::string& target, std::string& error, bool& moved) {
  const std::string text = MapTextOf(Map, MapLineValues);
  moved = false;
  const bool written = WriteFileWhole(
      target, [&](FILE* out) { return fwrite(text.data(), 1, text.size(), out) == text.size(); }, error,
      TLinks::Follow, [&] {
        uint64_t onDisk;
        moved = IdentityOfFile(target, onDisk) && onDisk != MapIdentity;
        return !moved;
      });
  if (!written) return false;
  TIdentityHash identity;
  identity.Add(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  MapIdentity = identity.Value;
  return true;
}

std::string KeepWorldBeside(const std::string& text, const std::string& label) {
  const std::string name = FreeNameBeside(EditedWorldFile(), label, time(nullptr));
  std::string error;
  if (!name.empty() && WriteTextFile(name, text, error, TLinks::Refuse)) return name;
  Log.LogError("Cannot keep a copy of the world as " + name + ": " + error, "[LoadMap]");
  return "";
}

std::vector<TAutosaveFound> AutosavesFound(TTileMap& scratch) {
  std::vector<TAutosaveFound> found;
  for (const std::string& file : AutosaveFiles()) {
    timespec when{};
    if (!ModifiedAt(file, when)) continue;
    found.push_back({file, when, Unfitting(file, scratch)});
  }
  return found;
}

size_t NewestFitting(const std::vector<TAutosaveFound>& found) {
  size_t newest = found.size();
  for (size_t i = 0; i < found.size(); ++i)
    if (found[i].Unfit.empty() && (newest == found.size() || Later(found[i].When, found[newest].When))) newest = i;
  return newest;
}
