// assetgen: writes every data file the game reads into one folder.
//   assetgen <folder>                  the game's data
//   assetgen <folder> --stamp <file>   the map's stamp kept there, not beside the map
//   assetgen <folder> --sheet <file>   also the contact sheet (PPM)
//   assetgen --icons <folder>          the desktop icons, vorna-<size>.png
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Font.h"
#include "tools/assetgen/Icon.h"
#include "tools/assetgen/Music.h"
#include "tools/assetgen/Textures.h"
#include "tools/assetgen/WorldMap.h"
#include "world/file/Identity.h"
#include "world/file/ReadWhole.h"
#include "world/file/TileMap.h"
#include "world/file/SafeWrite.h"

namespace {

bool Fail(const std::string& what) {
  std::fprintf(stderr, "assetgen: %s\n", what.c_str());
  return false;
}

// The map or a stamp; found unless it is missing. A file that is there but
// cannot be read is found with no text, so it matches no stamp.
std::string ReadFound(const std::string& path, bool* found) {
  std::string text, why;
  bool missing = false;
  if (!ReadWhole(path, MaxMapFileBytes, text, missing, why)) text.clear();
  *found = !missing;
  return text;
}

// The stamp's own seed, not the world's: stamps written by earlier builds
// begin from it, and a shipped map must still match its stamp.
const uint64_t StampSeed = 1469598103934665603ull;

std::string Fingerprint(const std::string& text) { return IdentityText(IdentityOf(text, StampSeed)); }

// A world maker edits map.txt where the game runs: it is written only when
// missing or still what the generator wrote last time, which the stamp
// remembers. Without a stamp the file is the generator's (it always was).
// The build keeps the stamp out of the run folder; one an older build left
// beside the map is still read, then moved.
bool WriteWorldMap(const std::string& dir, const std::string& text, std::string stampFile) {
  const std::string file = dir + "/" + DataFileName(TDataMaker::WorldMap), oldStamp = file + ".stamp";
  if (stampFile.empty()) stampFile = oldStamp;
  bool haveMap = false, haveStamp = false;
  const std::string current = ReadFound(file, &haveMap);
  std::string stamp = ReadFound(stampFile, &haveStamp);
  if (!haveStamp && stampFile != oldStamp) stamp = ReadFound(oldStamp, &haveStamp);
  if (haveMap && haveStamp && Fingerprint(current) != stamp) {
    std::printf("assetgen: %s holds a world of your own: left as it is "
                "(remove it and build again to get the shipped world)\n",
                file.c_str());
    std::string error;
    if (stampFile != oldStamp && !WriteTextFile(stampFile, stamp, error)) return Fail(error);
  } else {
    std::string error;
    if (!WriteTextFile(file, text, error) || !WriteTextFile(stampFile, Fingerprint(text), error)) return Fail(error);
  }
  if (stampFile != oldStamp) std::remove(oldStamp.c_str());
  return true;
}

bool Generate(const std::string& dir, const std::string& stampFile, const std::string& sheetPath) {
  mkdir(dir.c_str(), 0755);
  for (const TDataFile& f : DataFiles) {
    const std::string name = f.File;
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) mkdir((dir + "/" + name.substr(0, slash)).c_str(), 0755);
  }

  std::vector<TextureFile> textures = MakeTextures();
  for (const TextureFile& t : textures)
    if (!WriteTga(dir + "/" + t.Name, t.Picture, t.Alpha)) return Fail("cannot write " + t.Name);

  bool fontOk = false, stripOk = false;
  Image grid = MakeFontGrid(&fontOk), strip = MakeGlyphStrip(&stripOk);
  if (!fontOk || !stripOk) return Fail("no DejaVu or Liberation font found through fontconfig");
  const std::string gridFile = DataFileName(TDataMaker::FontGrid), stripFile = DataFileName(TDataMaker::GlyphStrip);
  if (!WriteTga(dir + "/" + gridFile, grid, true)) return Fail("cannot write " + gridFile);
  if (!WriteBmp24(dir + "/" + stripFile, strip)) return Fail("cannot write " + stripFile);

  WorldMap map = MakeWorldMap();
  if (!WriteWorldMap(dir, MapFileText(map), stampFile)) return false;

  std::string error;
  if (!EncodeMp3(SynthesizeTheme(), dir + "/" + DataFileName(TDataMaker::ThemeSong), &error)) return Fail(error);

  if (!sheetPath.empty()) {
    // The atlas shows whole below the textures; among them it is shrunk.
    Image atlas;
    for (TextureFile& t : textures)
      if (t.Name == DataFileName(TDataMaker::WorldAtlas)) atlas = t.Picture, t.Picture = Resize(atlas, 256, 128);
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

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) return GenerateIcons(argv[2]) ? 0 : 1;
  std::string stampFile, sheetPath;
  bool usage = argc < 2 || argc % 2 != 0;
  for (int i = 2; !usage && i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--stamp") == 0) stampFile = argv[i + 1];
    else if (std::strcmp(argv[i], "--sheet") == 0) sheetPath = argv[i + 1];
    else usage = true;
  }
  if (usage) {
    std::fprintf(stderr, "usage: assetgen <folder> [--stamp <file>] [--sheet <file.ppm>] | --icons <folder>\n");
    return 2;
  }
  return Generate(argv[1], stampFile, sheetPath) ? 0 : 1;
}
