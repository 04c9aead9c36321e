// assetgen: writes every data file the game reads into one folder.
//   assetgen <folder>                  the game's data
//   assetgen <folder> --sheet <file>   also the contact sheet (PPM)
//   assetgen --icons <folder>          the desktop icons, vorna-<size>.png
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/Atlas.h"
#include "tools/ContactSheet.h"
#include "tools/Font.h"
#include "tools/Icon.h"
#include "tools/Music.h"
#include "tools/Textures.h"
#include "tools/WorldMap.h"

namespace {

// Returns false after printing, so a caller can report and give up in one statement.
bool Fail(const std::string& what) {
  std::fprintf(stderr, "assetgen: %s\n", what.c_str());
  return false;
}

// The file is closed even after a short write, because fclose stands first in the condition. Its
// result counts too, since buffered bytes may fail to reach the disk only then.
bool WriteText(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

// Stops at the first failure and leaves the files written before it in place. An empty sheetPath
// means no contact sheet.
bool Generate(const std::string& dir, const std::string& sheetPath) {
  // The results of both calls are ignored, since mkdir also fails when the folder is already
  // there. It makes one level only, so the parent of dir must exist and dir must come before
  // Images.
  mkdir(dir.c_str(), 0755);
  mkdir((dir + "/Images").c_str(), 0755);

  std::vector<TextureFile> textures = MakeTextures();
  for (const TextureFile& t : textures)
    if (!WriteTga(dir + "/" + t.Name, t.Picture, t.Alpha)) return Fail("cannot write " + t.Name);
  Image atlas = MakeAtlas();
  if (!WriteTga(dir + "/world.tga", atlas, true)) return Fail("cannot write world.tga");

  bool fontOk = false, stripOk = false;
  Image grid = MakeFontGrid(&fontOk), strip = MakeGlyphStrip(&stripOk);
  if (!fontOk || !stripOk) return Fail("no DejaVu or Liberation font found through fontconfig");
  if (!WriteTga(dir + "/font.tga", grid, true)) return Fail("cannot write font.tga");
  if (!WriteBmp24(dir + "/Images/24P_Copperplate_Blue.bmp", strip))
    return Fail("cannot write Images/24P_Copperplate_Blue.bmp");

  WorldMap map = MakeWorldMap();
  if (!WriteText(dir + "/map.txt", MapFileText(map))) return Fail("cannot write map.txt");

  std::string error;
  if (!EncodeMp3(SynthesizeTheme(), dir + "/themesong1.mp3", &error)) return Fail(error);

  if (!sheetPath.empty()) {
    // Every texture is on disk by now, so this entry changes only the sheet. The insert position
    // needs at least nine textures in the list.
    textures.insert(textures.begin() + 9, TextureFile{"world.tga", Resize(atlas, 256, 128), true});
    if (!WritePpm(sheetPath, MakeContactSheet(textures, atlas, grid, strip, map)))
      return Fail("cannot write " + sheetPath);
  }
  return true;
}

bool GenerateIcons(const std::string& dir) {
  mkdir(dir.c_str(), 0755);
  for (int size : {48, 256}) {
    std::string name = "vorna-" + std::to_string(size) + ".png";
    if (!WritePng(dir + "/" + name, MakeIcon(size))) return Fail("cannot write " + name);
  }
  return true;
}

}  // namespace

// Exits with 0 on success, 1 when generating fails and 2 on a wrong command line.
int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) return GenerateIcons(argv[2]) ? 0 : 1;
  if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--sheet") == 0)) {
    std::fprintf(stderr, "usage: assetgen <folder> [--sheet <file.ppm>] | --icons <folder>\n");
    return 2;
  }
  return Generate(argv[1], argc == 4 ? argv[3] : "") ? 0 : 1;
}
