// vornamap render and legend: the map from above with each cell's picture
// from the world atlas, north (growing z) up, and the painter's key.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "shell/Files.h"
#include "toolkit/DataFiles.h"
#include "toolkit/TgaFile.h"
#include "tools/vornamap/Palette.h"
#include "tools/vornamap/Vornamap.h"
#include "world/file/AtlasLayout.h"
#include "world/file/WorldCells.h"

namespace {

// The atlas's pictures, each shrunk to side x side pixels.
struct TTilePictures {
  int Side = 0;
  std::vector<TPicture> Tiles;
};

// Mean of the atlas pixels under one output pixel.
void ShrinkPicture(const TPicture& atlas, int code, int side, TPicture& tile) {
  const int pw = atlas.Width / AtlasColumns, ph = atlas.Height / AtlasRows;
  const int left = AtlasSlot(code).Column * pw, top = AtlasSlot(code).Row * ph;
  tile = TPicture(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      int x0 = x * pw / side, x1 = std::max(x0 + 1, (x + 1) * pw / side);
      int y0 = y * ph / side, y1 = std::max(y0 + 1, (y + 1) * ph / side);
      unsigned sum[4] = {0, 0, 0, 0}, n = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx, ++n) {
          const uint8_t* p = atlas.At(left + sx, top + sy);
          for (int i = 0; i < 4; ++i) sum[i] += p[i];
        }
      for (int i = 0; i < 4; ++i) tile.At(x, y)[i] = uint8_t(sum[i] / n);
    }
}

// The atlas's pictures at each of the sides asked for, in that order.
bool LoadTilePictures(const std::string& atlasFile, std::vector<int> sides, std::vector<TTilePictures>& pictures) {
  TPicture atlas;
  if (!LoadAtlas(atlasFile, atlas)) return false;
  pictures.resize(sides.size());
  for (size_t i = 0; i < sides.size(); ++i) {
    pictures[i].Side = sides[i];
    pictures[i].Tiles.resize(TileCodeCount);
    for (int code = 0; code < TileCodeCount; ++code) ShrinkPicture(atlas, code, sides[i], pictures[i].Tiles[code]);
  }
  return true;
}

// Lays src over dst at (left, top), mixing by src's alpha; dst stays opaque.
void Blend(TPicture& dst, const TPicture& src, int left, int top) {
  for (int y = 0; y < src.Height; ++y)
    for (int x = 0; x < src.Width; ++x) {
      int dx = left + x, dy = top + y;
      if (dx < 0 || dy < 0 || dx >= dst.Width || dy >= dst.Height) continue;
      const uint8_t* s = src.At(x, y);
      uint8_t* d = dst.At(dx, dy);
      for (int i = 0; i < 3; ++i) d[i] = uint8_t((s[i] * s[3] + d[i] * (255 - s[3])) / 255);
      d[3] = 255;
    }
}

void Fill(TPicture& dst, int left, int top, int w, int h, TRgb c) {
  for (int y = std::max(top, 0); y < std::min(top + h, dst.Height); ++y)
    for (int x = std::max(left, 0); x < std::min(left + w, dst.Width); ++x) {
      uint8_t* d = dst.At(x, y);
      d[0] = c.R, d[1] = c.G, d[2] = c.B, d[3] = 255;
    }
}

// Digits 0 to 9 and A to F, three pixels wide and five high, one row per
// three bits.
const uint16_t Digits[10] = {075557, 022222, 071747, 071717, 055711, 074717, 074757, 071111, 075757, 075717};
const uint16_t HexLetters[6] = {025755, 065656, 034443, 065556, 074647, 074644};

uint16_t Glyph(char ch) {
  if (ch >= '0' && ch <= '9') return Digits[ch - '0'];
  return ch >= 'A' && ch <= 'F' ? HexLetters[ch - 'A'] : 0;
}

void DrawText(TPicture& dst, const std::string& text, int left, int top, int dot, TRgb ink) {
  Fill(dst, left - dot, top - dot, int(text.size()) * 4 * dot + dot, 7 * dot, {0, 0, 0});
  for (char ch : text) {
    uint16_t bits = Glyph(ch);
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (bits >> ((4 - row) * 3 + (2 - col)) & 1) Fill(dst, left + col * dot, top + row * dot, dot, dot, ink);
    left += 4 * dot;
  }
}

void DrawNumber(TPicture& dst, int number, int left, int top, int dot, TRgb ink) {
  DrawText(dst, std::to_string(number), left, top, dot, ink);
}

void Outline(TPicture& dst, int left, int top, int w, int h, TRgb c) {
  Fill(dst, left, top, w, 1, c);
  Fill(dst, left, top + h - 1, w, 1, c);
  Fill(dst, left, top, 1, h, c);
  Fill(dst, left + w - 1, top, 1, h, c);
}

void DrawGrid(TPicture& out, const TTileMap& map, int scale) {
  const int dot = std::max(1, scale / 8);
  for (int x = 0; x <= map.ColumnCount; ++x)
    Fill(out, x * scale, 0, 1, out.Height, x % 10 ? TRgb{60, 60, 60} : TRgb{0, 0, 0});
  for (int z = 0; z <= map.LineCount; ++z)
    Fill(out, 0, (map.LineCount - z + 1) * scale - 1, out.Width, 1, z % 10 ? TRgb{60, 60, 60} : TRgb{0, 0, 0});
  for (int x = 10; x <= map.ColumnCount; x += 10) DrawNumber(out, x, x * scale + 2 * dot, 2 * dot, dot, {255, 255, 255});
  for (int z = 10; z <= map.LineCount; z += 10)
    DrawNumber(out, z, 2 * dot, (map.LineCount - z) * scale + 2 * dot, dot, {255, 255, 255});
}

// The hero's arrow where the game puts it at the start, the way it faces;
// the monster marker on the still monster's cell, and the square where the
// two chasers may appear around the hero.
int HeroArrow(int32_t dir) {
  switch (dir) {
    case 0: return codes::HeroLeft;
    case 180: return codes::HeroRight;
    case 270: return codes::HeroDown;
    default: return codes::HeroUp;
  }
}

void DrawMarkers(TPicture& out, const TTileMap& map, const TTilePictures& pictures, const TTilePictures& big) {
  const int s = pictures.Side;
  auto place = [&](TCell c, int code) {
    Blend(out, big.Tiles[code], c.X * s + s / 2 - big.Side / 2, (map.LineCount - c.Z) * s + s / 2 - big.Side / 2);
  };
  const THeroPlace stand = HeroPlaceIn(map);
  const TCell hero = {stand.X, stand.Z};
  int reach = ChaserStartTo - ChaserStartFrom + 1;
  Outline(out, (hero.X + ChaserStartFrom) * s, (map.LineCount - hero.Z - ChaserStartTo) * s, reach * s, reach * s,
          {255, 220, 0});
  place(hero, HeroArrow(stand.Dir));
  place(StillMonsterCell, codes::MonsterMark);
}

// One line a code: its number, name, what the hero makes of it and its
// colour in pictures of the map; then what the words mean.
void PrintCodeNames() {
  for (int code = 0; code < TileCodeCount; ++code) {
    const char* kind = IsPassableCode(code) ? "walkable" : IsWaterCode(code) ? "water" : IsBlockCode(code) ? "block" : "blocks the way";
    printf("%3d  %-32s %-15s %s\n", code, TileName(code), kind, HexColour(CodeColour(code)).c_str());
  }
  printf("codes 112 to 255 draw nothing and block the way; their colours are in the legend picture\n"
         "\n"
         "walkable        the hero walks on it\n"
         "water           the hero cannot walk on it: a river, a lake or a pond, drawn as water\n"
         "block           the hero cannot walk on it: a cube as high as a cell, wearing the tile's\n"
         "                picture on its sides (walls, houses, crates)\n"
         "blocks the way  the hero cannot walk on it either, but it is no cube: a mound, rocks\n"
         "                or a tree, drawn in its own shape\n");
}

// OUT with its extension (if any) replaced by .gpl.
std::string PaletteFileFor(const std::string& out) {
  const size_t slash = out.rfind('/'), dot = out.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? out.substr(0, dot) : out) + ".gpl";
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int SavePalette(const std::string& file) {
  std::string error;
  if (WriteTextFile(file, GimpPalette(), error)) return 0;
  fprintf(stderr, "vornamap: %s\n", error.c_str());
  return 1;
}

}  // namespace

bool LoadAtlas(const std::string& atlasFile, TPicture& atlas) {
  // Never waits on a pipe of the name.
  std::string reason;
  FILE* file = OpenInputFile(atlasFile, reason);
  if (!file && reason != NoSuchFile) {
    fprintf(stderr, "vornamap: %s: %s\n", atlasFile.c_str(), reason.c_str());
    return false;
  }
  TTgaPicture tga;
  const bool read = file && ReadTga(file, tga);
  if (file) fclose(file);
  if (read) {
    atlas = TPicture(tga.Width, tga.Height);
    atlas.Pixels = TgaRgba(tga);
  }
  if (!read || atlas.Width < AtlasColumns || atlas.Height < AtlasRows) {
    fprintf(stderr, "vornamap: %s: cannot read the world atlas (a TGA of %d x %d tile pictures)\n", atlasFile.c_str(),
            AtlasColumns, AtlasRows);
    return false;
  }
  return true;
}

std::string FindAtlas(const std::string& mapFile, std::string atlas) {
  if (!atlas.empty()) return atlas;
  size_t slash = mapFile.rfind('/');
  const std::string file = DataFileName(TDataMaker::WorldAtlas);
  std::vector<std::string> places = {(slash == std::string::npos ? "" : mapFile.substr(0, slash + 1)) + file, file};
  const std::string program = ProgramFolder();
  if (!program.empty()) places.insert(places.end(), {program + file, program + InstalledDataFolder + file});
  for (const std::string& place : places)
    if (FileExists(place)) return place;
  return file;
}

int RenderCommand(const std::string& fileName, const std::string& out, int scale, bool grid, const std::string& atlas) {
  static TTileMap map;
  TMapReading reading;
  if (!ReadMapOrSay(fileName, map, reading)) return 1;
  std::vector<TTilePictures> sized;
  if (!LoadTilePictures(FindAtlas(fileName, atlas), {scale, std::max(3 * scale, 12)}, sized)) return 1;
  const TTilePictures &pictures = sized[0], &markers = sized[1];
  TPicture picture((map.ColumnCount + 1) * scale, (map.LineCount + 1) * scale);
  Fill(picture, 0, 0, picture.Width, picture.Height, {0, 0, 0});
  for (int z = 0; z <= map.LineCount; ++z)
    for (int x = 0; x <= map.ColumnCount; ++x) {
      int code = map.Tiles[x][z];
      if (code < TileCodeCount) Blend(picture, pictures.Tiles[code], x * scale, (map.LineCount - z) * scale);
    }
  if (grid) DrawGrid(picture, map, scale);
  DrawMarkers(picture, map, pictures, markers);
  return SavePicture(out, picture);
}

// Each entry: the code's colour, its picture, its number and its colour in
// hex (RRGGBB: a '#' is too wide for the small digits), eight to a row.
// Beside it, the same colours as a palette for image editors (OUT.gpl);
// OUT named .gpl is the palette alone.
int LegendCommand(const std::string& out, const std::string& atlasFile, bool textOnly) {
  if (textOnly) {
    PrintCodeNames();
    return 0;
  }
  if (EndsWith(out, ".gpl")) return SavePalette(out);
  const int side = 24, columns = 8, cellW = 2 * side + 4 * 3 * 2 + 6 * 4 * 2 + 24, cellH = side + 6;
  std::vector<TTilePictures> sized;
  if (!LoadTilePictures(atlasFile.empty() ? DataFileName(TDataMaker::WorldAtlas) : atlasFile, {side}, sized)) return 1;
  const TTilePictures& pictures = sized[0];
  TPicture legend(columns * cellW, (256 / columns) * cellH);
  Fill(legend, 0, 0, legend.Width, legend.Height, {32, 32, 32});
  for (int code = 0; code < 256; ++code) {
    int left = (code % columns) * cellW + 3, top = (code / columns) * cellH + 3;
    Fill(legend, left, top, side, side, CodeColour(code));
    if (code < TileCodeCount) Blend(legend, pictures.Tiles[code], left + side + 2, top);
    DrawNumber(legend, code, left + 2 * side + 6, top + 7, 2, {255, 255, 255});
    DrawText(legend, HexColour(CodeColour(code)).substr(1), left + 2 * side + 6 + 3 * 4 * 2 + 6, top + 7, 2, {200, 200, 200});
  }
  const int saved = SavePicture(out, legend);
  if (saved != 0) return saved;
  const std::string palette = PaletteFileFor(out);
  if (SavePalette(palette) != 0) return 1;
  PrintCodeNames();
  fprintf(stderr, "vornamap: the colours as a palette for GIMP, Krita and Inkscape: %s\n", palette.c_str());
  return 0;
}
