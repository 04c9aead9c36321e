/*
 * Stores and finds cache entries that pair a Tiled session with one world file. The entry's file
 * name is derived from the session's mark and the resolved world path, and its text repeats both
 * ahead of the value, so loading can refuse an entry written for another pair. Keeping and loading
 * must therefore be given the world under the same spelling, which is what resolving the path
 * provides. Each keep also sweeps out expired entries, so the folder needs no other upkeep.
 */
#include "tools/vornamap/TiledSession.h"

#include <dirent.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "tools/vornamap/SideFile.h"
#include "world/file/SafeWrite.h"
#include "world/file/TileMap.h"

namespace {

const char* const EntryHeader = "vorna tiled base 1\n";
// A base carries at most 1 MiB compressed to base64; the entry a little more.
const size_t MaxEntryBytes = 4 << 20;

// A relative XDG_CACHE_HOME is passed over, so the folder does not depend on where vornamap is
// run.
std::string CacheFolder() {
  const char* cache = getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return std::string(cache) + "/vorna/tiled-bases";
  const char* home = getenv("HOME");
  return std::string(home ? home : "") + "/.cache/vorna/tiled-bases";
}

std::string EntryName(const TTiledSession& session, const std::string& world) {
  return CacheFolder() + "/" + IdentityText(IdentityOf(session.Mark + "\n" + world)) + ".base";
}

bool MakeFolders(const std::string& folder) {
  // Makes each parent in turn: for /a/b/c the search stops at /a, then /a/b, and npos at last
  // yields the whole path. EEXIST also comes back for a plain file of that name, hence the stat
  // after the loop.
  for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    if (mkdir(folder.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (at == std::string::npos) break;
  }
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Bases of sessions long closed: a Tiled map kept open longer than this
// merges no more, but keeps the file's world beside it.
const time_t KeptForSeconds = 30L * 24 * 3600;

void RemoveOldBases(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  const time_t now = time(nullptr);
  while (dirent* e = dir ? readdir(dir) : nullptr) {
    const std::string name = e->d_name;
    struct stat st;
    // 21 characters are 16 of identity and 5 of ".base", so files named otherwise stay. lstat
    // looks at the entry itself, so a link is not taken for the file it points to.
    if (name.size() == 21 && name.compare(16, 5, ".base") == 0 && lstat((folder + "/" + name).c_str(), &st) == 0 &&
        S_ISREG(st.st_mode) && now - st.st_mtime > KeptForSeconds)
      unlink((folder + "/" + name).c_str());
  }
  if (dir) closedir(dir);
}

}  // namespace

std::string ResolvedWorld(const std::string& fileName) {
  const std::string target = WriteTarget(fileName);
  char folder[PATH_MAX];
  // Just the folder is resolved, since the world file itself need not exist yet.
  if (!realpath(FolderOf(target).c_str(), folder)) return target;
  return std::string(folder) + (std::string(folder) == "/" ? "" : "/") + BaseOf(target);
}

std::string NewOrigin(const std::string& fileName) {
  unsigned char random[8] = {};
  for (size_t got = 0; got < sizeof random;) {
    const ssize_t n = getrandom(random + got, sizeof random - got, 0);
    if (n > 0) got += size_t(n);
    else if (errno != EINTR) break;
  }
  uint64_t mark = 0;
  for (unsigned char byte : random) mark = mark << 8 | byte;
  return IdentityText(mark) + ":" + ResolvedWorld(fileName);
}

TTiledSession ParseOrigin(const std::string& value) {
  TTiledSession session;
  const size_t colon = value.find(':');
  // The colon at 16 also ends the run of digits, so a result below 16 means a bad digit; capitals
  // count as bad. The size test comes before value[17] is read, and the path must be absolute.
  if (colon != 16 || value.find_first_not_of("0123456789abcdef") < 16 || value.size() < 18 || value[17] != '/')
    return session;
  session.Valid = true;
  session.Mark = value.substr(0, 16);
  session.World = value.substr(17);
  return session;
}

TSessionBase LoadSessionBase(const TTiledSession& session, const std::string& world) {
  TSessionBase base;
  const std::string name = EntryName(session, world);
  std::string reason;
  FILE* file = OpenInputFile(name, reason);
  if (!file) {
    // A missing entry means no save yet; one that fails to open for another reason counts as
    // found, with the reason in Why.
    base.Found = reason != NoSuchFile;
    if (base.Found) base.Why = "the base its last save kept, " + name + ", cannot be read: " + reason;
    return base;
  }
  base.Found = true;
  std::string text;
  char buffer[65536];
  for (size_t got; text.size() <= MaxEntryBytes && (got = fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, got);
  fclose(file);
  const std::string head = EntryHeader + session.Mark + "\n" + world + "\n";
  // An empty text already fails the header comparison, so back() is not reached on it.
  if (text.size() > MaxEntryBytes || text.compare(0, head.size(), head) != 0 || text.back() != '\n')
    base.Why = "the base its last save kept, " + name + ", is not one vornamap wrote";
  else
    base.Value = text.substr(head.size(), text.size() - head.size() - 1);
  return base;
}

std::string KeepSessionBase(const TTiledSession& session, const std::string& world, const std::string& value) {
  const std::string name = EntryName(session, world);
  if (!MakeFolders(CacheFolder())) return "cannot make the folder " + CacheFolder() + ": " + strerror(errno);
  std::string error;
  // This may delete the very entry about to be kept if it is old; the write below makes it anew.
  RemoveOldBases(CacheFolder());
  const std::string text = EntryHeader + session.Mark + "\n" + world + "\n" + value + "\n";
  return WriteTextFile(name, text, error, TLinks::Refuse) ? "" : error;
}
