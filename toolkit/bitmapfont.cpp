// The bitmap font: a bold system face about 24 pixels high, matched with
// fontconfig, rendered with FreeType to 1-bit glyphs and compiled as glBitmap
// lists for the codes 32 to 127.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "shell/Logger.h"
#include "toolkit/kebsdlgl.h"
#include "toolkit/pixels.h"

namespace {

const int FirstCode = 32;
const int GlyphCount = 96;
// A code outside the font would call a list beyond its block.
bool HasGlyph(int code) { return code >= FirstCode && code < FirstCode + GlyphCount; }
const int PixelHeight = 24;
const int LineAdvance = 28;  // the glyphs' height and a little space between lines
const int Descent = PixelHeight / 4;  // below the baseline: g, p, y

// One glyph as glBitmap wants it: rows bottom to top, one bit a pixel, most
// significant bit first, rows packed to whole bytes.
struct TGlyphBitmap {
  int Width = 0, Rows = 0;
  std::vector<GLubyte> Bits;
};

bool PixelIsSet(const FT_Bitmap& bitmap, int x, int y) {
  const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x / 8] >> (7 - x % 8)) & 1;
  return row[x] >= 128;  // grey coverage, thresholded
}

TGlyphBitmap ToGlBitmap(const FT_Bitmap& bitmap) {
  TGlyphBitmap glyph;
  glyph.Width = static_cast<int>(bitmap.width);
  glyph.Rows = static_cast<int>(bitmap.rows);
  int rowBytes = (glyph.Width + 7) / 8;
  glyph.Bits.assign(static_cast<size_t>(rowBytes) * glyph.Rows + 1, 0);
  for (int y = 0; y < glyph.Rows; ++y) {
    GLubyte* out = &glyph.Bits[static_cast<size_t>(glyph.Rows - 1 - y) * rowBytes];
    for (int x = 0; x < glyph.Width; ++x)
      if (PixelIsSet(bitmap, x, y)) out[x / 8] |= static_cast<GLubyte>(0x80 >> (x % 8));
  }
  return glyph;
}

void CompileGlyph(FT_Face face, int code) {
  CountedNewList(BitmapFont.ListBase + code - FirstCode, GL_COMPILE);
  if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
    FT_GlyphSlot slot = face->glyph;
    TGlyphBitmap glyph = ToGlBitmap(slot->bitmap);
    glBitmap(glyph.Width, glyph.Rows, static_cast<GLfloat>(-slot->bitmap_left),
             static_cast<GLfloat>(glyph.Rows - slot->bitmap_top), slot->advance.x / 64.0f, 0, glyph.Bits.data());
  }
  CountedEndList();
}

void CompileGlyphs(FT_Face face) {
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  for (int code = FirstCode; HasGlyph(code); ++code) CompileGlyph(face, code);
  glPopClientAttrib();
}

}  // namespace

std::string BitmapFontFamily(const std::string& face) {
  // A bracketed suffix names the character set, not the face.
  size_t bracket = face.find(" (");
  if (bracket != std::string::npos && face.back() == ')') return face.substr(0, bracket);
  return face;
}

std::string FindBitmapFontFile(const std::string& face, int* index) {
  std::string path;
  if (index) *index = 0;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(BitmapFontFamily(face).c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, PixelHeight);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    path = reinterpret_cast<const char*>(file);
    if (index) FcPatternGetInteger(match, FC_INDEX, 0, index);
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

bool BuildBitmapFont(const std::string& face, int /*charset: every face here covers the font's codes*/) {
  if (BitmapFont.ListBase) glDeleteLists(BitmapFont.ListBase, GlyphCount);
  BitmapFont.ListBase = glGenLists(GlyphCount);
  int index = 0;
  std::string file = FindBitmapFontFile(face, &index);
  FT_Library library = nullptr;
  FT_Face ftFace = nullptr;
  if (file.empty() || FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.c_str(), index, &ftFace) != 0) {
    Log.LogError(FormatMsg("No bitmap font face for %s.", face), "BuildBitmapFont");
  } else {
    FT_Set_Pixel_Sizes(ftFace, 0, PixelHeight);
    CompileGlyphs(ftFace);
  }
  if (ftFace) FT_Done_Face(ftFace);
  if (library) FT_Done_FreeType(library);
  return true;
}

// The first line's baseline: where the point ahead of the eye lands with the
// current projection.
static TWindowPixel TextStart() { return WindowPixelOf(-0.35f, 0.2f, -1.0f); }

void PrintBitmapText(const std::string& text, int line) {
  if (text.empty() || BitmapFont.ListBase == 0) return;
  // Where the start lies outside the view, the raster position stays invalid
  // and nothing is drawn.
  const TWindowPixel start = TextStart();
  BeginWindowPixels();
  CountedDisable(GL_BLEND);
  if (start.Valid) RasterAtPixel(start);
  if (line != 0) glBitmap(0, 0, 0, 0, 0, static_cast<GLfloat>(-line * LineAdvance), nullptr);
  CallBitmapGlyphs(text);
  EndWindowPixels();
}

void CallBitmapGlyphs(const std::string& text) {
  if (BitmapFont.ListBase == 0) return;
  std::vector<GLubyte> codes;
  for (char c : text) {
    unsigned char code = static_cast<unsigned char>(c);
    if (HasGlyph(code)) codes.push_back(code);
  }
  glListBase(BitmapFont.ListBase - FirstCode);
  CountedCallLists(BitmapFont.ListBase - FirstCode, static_cast<GLsizei>(codes.size()), codes.data());
}

float BitmapTextBottom(int lines) {
  return TextStart().Y - static_cast<float>((lines - 1) * LineAdvance + Descent);
}
