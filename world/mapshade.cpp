// The map view's shade baked into two copies of the world atlas. A cell
// inside the map's radius shows its tile mixed with white, one beyond it with
// grey: texel x 0.65 + shade x 0.35. Drawn from these copies the map needs no
// second pass of blended squares, and its tiles keep the renderer's plain
// path for a texel times a colour (a texture environment that mixes in a
// constant colour costs more than the second pass on a software renderer).
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "shell/Logger.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

GLuint MapShadeTextures[2] = {0, 0};
const float MapShades[2] = {1.0f, 0.5f};

namespace {

// As eight-bit blending mixed a shade square of this weight over the tile:
// each product rounded on its own.
uint8_t ShadeTexel(uint8_t texel, float shade) {
  const long weight = std::lround(MapShadeWeight * 255);
  const long tint = std::lround(std::fmin(std::fmax(shade, 0.0f), 1.0f) * 255);
  return static_cast<uint8_t>(std::lround(texel * (255 - weight) / 255.0) + std::lround(tint * weight / 255.0));
}

struct TLevel {
  GLint Width = 0, Height = 0;
  std::vector<uint8_t> Rgba;
};

// Every level the bound texture has, read back as RGBA: the atlas's own
// mipmaps, so that each copy's smaller levels are the atlas's, shaded.
std::vector<TLevel> ReadLevels() {
  std::vector<TLevel> levels;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (GLint level = 0; level < 32; ++level) {
    TLevel l;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &l.Width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &l.Height);
    if (l.Width <= 0 || l.Height <= 0) break;
    l.Rgba.resize(static_cast<size_t>(l.Width) * l.Height * 4);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, l.Rgba.data());
    levels.push_back(std::move(l));
    if (levels.back().Width == 1 && levels.back().Height == 1) break;
  }
  return levels;
}

// A new texture with the bound one's filters and wrapping and the given
// levels, the colour of each texel mixed with the shade; 0 when GL gives no
// name.
GLuint ShadedCopy(std::vector<TLevel> levels, float shade, GLint internalFormat) {
  GLint parameters[4][2] = {{GL_TEXTURE_MIN_FILTER, 0}, {GL_TEXTURE_MAG_FILTER, 0}, {GL_TEXTURE_WRAP_S, 0},
                            {GL_TEXTURE_WRAP_T, 0}};
  for (auto& p : parameters) glGetTexParameteriv(GL_TEXTURE_2D, p[0], &p[1]);
  GLuint copy = 0;
  glGenTextures(1, &copy);
  if (copy == 0) return 0;
  CountedBindTexture(GL_TEXTURE_2D, copy);
  for (auto& p : parameters) glTexParameteri(GL_TEXTURE_2D, p[0], p[1]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (size_t level = 0; level < levels.size(); ++level) {
    std::vector<uint8_t>& rgba = levels[level].Rgba;
    for (size_t k = 0; k < rgba.size(); k += 4)
      for (size_t c = 0; c < 3; ++c) rgba[k + c] = ShadeTexel(rgba[k + c], shade);
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), internalFormat, levels[level].Width,
                 levels[level].Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  }
  return copy;
}

}  // namespace

void BakeMapShades(GLuint atlas) {
  for (GLuint& texture : MapShadeTextures) {
    if (texture != 0) glDeleteTextures(1, &texture);
    texture = 0;
  }
  if (atlas == 0) return;
  CountedBindTexture(GL_TEXTURE_2D, atlas);
  GLint internalFormat = GL_RGBA;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
  const std::vector<TLevel> levels = ReadLevels();
  if (levels.empty()) return;
  for (int k = 0; k < 2; ++k) {
    CountedBindTexture(GL_TEXTURE_2D, atlas);
    MapShadeTextures[k] = ShadedCopy(levels, MapShades[k], internalFormat);
  }
  if (MapShadeTextures[0] == 0 || MapShadeTextures[1] == 0)
    Log.LogError("glGenTextures failed: the map view's tiles are drawn without their pictures", "BakeMapShades");
}
