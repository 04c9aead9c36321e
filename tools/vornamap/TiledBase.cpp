#include "tools/vornamap/TiledBase.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "tools/vornamap/TiledSession.h"
#include "tools/vornamap/TmxXml.h"
#include "tools/vornamap/Vornamap.h"
#include "world/file/PlaceWorld.h"
#include "world/file/ReadWhole.h"
#include "world/file/WorldSharing.h"
#include "world/file/WorldMerge.h"

namespace {

// The one bound on a map file: no file past it is a world the game reads,
// so none is carried as a base or read as the world to merge with.
const size_t MaxBaseBytes = size_t(MaxMapFileBytes);
const size_t MaxListed = 20;
const char* const KeptLabel = "replaced";

std::string Base64Of(const std::vector<uint8_t>& bytes) {
  const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = uint32_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= uint32_t(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= bytes[i + 2];
    for (int k = 0; k < 4; ++k) text += k <= int(bytes.size() - i) ? digits[(n >> (18 - 6 * k)) & 63] : '=';
  }
  return text;
}

// IDENTITY:SIZE:DATA back to the file's bytes; false unless every part
// holds and the bytes have that identity.
bool DecodeBase(const std::string& value, std::string& bytes) {
  const size_t first = value.find(':'), second = value.find(':', first + 1);
  const std::string identityText = value.substr(0, first), sizeText = value.substr(first + 1, second - first - 1);
  if (first != 16 || second == std::string::npos || identityText.find_first_not_of("0123456789abcdef") != std::string::npos ||
      sizeText.empty() || sizeText.size() > 7 || sizeText.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const uint64_t identity = strtoull(identityText.c_str(), nullptr, 16);
  const unsigned long size = strtoul(sizeText.c_str(), nullptr, 10);
  if (size > MaxBaseBytes) return false;
  std::vector<uint8_t> packed;
  if (!DecodeBase64(value.c_str() + second + 1, packed)) return false;
  bytes.assign(size, '\0');
  uLongf unpacked = size;
  const int result = uncompress(reinterpret_cast<Bytef*>(&bytes[0]), &unpacked, packed.data(), packed.size());
  return (result == Z_OK || (size == 0 && result == Z_BUF_ERROR)) && unpacked == size && IdentityOf(bytes) == identity;
}

// A world's cells in Tiled's order: the file's first line first.
struct TCells {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Codes;
};

// The bytes read by the game's own reader, from a file in memory; false
// with the reason, told of as the file named.
bool CellsOf(const std::string& bytes, const std::string& named, TCells& cells, std::string& why) {
  const int fd = memfd_create("vorna-world", MFD_CLOEXEC);
  bool written = fd >= 0;
  for (size_t done = 0; written && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    written = n > 0;
    done += written ? size_t(n) : 0;
  }
  if (!written) {
    why = std::string("no file in memory to read it from: ") + strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  static TTileMap map;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const TMapReading reading = ReadMap(path, map, 1);
  close(fd);
  if (!reading.Errors.empty()) {
    const TMapError& e = reading.Errors.front();
    why = e.Message;
    for (size_t at; (at = why.find(path)) != std::string::npos;) why.replace(at, path.size(), named);
    if (e.Line > 0) why = "line " + std::to_string(e.Line) + ", column " + std::to_string(e.Column) + ": " + why;
    return false;
  }
  cells.Width = map.ColumnCount, cells.Height = map.LineCount;
  for (int z = map.LineCount; z >= 1; --z)
    for (int x = 0; x < map.ColumnCount; ++x) cells.Codes.push_back(map.Tiles[x][z]);
  return true;
}

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

std::string CodeText(int code) { return std::to_string(code) + " (" + TileName(code) + ")"; }

// Tiled's save over a file that may have changed since Tiled opened it.
struct TTiledSave {
  const TTmxWorld& Tiled;
  const std::string& Out;
  std::vector<uint8_t> Codes;  // what is written: Tiled's world, merged
  std::string Target;          // out's bytes; empty when it is missing
  bool Missing = false, Read = false;
  std::vector<TMergeConflict> Conflicts;
  size_t Kept = 0;  // cells only out changed, whose code stays
  std::string KeptFile;
  std::string World = ResolvedWorld(Out);  // out resolved, as sessions name it

  // The base this save merges against: the one the session's last save
  // onto this world kept, else the world the map was opened from when it
  // is this one. "" with value and label set, else why there is none.
  std::string PickBase(std::string& value, std::string& label) const {
    label = "the Tiled map's base world (the property '" + std::string(BaseProperty) + "')";
    if (!Tiled.Origin.empty()) {
      const TTiledSession session = ParseOrigin(Tiled.Origin);
      if (!session.Valid)
        return "the Tiled map's origin (the property '" + std::string(OriginProperty) + "') is not one to-tiled wrote";
      const TSessionBase kept = LoadSessionBase(session, World);
      if (kept.Found) {
        label = "the base Tiled's last save kept";
        value = kept.Value;
        if (!kept.Why.empty()) return kept.Why;
        return value.empty() ? "the world Tiled's last save wrote there was too large to carry as a base" : "";
      }
      // Another file holding just the world the map was opened from loses
      // nothing: Tiled's world is written whole.
      std::string opened;
      if (session.World != World && !(Tiled.HasBase && DecodeBase(Tiled.Base, opened) && opened == Target))
        return "Tiled opened this map from " + session.World + ", not from " + World +
               ", and a save onto another world is no merge";
    }
    if (!Tiled.HasBase)
      return "the Tiled map carries no base world (the property '" + std::string(BaseProperty) + "')";
    value = Tiled.Base;
    return "";
  }

  // Merges out's world into Codes; "" when merged or when out is the
  // base, else why no merge was possible.
  std::string Merge(const std::string& unreadable) {
    if (!unreadable.empty()) return Out + " cannot be read (" + unreadable + ")";
    std::string value, label, base, why;
    why = PickBase(value, label);
    if (!why.empty()) return why;
    if (!DecodeBase(value, base)) return label + " does not decode";
    if (base == Target) return "";
    TCells was, now;
    if (!CellsOf(base, "the base world", was, why)) return label + " cannot be read: " + why;
    if (!CellsOf(Target, Out, now, why)) return Out + " cannot be read as a world: " + why;
    if (was.Width != Tiled.Width || was.Height != Tiled.Height || now.Width != Tiled.Width || now.Height != Tiled.Height)
      return "the worlds differ in size: Tiled's is " + SizeText(Tiled.Width, Tiled.Height) + ", its base " +
             SizeText(was.Width, was.Height) + " and " + Out + "'s " + SizeText(now.Width, now.Height);
    for (size_t i = 0; i < Codes.size(); ++i) Kept += Codes[i] == was.Codes[i] && now.Codes[i] != was.Codes[i];
    MergeWorlds(was.Codes, now.Codes, Codes, Conflicts);
    return "";
  }

  std::string Text() const {
    std::vector<std::vector<int>> rows(size_t(Tiled.Height));
    for (size_t i = 0; i < Codes.size(); ++i) rows[i / size_t(Tiled.Width)].push_back(Codes[i]);
    return MapText(rows);
  }

  // Whether file holds what the merge read, under a lease so that no
  // writer is busy with it.
  TOnDisk Look(const std::string& file) const {
    TReadLease lease(file);
    if (lease.State == TReadLease::Writing) return TOnDisk::Writing;
    std::string bytes, why;
    bool missing = false;
    const bool read = ReadWhole(file, MaxBaseBytes, bytes, missing, why);
    return (Missing ? missing : read == Read && bytes == Target) ? TOnDisk::AsShown : TOnDisk::Moved;
  }

  void SayConflicts() const {
    fprintf(stderr,
            "%s: warning: %zu cell%s changed both in Tiled and in %s since Tiled opened or last saved the world: "
            "Tiled's code%s "
            "written, and the world %s held is kept as %s\n",
            Out.c_str(), Conflicts.size(), Conflicts.size() == 1 ? " was" : "s were", Out.c_str(),
            Conflicts.size() == 1 ? " is" : "s are", Out.c_str(), KeptFile.c_str());
    for (size_t i = 0; i < Conflicts.size() && i < MaxListed; ++i) {
      const TMergeConflict& c = Conflicts[i];
      const int x = int(c.Cell % size_t(Tiled.Width)), line = int(c.Cell / size_t(Tiled.Width)) + 1;
      fprintf(stderr, "%s:%d: warning: cell (%d, %d): Tiled's %s, %s had %s, both had %s\n", Out.c_str(), line, x,
              Tiled.Height - line + 1, CodeText(c.Saving).c_str(), Out.c_str(), CodeText(c.OnDisk).c_str(),
              CodeText(c.Base).c_str());
    }
    if (Conflicts.size() > MaxListed)
      fprintf(stderr, "%s: warning: and %zu more such cells\n", Out.c_str(), Conflicts.size() - MaxListed);
  }
};

}  // namespace

namespace {

std::string Encoded(const std::string& bytes) {
  if (bytes.size() > MaxBaseBytes) return "";
  std::vector<uint8_t> packed(compressBound(bytes.size()));
  uLongf size = packed.size();
  compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), Z_BEST_COMPRESSION);
  packed.resize(size);
  return IdentityText(IdentityOf(bytes)) + ":" + std::to_string(bytes.size()) + ":" + Base64Of(packed);
}

std::string BothChanged(size_t cells) {
  return std::to_string(cells) + (cells == 1 ? " cell was" : " cells were") + " changed both in Tiled and in the file";
}

// Out's world kept beside it before Tiled's is written over it; false
// after saying why it cannot be, and then nothing may be written.
bool KeepTarget(TTiledSave& save, const std::string& why) {
  std::string error;
  save.KeptFile = WriteKeptWorld(save.Out, KeptLabel, save.Target, time(nullptr), error);
  if (!save.KeptFile.empty()) return true;
  fprintf(stderr, "%s: error: not saved: %s, and its world cannot be kept beside it: %s\n",
          save.Out.c_str(), why.c_str(), error.c_str());
  return false;
}

// The session's base moves on to the world just written.
void KeepBase(const TTiledSave& save, const std::string& text) {
  const TTiledSession session = ParseOrigin(save.Tiled.Origin);
  if (!session.Valid) return;
  const std::string error = KeepSessionBase(session, save.World, Encoded(text));
  if (!error.empty())
    fprintf(stderr,
            "%s: warning: the world just written cannot be kept as the base of Tiled's next save (%s): open the "
            "world in Tiled again before saving again, or that save merges against an older world\n",
            save.Out.c_str(), error.c_str());
}

}  // namespace

std::string BaseValue(const std::string& fileName, const std::string& bytes) {
  if (bytes.size() > MaxBaseBytes)
    fprintf(stderr,
            "%s: warning: the file is larger than %s, too large for Tiled's map to carry it: Tiled's save "
            "will not merge with what the file holds by then, but keep that world beside it\n",
            fileName.c_str(), MaxMapFileText().c_str());
  return Encoded(bytes);
}

int WriteTiledWorld(const TTmxWorld& tiled, const std::string& out) {
  TTiledSave save{tiled, out, tiled.Codes, {}, false, false, {}, 0, {}};
  WatchWritesTo(ResolvedWorldFile(out));  // where no lease can be had on the file
  std::string unreadable;
  save.Read = ReadWhole(out, MaxBaseBytes, save.Target, save.Missing, unreadable);
  const std::string noMerge = save.Missing ? "" : save.Merge(unreadable);
  const std::string text = save.Text();
  // A file that cannot be read may hold a world no one else has: it stays.
  if (!save.Read && !save.Missing && unreadable != NotRegularFile) {
    fprintf(stderr,
            "%s: error: not saved: the file cannot be read (%s), so its world cannot be kept beside it: move it "
            "aside or make it readable, then save again\n",
            out.c_str(), unreadable.c_str());
    return 1;
  }
  const bool keep = save.Read && (!save.Conflicts.empty() || (!noMerge.empty() && save.Target != text));
  if (keep && !KeepTarget(save, noMerge.empty() ? BothChanged(save.Conflicts.size())
                                                : "no merge was possible (" + noMerge + ")"))
    return 1;
  std::string error;
  TPlacing placing;
  const bool written = WriteFileWhole(
      out, [&](FILE* file) { return fwrite(text.data(), 1, text.size(), file) == text.size(); }, error,
      TLinks::Follow, [&](const std::string& temp, const std::string& target) {
        const bool placed = PlaceWorldUnlessMoved(
            temp, target, [&](const std::string& file) { return save.Look(file); }, placing);
        if (placing.OnDisk == TOnDisk::Moved)
          error = out + " changed while Tiled's world was merged with it: nothing written, save again";
        else if (placing.OnDisk == TOnDisk::Writing)
          error = "another program is still writing " + out + ": nothing written, save again once it is done";
        return placed;
      });
  for (const std::string& found : {placing.KeptAs, placing.LeftAs})
    if (!found.empty())
      fprintf(stderr, "%s: warning: another program saved the world while vornamap did: its world is kept as %s\n",
              out.c_str(), found.c_str());
  if (!written) {
    if (!save.KeptFile.empty()) RemoveFile(save.KeptFile);
    fprintf(stderr, "vornamap: %s\n", error.c_str());
    return 1;
  }
  KeepBase(save, text);
  if (!noMerge.empty() && save.Read && save.Target != text)
    fprintf(stderr,
            "%s: warning: no merge was possible (%s): the world %s held is kept as %s, and Tiled's world is "
            "written in its place; copy from the kept file any cell you want back (open it in Tiled), then delete "
            "it\n",
            out.c_str(), noMerge.c_str(), out.c_str(), save.KeptFile.c_str());
  if (save.Kept > 0)
    fprintf(
        stderr, "%s: note: %zu cell%s changed in the file since Tiled opened or last saved the world kept %s code%s\n",
        out.c_str(), save.Kept, save.Kept == 1 ? "" : "s", save.Kept == 1 ? "its" : "their", save.Kept == 1 ? "" : "s");
  if (!save.Conflicts.empty()) save.SayConflicts();
  return 0;
}
