/*
 * Finds system fonts, loads them and draws text into images. A TextFace asks fontconfig for a
 * file, opens it with FreeType and then measures and draws single characters with it. MakeFontGrid
 * and MakeGlyphStrip build their pictures on that class and report through ok whether the faces
 * could be loaded. Measuring and drawing need a loaded face, so Ok() has to be checked first.
 */
#include "tools/assetgen/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::string FindFontFile(const std::string& pattern) {
  std::string path;
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (config && pat) {
    // FcFontMatch expects both substitutions to have been made on the pattern. It returns the
    // closest font, so a missing family usually gives another face and not an empty path.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pat, &result);
    FcChar8* file = nullptr;
    // The string belongs to the match, so it is copied before the match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
  }
  if (pat) FcPatternDestroy(pat);
  if (config) FcConfigDestroy(config);
  return path;
}

FT_Face AsFace(void* f) { return static_cast<FT_Face>(f); }

}  // namespace

TextFace::TextFace(const std::string& pattern, int pixelSize) {
  Path = FindFontFile(pattern);
  FT_Library lib;
  if (Path.empty() || FT_Init_FreeType(&lib) != 0) return;
  // Stored before the face is opened, so the destructor frees the library even if the next step
  // fails.
  Library = lib;
  FT_Face face;
  if (FT_New_Face(lib, Path.c_str(), 0, &face) != 0) return;
  FT_Set_Pixel_Sizes(face, 0, pixelSize);
  Face = face;
}

TextFace::~TextFace() {
  // The face goes first, because closing the library would destroy it too.
  if (Face) FT_Done_Face(AsFace(Face));
  if (Library) FT_Done_FreeType(static_cast<FT_Library>(Library));
}

// FreeType gives these metrics in 64ths of a pixel, and descender is negative below the baseline.
// Shifting before negating rounds the depth up: -224 becomes -4 and then 4.
int TextFace::Ascent() const { return int(AsFace(Face)->size->metrics.ascender >> 6); }
int TextFace::Descent() const { return int(-(AsFace(Face)->size->metrics.descender >> 6)); }

int TextFace::Advance(char c) const {
  FT_Face f = AsFace(Face);
  if (FT_Load_Char(f, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) != 0) return 0;
  // Adding 32 rounds to the nearest pixel: 100 units become 132 >> 6 = 2.
  return int((f->glyph->advance.x + 32) >> 6);
}

int TextFace::Width(const std::string& text) const {
  int w = 0;
  for (char c : text) w += Advance(c);
  return w;
}

void TextFace::DrawShaded(Image& img, const std::string& text, float x, float y,
                          const std::function<Color(float)>& paint) const {
  FT_Face f = AsFace(Face);
  int pen = int(std::lround(x)), base = int(std::lround(y));
  for (char ch : text) {
    // A character that fails to load is skipped without moving the pen, which agrees with Advance
    // returning 0.
    if (FT_Load_Char(f, static_cast<unsigned char>(ch), FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bm = f->glyph->bitmap;
    int left = pen + f->glyph->bitmap_left, top = base - f->glyph->bitmap_top;
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned c = 0; c < bm.width; ++c) {
        float k = bm.buffer[r * bm.pitch + c] / 255.0f;
        // Position between the ascent line (0) and the descent line (1). With the baseline at 20,
        // ascent 15 and descent 5, row 10 gives (10 - 5) / 20 = 0.25.
        float along = float(top + int(r) - (base - Ascent())) / float(Ascent() + Descent());
        Blend(img, left + int(c), top + int(r), paint(std::clamp(along, 0.0f, 1.0f)), k);
      }
    pen += int((f->glyph->advance.x + 32) >> 6);
  }
}

void TextFace::Draw(Image& img, const std::string& text, float x, float y, const Color& c) const {
  DrawShaded(img, text, x, y, [&](float) { return c; });
}

namespace {

// Fills the 96 cells starting at firstCell with characters 32 to 127.
void FillCells(Image& img, const TextFace& face, int firstCell) {
  const int cell = img.W / 16;
  // The smaller of two baselines: the lowest that keeps descenders in the cell, and the one that
  // centres the text. In a cell of 16 with ascent 14 and descent 4 these are 12 and 14, so 12 is
  // used.
  int base = std::min(cell - 1 - face.Descent() + 1, (cell + face.Ascent() - face.Descent()) / 2 + 1);
  for (int i = 0; i < 96; ++i) {
    int k = firstCell + i;
    std::string ch(1, char(32 + i));
    int cx = (k % 16) * cell, cy = (k / 16) * cell;
    // Each character is drawn in a picture of its own, so an overhang cannot reach the next cell.
    Image glyph(cell, cell, Color{0, 0, 0, 0});
    face.Draw(glyph, ch, (cell - face.Advance(ch[0])) / 2.0f, float(base), Color{1, 1, 1, 1});
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        float a = glyph.At(x, y).a;
        // Coverage goes into all four channels, which makes it white premultiplied by alpha.
        img.At(cx + x, cy + y) = Color{a, a, a, a};
      }
  }
}

Color CopperplateBlue(float along) {
  return Mix(Rgb(170, 205, 255), Rgb(20, 60, 190), along);
}

}  // namespace

Image MakeFontGrid(bool* ok) {
  Image img(256, 256, Color{0, 0, 0, 0});
  TextFace sans("DejaVu Sans:bold", 15), serif("Liberation Serif:bold", 16);
  *ok = sans.Ok() && serif.Ok();
  if (!*ok) return img;
  FillCells(img, sans, 0);
  FillCells(img, serif, 128);
  return img;
}

Image MakeGlyphStrip(bool* ok) {
  TextFace face("Liberation Serif:bold", 22);
  *ok = face.Ok();
  if (!*ok) return Image(8, 8, Color{0, 0, 0, 1});
  const int gap = 2, height = 1 + face.Ascent() + face.Descent() + 2;
  int width = gap;
  // This sum must match the steps of x below, including the minimum width of 4. Then the last gap
  // ends exactly at width, and separator is not overrun.
  for (char c = '!'; c <= '~'; ++c) width += std::max(face.Advance(c), 4) + gap;
  Image img(width, height, Color{0, 0, 0, 1});
  std::vector<bool> separator(width, false);
  int x = 0;
  for (char c = '!'; c <= '~'; ++c) {
    for (int i = 0; i < gap; ++i) separator[x + i] = true;
    x += gap;
    // The baseline leaves row 0 above the ascent line for the markers.
    face.DrawShaded(img, std::string(1, c), float(x), float(1 + face.Ascent()), CopperplateBlue);
    x += std::max(face.Advance(c), 4);
  }
  for (int i = 0; i < gap; ++i) separator[x + i] = true;
  // The top row belongs to the markers alone.
  for (int i = 0; i < img.W; ++i) img.At(i, 0) = separator[i] ? Color{1, 0, 1, 1} : Color{0, 0, 0, 1};
  return img;
}
