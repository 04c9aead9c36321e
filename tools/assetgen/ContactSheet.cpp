/*
 * Lays out the generated pictures on one tall sheet, from top to bottom. MakeContactSheet keeps a
 * running y; each section starts there, and the Draw functions return the y for the next one. The
 * order therefore fixes the layout, and the sheet is cut to the used height at the end. The atlas
 * serves twice, once enlarged with its codes and once as the source of the map's tiles.
 */
#include "tools/assetgen/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/Font.h"
#include "world/file/TileCodes.h"

namespace {

const Color kPaper = Rgb(40, 42, 48), kInk = Rgb(235, 235, 235);

// Alpha shows as a checkerboard behind the picture.
void PasteOnChecks(Image& sheet, const Image& pic, int x0, int y0) {
  for (int y = 0; y < pic.H; ++y)
    for (int x = 0; x < pic.W; ++x) {
      // Squares of 8 pixels, counted from the picture's own corner.
      bool dark = ((x / 8) + (y / 8)) % 2;
      Color base = dark ? Rgb(150, 150, 150) : Rgb(200, 200, 200);
      const Color& c = pic.At(x, y);
      Color out = Mix(base, Color{c.r, c.g, c.b, 1}, c.a);
      out.a = 1;
      // Pixels past the right or bottom edge are dropped; x0 and y0 must not be negative.
      if (x0 + x < sheet.W && y0 + y < sheet.H) sheet.At(x0 + x, y0 + y) = out;
    }
}

Image Enlarged(const Image& pic, int factor) {
  Image out(pic.W * factor, pic.H * factor);
  for (int y = 0; y < out.H; ++y)
    for (int x = 0; x < out.W; ++x) out.At(x, y) = pic.At(x / factor, y / factor);
  return out;
}

// Shows the premultiplied compass pictures as the game blends them.
Image Unpremultiplied(const TextureFile& t) {
  Image img = t.Picture;
  // Dividing by alpha restores the plain colour, which PasteOnChecks then weights by alpha itself:
  // a stored 0.3 at alpha 0.5 becomes 0.6. Pixels with alpha 0 are skipped because they cannot be
  // divided.
  bool premultiplied = t.Name == "compass1.tga" || t.Name == "compass2.tga";
  if (premultiplied)
    for (Color& c : img.Px)
      if (c.a > 0) c = Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a};
  return img;
}

// Sets the pictures in rows like words in a line, each with its name below, and returns the y
// under the last row.
int DrawTextures(Image& sheet, const TextFace& label, const std::vector<TextureFile>& textures, int y0) {
  int x = 16, y = y0, rowH = 0;
  for (const TextureFile& t : textures) {
    Image pic = Unpremultiplied(t);
    if (pic.W <= 64) pic = Enlarged(pic, 2);
    // Start a new row when the picture would pass the right margin; the 28 pixels leave room for
    // the names.
    if (x + pic.W > sheet.W - 16) {
      x = 16;
      y += rowH + 28;
      rowH = 0;
    }
    PasteOnChecks(sheet, pic, x, y);
    label.Draw(sheet, t.Name, float(x), float(y + pic.H + 16), kInk);
    // Step by the wider of picture and name, so that a long name does not run into the next one.
    x += std::max(pic.W, label.Width(t.Name)) + 20;
    rowH = std::max(rowH, pic.H);
  }
  return y + rowH + 40;
}

int DrawAtlas(Image& sheet, const TextFace& label, const Image& atlas, int y0) {
  const int factor = 2, cell = kAtlasCell * factor;
  PasteOnChecks(sheet, Enlarged(atlas, factor), 16, y0);
  for (int code = 0; code < TileCodeCount; ++code) {
    int cx = 16 + AtlasSlot(code).Column * cell, cy = y0 + AtlasSlot(code).Row * cell;
    std::string text = std::to_string(code);
    int w = label.Width(text);
    // A dark strip behind the number keeps it readable on bright tiles.
    for (int y = cy; y < cy + 14; ++y)
      for (int x = cx; x < cx + w + 4; ++x) Blend(sheet, x, y, Color{0, 0, 0, 0.6f}, 1);
    label.Draw(sheet, text, float(cx + 2), float(cy + 11), Rgb(255, 255, 120));
  }
  return y0 + atlas.H * factor + 24;
}

// The map as the map view shows it: x to the right, z upwards.
int DrawMap(Image& sheet, const TextFace& label, const Image& atlas, const WorldMap& map, int y0) {
  const int px = 8;
  // The atlas is shrunk once to 8 pixels a tile, and the tiles are then copied from it.
  Image small = Resize(atlas, AtlasColumns * px, AtlasRows * px);
  for (int z = 1; z <= WorldMap::Lines; ++z)
    for (int x = 0; x < WorldMap::Width; ++x) {
      // Lines are counted from 1 and the sheet's y grows downwards, so z = Lines lands at y0 and z
      // = 1 in the bottom row.
      int code = map.Get(x, z), sx = 16 + x * px, sy = y0 + (WorldMap::Lines - z) * px;
      for (int y = 0; y < px; ++y)
        for (int i = 0; i < px; ++i) {
          Color c = small.At(AtlasSlot(code).Column * px + i, AtlasSlot(code).Row * px + y);
          c.a = 1;
          sheet.At(sx + i, sy + y) = c;
        }
    }
  auto mark = [&](int x, int z, int code, const std::string& what) {
    const std::string text = what + " (" + std::to_string(x) + ", " + std::to_string(z) + ")";
    int sx = 16 + x * px + px / 2, sy = y0 + (WorldMap::Lines - z) * px + px / 2;
    // The absolute distance to a circle of radius 10, less 1.5, gives a ring 3 pixels wide. It
    // reaches 11.5 pixels out and so fits the box of 14.
    FillShape(sheet, sx - 14, sy - 14, sx + 14, sy + 14,
              [=](float fx, float fy) { return std::fabs(SdCircle(fx, fy, sx, sy, 10)) - 1.5f; },
              Rgb(255, 40, 40));
    Image marker = Resize(atlas, AtlasColumns * 24, AtlasRows * 24);
    for (int y = 0; y < 24; ++y)
      for (int i = 0; i < 24; ++i) Blend(sheet, sx - 12 + i, sy - 12 + y, marker.At(AtlasSlot(code).Column * 24 + i, AtlasSlot(code).Row * 24 + y), 1);
    label.Draw(sheet, text, float(sx + 14), float(sy + 4), Rgb(255, 255, 255));
  };
  mark(HeroStartX, HeroStartZ, codes::HeroUp, "hero start");
  mark(StillMonsterX, StillMonsterZ, codes::MonsterMark, "still monster");
  return y0 + WorldMap::Lines * px + 24;
}

}  // namespace

Image MakeContactSheet(const std::vector<TextureFile>& textures, const Image& atlas,
                       const Image& fontGrid, const Image& glyphStrip, const WorldMap& map) {
  const int width = 16 + WorldMap::Width * 8 + 16;
  // The height is only working space and must hold all sections; the unused part is cut off below.
  Image sheet(width, 3200, kPaper);
  TextFace title("DejaVu Sans:bold", 18), label("DejaVu Sans", 12);
  int y = 30;
  title.Draw(sheet, "Textures", 16, float(y), kInk);
  y = DrawTextures(sheet, label, textures, y + 14);
  title.Draw(sheet, "World atlas world.tga (tile codes 0-111)", 16, float(y), kInk);
  y = DrawAtlas(sheet, label, atlas, y + 14);
  title.Draw(sheet, "font.tga and Images/24P_Copperplate_Blue.bmp", 16, float(y), kInk);
  // Copied with alpha 1 instead of being pasted on checks, so the letters show on their black
  // ground.
  for (int yy = 0; yy < fontGrid.H; ++yy)
    for (int x = 0; x < fontGrid.W; ++x) {
      const Color& c = fontGrid.At(x, yy);
      sheet.At(16 + x, y + 14 + yy) = Color{c.r, c.g, c.b, 1};
    }
  PasteOnChecks(sheet, glyphStrip, 16, y + 14 + fontGrid.H + 12);
  y += 14 + fontGrid.H + 12 + glyphStrip.H + 40;
  title.Draw(sheet, "map.txt from above (north up)", 16, float(y), kInk);
  y = DrawMap(sheet, label, atlas, map, y + 14);
  Image out(sheet.W, std::min(sheet.H, y));
  for (int yy = 0; yy < out.H; ++yy)
    for (int x = 0; x < out.W; ++x) out.At(x, yy) = sheet.At(x, yy);
  return out;
}
