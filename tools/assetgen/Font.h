// Text drawn with FreeType from a system face found through fontconfig:
// the game's glyph grid "font.tga", its SDL glyph strip, and the letters
// on the compass faces.
#pragma once
#include <functional>
#include <string>

#include "tools/assetgen/Image.h"

// One loaded face; fontconfig picks the file for a pattern such as
// "DejaVu Sans:bold". Ok() is false when nothing matched.
class TextFace {
 public:
  TextFace(const std::string& pattern, int pixelSize);
  ~TextFace();
  TextFace(const TextFace&) = delete;
  TextFace& operator=(const TextFace&) = delete;
  bool Ok() const { return Face != nullptr; }
  const std::string& File() const { return Path; }
  int Ascent() const;
  int Descent() const;  // positive, below the baseline
  int Advance(char c) const;
  int Width(const std::string& text) const;
  // Draws text with its baseline at y; the colour's alpha is scaled by the
  // glyph coverage.
  void Draw(Image& img, const std::string& text, float x, float y, const Color& c) const;
  // Draws with a per-pixel colour: paint gets the pixel and the glyph's
  // top and bottom so a gradient can run across the letters.
  void DrawShaded(Image& img, const std::string& text, float x, float y,
                  const std::function<Color(float along)>& paint) const;

 private:
  void* Library = nullptr;
  void* Face = nullptr;
  std::string Path;
};

// 256 x 256 picture, 16 x 16 cells: printable ASCII in cells 0-95 in one
// face and again in cells 128-223 in a second face, white on black.
Image MakeFontGrid(bool* ok);
// A single row of glyphs "!" to "~" separated by magenta runs in the top row,
// background colour in the bottom-left pixel.
Image MakeGlyphStrip(bool* ok);
