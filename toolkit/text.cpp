// The textured font: "font.tga" cut into 16 x 16 glyph cells, drawn as small
// quads at a point of the scene and turned with the view.
#include <cmath>
#include <vector>

#include "shell/KebSdlMain.h"
#include "toolkit/kebsdlgl.h"
#include "toolkit/texupload.h"

namespace {

const GLfloat CellSize = 0.0625f;  // 1/16 of the picture, and a glyph's advance
const GLfloat Pi = 3.141592654f;

// Compiles the list for cell k, counted from the picture's top left, 16 to a row. Cell 33 is
// column 1, row 2: s runs from 0.0625 to 0.125 and t from 0.8125 to 0.875, as t = 1 is the top
// row. The cell's lower edge lies at the larger y, so the glyph is upside down until
// PrintTextureText turns it.
void CompileGlyphCell(int k) {
  GLfloat cx = (k % 16) / 16.0f;
  GLfloat cy = (k / 16) / 16.0f;
  CountedNewList(TextureFont.ListBase + k, GL_COMPILE);
  glBegin(GL_QUADS);
  glTexCoord2f(cx, 1 - cy - CellSize);
  glVertex3f(0, CellSize, 0);
  glTexCoord2f(cx + CellSize, 1 - cy - CellSize);
  glVertex3f(CellSize, CellSize, 0);
  glTexCoord2f(cx + CellSize, 1 - cy);
  glVertex3f(CellSize, 0, 0);
  glTexCoord2f(cx, 1 - cy);
  glVertex3f(0, 0, 0);
  glEnd();
  // The move is part of the list, so each glyph called leaves the matrix at the place of the next
  // one.
  glTranslatef(CellSize, 0, 0);
  CountedEndList();
}

// A second build replaces the first font rather than leaking it.
void ReleaseTextureFont() {
  if (TextureFont.ListBase) glDeleteLists(TextureFont.ListBase, 256);
  if (TextureFont.Texture) glDeleteTextures(1, &TextureFont.Texture);
  if (TextureFont.Image) SDL_FreeSurface(TextureFont.Image);
  TextureFont.ListBase = 0;
  TextureFont.Texture = 0;
  TextureFont.Image = nullptr;
}

}  // namespace

bool BuildTextureFont(const std::string& fileName) {
  if (!FileExists(fileName)) return false;
  // A picture that cannot be read counts as missing: nothing is built.
  SDL_Surface* image = ToTextureDepth(LoadTGA(fileName));
  if (!image) return false;
  // The old font goes only once the new picture has been decoded, so a failed load leaves it
  // usable.
  ReleaseTextureFont();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  TextureFont.Image = image;
  glGenTextures(1, &TextureFont.Texture);
  CountedBindTexture(GL_TEXTURE_2D, TextureFont.Texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  UploadSurface(image, TextureFormat(image), false);
  TextureFont.ListBase = glGenLists(256);
  for (int k = 0; k < 256; ++k) CompileGlyphCell(k);
  const GLfloat red[4] = {1, 0, 0, 1};
  // Every build sets the colour back to red, the one PrintTextureText draws with.
  for (int i = 0; i < 4; ++i) TextureFont.Diffuse[i] = red[i];
  glPopAttrib();
  return true;
}

// In set 0 'A' (65) is cell 33, in set 1 it is cell 161. Results stay within 0 to 223, which fits
// the GLubyte that PrintTextureText stores them in.
int TextureFontCell(unsigned set, unsigned char code) {
  if (set > 1) set = 1;
  if (code < 32 || (set == 1 && code > 127)) return -1;
  return code - 32 + 128 * static_cast<int>(set);
}

void PrintTextureText(unsigned set, const std::string& text, GLfloat x, GLfloat y, GLfloat z) {
  if (TextureFont.ListBase == 0 || text.empty()) return;
  // Codes the set does not serve are left out rather than calling lists
  // outside the font's block.
  std::vector<GLubyte> cells;
  for (char c : text) {
    int cell = TextureFontCell(set, static_cast<unsigned char>(c));
    if (cell >= 0) cells.push_back(static_cast<GLubyte>(cell));
  }
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  CountedDisable(GL_TEXTURE_GEN_S);
  CountedDisable(GL_TEXTURE_GEN_T);
  CountedDisable(GL_LIGHTING);
  CountedDisable(GL_BLEND);
  CountedEnable(GL_TEXTURE_2D);
  CountedBindTexture(GL_TEXTURE_2D, TextureFont.Texture);
  glColor4fv(TextureFont.Diffuse);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(x, y, z);
  // GL applies these turns to the glyph from the last to the first. Together they stand the text
  // upright along the scene's z axis, and the yaw turns its direction within the x-y plane.
  glRotatef(90, 0, 1, 0);
  RotateByViewYaw(1, 0, 0);
  glRotatef(-90, 0, 0, 1);
  glRotatef(180, 0, 1, 0);
  glListBase(TextureFont.ListBase);
  CountedCallLists(TextureFont.ListBase, static_cast<GLsizei>(cells.size()), cells.data());
  // The matrix is popped while modelview is still the current mode; glPopAttrib may bring back
  // another one.
  glPopMatrix();
  glPopAttrib();
}

// Takes the heading from the third matrix column, the eye-space direction of the current local z
// axis. After PrintTextureText's first quarter turn that axis is the scene's x axis, so the call
// must stay behind that turn.
void RotateByViewYaw(GLfloat x, GLfloat y, GLfloat z) {
  GLfloat view[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, view);
  GLfloat heading = static_cast<GLfloat>(Atan2(view[8], view[10]) * 180 / Pi);
  GLfloat rotation[16];
  MakeRotationMatrix(heading, x, y, z, rotation);
  glMultMatrixf(rotation);
}

void MakeRotationMatrix(GLfloat angle, GLfloat x, GLfloat y, GLfloat z, GLfloat m[16]) {
  GLfloat c = std::cos(angle * Pi / 180);
  GLfloat s = std::sin(angle * Pi / 180);
  GLfloat length = std::sqrt(x * x + y * y + z * z);
  // The formula needs an axis of length 1; the test keeps a zero axis from being divided by zero.
  if (length > 0) {
    x /= length;
    y /= length;
    z /= length;
  }
  const GLfloat rows[3][3] = {
      {x * x * (1 - c) + c, x * y * (1 - c) - z * s, x * z * (1 - c) + y * s},
      {x * y * (1 - c) + z * s, y * y * (1 - c) + c, y * z * (1 - c) - x * s},
      {x * z * (1 - c) - y * s, y * z * (1 - c) + x * s, z * z * (1 - c) + c},
  };
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  // GL stores matrices by column, so row 2, column 1 lands in m[6]. A turn of 90 degrees about x
  // puts 1 there and -1 in m[9].
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) m[4 * column + row] = rows[row][column];
}
