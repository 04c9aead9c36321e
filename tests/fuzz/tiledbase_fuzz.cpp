// from-tiled whole over arbitrary TMX bytes saved onto a small world: the
// map's base property decoded, the merge with the world the file holds, the
// kept copy and the write. It ends with exit code 0 or 1, and a world it
// wrote reads back in the game's reader. Each input starts from a folder
// holding only that world.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "tests/fuzz/fuzzsupport.h"
#include "tools/vornamap/Vornamap.h"
#include "world/file/TileMap.h"

namespace {

// The world the seeds' base property holds.
const char* const World = "0,1,2,3,\n4,5,6,7,\n8,9,10,11,\n";

void EmptyFolder(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) abort();
  while (dirent* e = readdir(dir))
    if (e->d_name[0] != '.' || (e->d_name[1] != '\0' && (e->d_name[1] != '.' || e->d_name[2] != '\0')))
      unlink((folder + "/" + e->d_name).c_str());
  closedir(dir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    const std::string name = ScratchFile("-tiled");
    mkdir(name.c_str(), 0700);
    return name;
  }();
  EmptyFolder(folder);
  const std::string tmx = folder + "/world.tmx", map = folder + "/map.txt";
  WriteScratch(tmx, data, size);
  WriteScratch(map, reinterpret_cast<const uint8_t*>(World), strlen(World));
  const int code = FromTiledCommand(tmx, map);
  if (code != 0 && code != 1) abort();
  static TTileMap read;
  if (code == 0 && !ReadMapFile(map, read).empty()) abort();
  return 0;
}
