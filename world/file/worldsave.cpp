// The steps of a save and of a restore that touch the disk: files written
// like the world, the world written unless another program moved it, copies
// kept beside it, and the autosaves found at start.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "shell/Logger.h"
#include "shell/RegularFile.h"
#include "world/file/MapText.h"
#include "world/file/SafeWrite.h"
#include "world/file/WorldMerge.h"
#include "world/file/WorldSharing.h"
#include "world/file/TileMap.h"
#include "world/file/PlayerWorld.h"

namespace {

void KeepWorldPrivacy(FILE* out) {
  struct stat world, file;
  if (stat(WorldFileRead.c_str(), &world) == 0 && fstat(fileno(out), &file) == 0)
    fchmod(fileno(out), file.st_mode & (world.st_mode | S_IWUSR) & 0777);
}

// A file, or a link, in the name's own place.
bool ModifiedAt(const std::string& fileName, timespec& when) {
  struct stat st;
  if (lstat(fileName.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    Log.LogError(ShownPath(fileName) + " is " + FileKindOf(st.st_mode) + ", not a file of unsaved edits: not read",
                 "[LoadMap]");
    return false;
  }
  when = st.st_mtim;
  return true;
}

bool Later(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Why the autosave cannot be the edits of this world, or "" (onTop set
// when they fit on top of it, made on another world).
std::string Unfitting(const std::string& file, TTileMap& saved, bool& onTop) {
  if (IsLink(file)) return "that is a symbolic link";
  const std::string failure = ReadMapFile(file, saved, true);
  if (!failure.empty()) return "that cannot be read (" + failure + ")";
  if (saved.ColumnCount != Map.ColumnCount || saved.LineCount != Map.LineCount)
    return "for a world of another size (" + std::to_string(saved.ColumnCount) + " by " +
           std::to_string(saved.LineCount) + ")";
  uint64_t world = 0;
  if (!AutosaveWorld(file, world)) {
    const std::string kind = IrregularKindAt(WorldNoteOf(file));
    return "that name no world they were made on" + (kind.empty() ? "" : " (their note is " + kind + ")");
  }
  std::vector<TReplacedCode> edits;
  onTop = world != MapIdentity && AutosaveEdits(file, edits);
  if (world != MapIdentity && !onTop)
    return "made on another world (" + IdentityText(world) + ") and naming no codes their edits replaced";
  return "";
}

// The world at file, read under a lease so that no writer is busy with it.
TOnDisk LookAt(const std::string& file) {
  TReadLease lease(file);
  if (lease.State == TReadLease::Writing) return TOnDisk::Writing;
  static bool toldNoLease = false;
  if (lease.State == TReadLease::NoLease && !toldNoLease) {
    toldNoLease = true;
    Log.LogStatus("Cannot tell whether another program is writing the world (" + lease.Why +
                      "): a save trusts the world it reads whole",
                  "[SaveMap]");
  }
  uint64_t onDisk;
  return IdentityOfFile(file, onDisk) && onDisk != MapIdentity ? TOnDisk::Moved : TOnDisk::AsShown;
}

// Puts the new world in the target's place unless the world there is not
// the one the game shows; what another program saved meanwhile is logged.
bool PlaceUnlessMoved(const std::string& temp, const std::string& target, TOnDisk& onDisk) {
  TPlacing placing;
  const bool placed = PlaceWorldUnlessMoved(temp, target, LookAt, placing);
  onDisk = placing.OnDisk;
  if (!placing.KeptAs.empty())
    Log.LogStatus("Another program saved the world while the game did: its world is kept as " + placing.KeptAs,
                  "[SaveMap]");
  if (!placing.LeftAs.empty())
    Log.LogError("Another program saved the world while the game did: its world is left as " + placing.LeftAs,
                 "[SaveMap]");
  return placed;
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
  std::string why;
  FILE* in = OpenRegularStream(from, why);
  if (!in && errno == EINVAL) {
    Log.LogError(ShownPath(from) + " is not kept as a backup: " + why, "[SaveMap]");
    return true;  // nothing a backup could hold, as when the file is not there
  }
  if (!in) {
    error = from + ": cannot read: " + why;
    return false;
  }
  const std::string kind = IrregularKindAt(to);
  if (!kind.empty()) Log.LogStatus(ShownPath(to) + " is " + kind + ": the backup takes its place", "[SaveMap]");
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

bool WriteWorldUnlessMoved(const std::string& target, std::string& error, TOnDisk& onDisk) {
  const std::string text = MapTextOf(Map, MapLineValues);
  onDisk = TOnDisk::AsShown;
  const bool written = WriteFileWhole(
      target, [&](FILE* out) { return fwrite(text.data(), 1, text.size(), out) == text.size(); }, error,
      TLinks::Follow, [&](const std::string& temp, const std::string& to) { return PlaceUnlessMoved(temp, to, onDisk); });
  if (!written) return false;
  onDisk = TOnDisk::AsShown;
  MapIdentity = IdentityOf(text);
  return true;
}

std::string KeepWorldBeside(const std::string& text, const std::string& label, std::string& error) {
  return WriteKeptWorld(EditedWorldFile(), label, text, time(nullptr), error);
}

std::vector<TAutosaveFound> AutosavesFound(TTileMap& scratch) {
  std::vector<TAutosaveFound> found;
  for (const std::string& file : AutosaveFiles()) {
    timespec when{};
    if (!ModifiedAt(file, when)) continue;
    bool onTop = false;
    const std::string unfit = Unfitting(file, scratch, onTop);
    found.push_back({file, when, unfit, onTop});
  }
  return found;
}

size_t NewestFitting(const std::vector<TAutosaveFound>& found) {
  size_t newest = found.size();
  for (size_t i = 0; i < found.size(); ++i)
    if (found[i].Unfit.empty() && (newest == found.size() || Later(found[i].When, found[newest].When))) newest = i;
  return newest;
}
