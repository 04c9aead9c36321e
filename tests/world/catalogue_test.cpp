#include <gtest/gtest.h>

#include <vector>

#include "shell/Logger.h"
#include "tests/world/worldfixture.h"
#include "toolkit/DataFiles.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

GLuint BoundAfter(const char* material) {
  Materials->SetMaterial(material);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  return static_cast<GLuint>(bound);
}

}  // namespace

using Catalogue = WorldGL;

// Every material of the data file table, in its order, with its file and
// its mipmaps: 23 of them.
TEST_F(Catalogue, LoadsTheTwentyThreeMaterialsInOrder) {
  std::vector<TDataFile> expected;
  for (const TDataFile& f : DataFiles)
    if (f.Material) expected.push_back(f);
  ASSERT_EQ(expected.size(), 23u);
  ASSERT_EQ(Materials->Count, 23);
  for (int slot = 0; slot < 23; ++slot) {
    const TMaterialRec* m = Materials->Slots[slot];
    SCOPED_TRACE(expected[slot].Material);
    EXPECT_EQ(m->Name, expected[slot].Material);
    EXPECT_EQ(m->FileName, expected[slot].File);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(m->Diffuse[i], 1.0f);
      EXPECT_EQ(m->Specular[i], 1.0f);
      EXPECT_EQ(m->Ambient[i], 0.0f);
      EXPECT_EQ(m->Emission[i], 0.0f);
    }
    EXPECT_EQ(m->Shininess, 0.0f);
    ASSERT_NE(m->Texture, 0u);
    glBindTexture(GL_TEXTURE_2D, m->Texture);
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, expected[slot].Mipmaps != 0 ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST);
  }
}

TEST_F(Catalogue, CompassTwoAndThreeBindDifferentTexturesOfOnePicture) {
  GLuint two = BoundAfter("compass2"), three = BoundAfter("compass3");
  EXPECT_NE(two, 0u);
  EXPECT_NE(three, 0u);
  EXPECT_NE(two, three);
}

// Without the atlas the lists are still built; they bind the default texture.
TEST_F(Catalogue, MissingAtlasIsLoggedAndTheListsAreStillBuilt) {
  TempDir dir;
  WriteFixtureTextures(dir.Path, false);
  LogCapture log;
  WorldFrom world(dir.Path);
  bool logged = false;
  for (const std::string& e : log.Errors())
    logged |= e == "MSG : Load image for file world.tga failed. IN : KEBMaterial.LoadGLTexture";
  EXPECT_TRUE(logged);
  ASSERT_NE(TileLists, 0u);
  ASSERT_NE(MapTileLists, 0u);
  for (int code : {0, 16, 111}) {
    EXPECT_TRUE(glIsList(TileLists + code));
    EXPECT_TRUE(glIsList(MapTileLists + code));
  }
  glBindTexture(GL_TEXTURE_2D, BoundAfter("sky1"));
  glPushMatrix();
  glCallList(MapTileLists + 16);
  glPopMatrix();
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
}
