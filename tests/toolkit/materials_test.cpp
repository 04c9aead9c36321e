// The material library on a real GL context.
#include <vector>

#include "tests/support/fixtures.h"
#include "tests/toolkit/gltest.h"
#include "toolkit/kebsdlgl.h"

namespace {

// Runs a material library against a live GL context. Heap-built records go to AddMaterial, which
// answers a slot number; LoadGLTexture turns that slot's image file into textures, and SetMaterial
// selects a material by its name. Results are read back from GL state or texture memory and
// compared with the source picture, while the captured log is compared with the expected error
// lines. Several read-back helpers bind the texture they query, so checks on the current binding
// have to come before them.
TMaterialRec* Material(const std::string& name, const std::string& file = "", float red = 1) {
  TMaterialRec* m = new TMaterialRec;
  m->Name = name;
  m->FileName = file;
  // Every component starts at 1, so the red set below is what tells one material from another in
  // the current colour.
  for (int i = 0; i < 4; ++i) m->Diffuse[i] = m->Specular[i] = 1;
  m->Diffuse[0] = red;
  return m;
}

std::vector<float> CurrentColour() {
  // GL writes four floats for this query, so the vector needs its full size before the call.
  std::vector<float> c(4);
  glGetFloatv(GL_CURRENT_COLOR, c.data());
  return c;
}

GLint BoundTexture() {
  GLint t = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &t);
  return t;
}

GLint TexParameter(GLuint texture, GLenum name) {
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
  return value;
}

// A level that was never defined answers width 0 without a GL error, so this also tells whether a
// mipmap level exists.
GLint LevelWidth(GLuint texture, int level) {
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint width = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
  return width;
}

// The texture's level 0 as tightly packed bytes.
std::vector<uint8_t> TextureBytes(GLuint texture, GLenum format, int w, int h) {
  // Any format other than GL_RGBA is counted as three bytes a pixel: a 3 x 3 GL_RGB picture needs
  // 27.
  std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * (format == GL_RGBA ? 4 : 3));
  glBindTexture(GL_TEXTURE_2D, texture);
  // With GL's default alignment of 4, each 9-byte row of a 3-pixel RGB picture would start on a
  // multiple of 12 and the read would run past the 27 bytes reserved.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, bytes.data());
  return bytes;
}

// What GL should hold for a picture: bottom row first.
std::vector<uint8_t> UploadOrder(const TPicture& picture, bool alpha) {
  std::vector<uint8_t> bytes;
  for (auto row = picture.rbegin(); row != picture.rend(); ++row)
    for (const TPixel& p : *row) {
      bytes.insert(bytes.end(), {p.r, p.g, p.b});
      if (alpha) bytes.push_back(p.a);
    }
  return bytes;
}

// Members are built before SetUp opens the window and destroyed in reverse order, so the library
// goes while the log capture and the folder still exist.
class Materials : public ::testing::Test {
protected:
  void SetUp() override { OPEN_GL_WINDOW(); }
  TempDir Dir;
  LogCapture Log;
  TKEBMaterial Library;
};

TEST_F(Materials, FiftySlotsThenRefusal) {
  // Slots are handed out in order from 0, and each material carries its own red, i / 50, as a tag
  // for the selections below.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(Library.AddMaterial(Material("m" + std::to_string(i), "", i / 50.0f)), i);
  TMaterialRec* extra = Material("extra");
  EXPECT_EQ(Library.AddMaterial(extra), -1);
  delete extra;  // still the caller's
  EXPECT_EQ(Library.AddMaterial(nullptr), -1);
  EXPECT_EQ(Library.Count, 50);
  EXPECT_EQ(Log.Errors(), (std::vector<std::string>{Err("No material storage space for extra.", "AddMaterial"),
                                                   Err("nil material pointer.", "AddMaterial")}));
  // Selecting the last slot and then an early one shows that the records were kept apart: red is
  // 0.98 for m49 and 0.02 for m1.
  Library.SetMaterial("m49");
  EXPECT_FLOAT_EQ(CurrentColour()[0], 49 / 50.0f);
  Library.SetMaterial("m1");
  EXPECT_FLOAT_EQ(CurrentColour()[0], 1 / 50.0f);
  // Still the two refusals from above, so a successful selection logs nothing.
  EXPECT_EQ(Log.Errors().size(), 2u);
}

TEST_F(Materials, AnEmptyNameBecomesTheFilePart) {
  // The name is what follows the last slash, backslash or colon, and the whole file name if there
  // is none. It is cut at 255 characters, as the 300-character case shows.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"textures/ground/grass.tga", "grass.tga"},
      {"textures\\rock.tga", "rock.tga"},
      {"c:water.tga", "water.tga"},
      {"plain.tga", "plain.tga"},
      {std::string(300, 'n'), std::string(255, 'n')},
  };
  for (const auto& [file, name] : cases) {
    int32_t slot = Library.AddMaterial(Material("", file));
    // A refused material answers -1, which must not be used as an index into Slots.
    ASSERT_GE(slot, 0);
    EXPECT_EQ(Library.Slots[slot]->Name, name);
  }
}

TEST_F(Materials, LastOfTwoNamesWinsAndCaseMatters) {
  TMaterialRec* first = Material("stone", "", 0.25f);
  TMaterialRec* second = Material("stone", "", 0.75f);
  // The texture numbers are set by hand, not loaded; they only need to differ so that the binding
  // shows which record was selected.
  first->Texture = 11;
  second->Texture = 12;
  second->Shininess = 40;
  Library.AddMaterial(first);
  Library.AddMaterial(second);
  Library.SetMaterial("stone");
  EXPECT_EQ(BoundTexture(), 12);
  EXPECT_FLOAT_EQ(CurrentColour()[0], 0.75f);
  GLfloat shininess = 0, diffuse[4];
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
  // Shininess is read from the front face and diffuse from the back, so the material has to reach
  // both.
  glGetMaterialfv(GL_BACK, GL_DIFFUSE, diffuse);
  EXPECT_FLOAT_EQ(shininess, 40);
  EXPECT_FLOAT_EQ(diffuse[0], 0.75f);

  // Different case, a trailing space and an unknown name each miss. A miss logs a line and leaves
  // the binding, colour and material of the last hit in place.
  Library.SetMaterial("Stone");
  Library.SetMaterial("stone ");
  Library.SetMaterial("nowhere");
  EXPECT_EQ(BoundTexture(), 12);
  EXPECT_FLOAT_EQ(CurrentColour()[0], 0.75f);
  glGetMaterialfv(GL_BACK, GL_DIFFUSE, diffuse);
  EXPECT_FLOAT_EQ(diffuse[0], 0.75f);
  EXPECT_EQ(Log.Errors(), (std::vector<std::string>{Err("No material with name Stone.", "SetMaterial"),
                                                   Err("No material with name stone .", "SetMaterial"),
                                                   Err("No material with name nowhere.", "SetMaterial")}));
}

TEST_F(Materials, A24BitImageGivesATextureWithoutMask) {
  TPicture picture = TestPicture(3, 3);  // rows of 9 bytes, padded to 12 in the surface
  WriteFile(Dir.File("rgb.tga"), TgaBytes(picture, 24));
  int32_t slot = Library.AddMaterial(Material("rgb", Dir.File("rgb.tga")));
  GLuint texture = Library.LoadGLTexture(slot, 0);
  const TMaterialRec& m = *Library.Slots[slot];
  ASSERT_NE(texture, 0u);
  EXPECT_EQ(m.Texture, texture);
  // This has to precede the read-back helpers, which bind the texture themselves and would make
  // the check pass regardless.
  EXPECT_EQ(BoundTexture(), static_cast<GLint>(texture));
  EXPECT_EQ(m.Mask, nullptr);
  EXPECT_EQ(m.MaskTexture, 0u);
  EXPECT_EQ(TextureBytes(texture, GL_RGB, 3, 3), UploadOrder(picture, false));
  EXPECT_EQ(TexParameter(texture, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
  EXPECT_EQ(TexParameter(texture, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
  EXPECT_TRUE(Log.Errors().empty());
}

TEST_F(Materials, A32BitImageGetsAGreyMaskOfItsAlpha) {
  TPicture opaque = TestPicture(4, 2);
  TPicture holed = TestPicture(3, 2, true);
  // A half-way alpha makes sure the mask carries the value itself: a mask of only 0 and 255 would
  // fail here.
  holed[0][2].a = 128;
  WriteFile(Dir.File("opaque.tga"), TgaBytes(opaque, 32));
  WriteFile(Dir.File("holed.tga"), TgaBytes(holed, 32));
  for (const auto& [file, picture] : {std::make_pair("opaque.tga", opaque), std::make_pair("holed.tga", holed)}) {
    SCOPED_TRACE(file);
    int w = static_cast<int>(picture[0].size()), h = static_cast<int>(picture.size());
    int32_t slot = Library.AddMaterial(Material("", Dir.File(file)));
    GLuint texture = Library.LoadGLTexture(slot, 0);
    const TMaterialRec& m = *Library.Slots[slot];
    ASSERT_NE(texture, 0u);
    ASSERT_NE(m.MaskTexture, 0u);
    // Both pictures live on in GL only: the surfaces go once uploaded.
    EXPECT_EQ(m.Image, nullptr);
    EXPECT_EQ(m.Mask, nullptr);
    // The mask is uploaded after the main texture and stays bound, unlike the 24-bit case, where
    // the main texture does.
    EXPECT_EQ(BoundTexture(), static_cast<GLint>(m.MaskTexture));
    EXPECT_EQ(TextureBytes(texture, GL_RGBA, w, h), UploadOrder(picture, true));
    std::vector<uint8_t> grey;
    for (auto row = picture.rbegin(); row != picture.rend(); ++row)
      for (const TPixel& p : *row) grey.insert(grey.end(), {p.a, p.a, p.a});
    // The mask repeats each alpha in all three channels, so the pixel with alpha 128 reads back as
    // 128, 128, 128.
    EXPECT_EQ(TextureBytes(m.MaskTexture, GL_RGB, w, h), grey);
  }
  EXPECT_TRUE(Log.Errors().empty());
}

TEST_F(Materials, MipmapsOnRequestForTheMainTextureOnly) {
  WriteFile(Dir.File("mip.tga"), TgaBytes(TestPicture(4, 2), 32));
  int32_t slot = Library.AddMaterial(Material("mip", Dir.File("mip.tga")));
  // The second argument asks for mipmaps; the other tests pass 0 and get GL_NEAREST for both
  // filters.
  GLuint texture = Library.LoadGLTexture(slot, 1);
  const TMaterialRec& m = *Library.Slots[slot];
  ASSERT_NE(texture, 0u);
  EXPECT_EQ(TexParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
  EXPECT_EQ(TexParameter(texture, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
  // Each level halves the sides, never below 1: 4 x 2, 2 x 1, 1 x 1.
  EXPECT_EQ((std::vector<GLint>{LevelWidth(texture, 0), LevelWidth(texture, 1), LevelWidth(texture, 2)}),
            (std::vector<GLint>{4, 2, 1}));
  EXPECT_EQ(TexParameter(m.MaskTexture, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
  EXPECT_EQ(TexParameter(m.MaskTexture, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
  EXPECT_EQ(LevelWidth(m.MaskTexture, 0), 4);
  EXPECT_EQ(LevelWidth(m.MaskTexture, 1), 0);
}

TEST_F(Materials, AMissingImageLeavesTextureZeroAndTwoLines) {
  std::string file = Dir.File("absent.tga");
  int32_t slot = Library.AddMaterial(Material("absent", file, 0.5f));
  EXPECT_EQ(Library.LoadGLTexture(slot, 0), 0u);
  EXPECT_EQ(Library.Slots[slot]->Texture, 0u);
  // One failure gives two lines, first from the image reader and then from the texture loader that
  // called it.
  EXPECT_EQ(Log.Errors(), (std::vector<std::string>{
                              Err("Image file: " + file + " does not exists.", "LoadImage"),
                              Err("Load image for file " + file + " failed.", "KEBMaterial.LoadGLTexture")}));
  // Binding another texture first makes the 0 below the work of SetMaterial and not leftover
  // state. The colour is still applied without a texture.
  glBindTexture(GL_TEXTURE_2D, 5);
  Library.SetMaterial("absent");
  EXPECT_EQ(BoundTexture(), 0);
  EXPECT_FLOAT_EQ(CurrentColour()[0], 0.5f);
}

TEST_F(Materials, AnEmptySlotIsRefusedWithALine) {
  // Slot 3 is within range but holds nothing; 50 and -1 lie just outside either end of the range.
  EXPECT_EQ(Library.LoadGLTexture(3, 0), 0u);
  EXPECT_EQ(Library.LoadGLTexture(50, 0), 0u);
  EXPECT_EQ(Library.LoadGLTexture(-1, 0), 0u);
  EXPECT_EQ(Log.Errors().size(), 3u);
}

TEST_F(Materials, APaletteBmpBecomesAnRgbTexture) {
  std::vector<TPixel> palette = {{200, 10, 20, 0}, {5, 250, 6, 0}};
  WriteFile(Dir.File("pal.bmp"), Bmp8Bytes({{0, 1}, {1, 1}}, palette));
  int32_t slot = Library.AddMaterial(Material("pal", Dir.File("pal.bmp")));
  GLuint texture = Library.LoadGLTexture(slot, 0);
  ASSERT_NE(texture, 0u);
  // Bottom row first: indices 1, 1 give the second palette colour twice, then the top row's 0, 1
  // give the first and the second.
  EXPECT_EQ(TextureBytes(texture, GL_RGB, 2, 2), (std::vector<uint8_t>{5, 250, 6, 5, 250, 6, 200, 10, 20, 5, 250, 6}));
  EXPECT_EQ(Library.Slots[slot]->MaskTexture, 0u);
}

}  // namespace
