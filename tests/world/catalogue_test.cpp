#include <gtest/gtest.h>

#include "shell/Logger.h"
#include "tests/world/worldfixture.h"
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

TEST_F(Catalogue, LoadsTheTwentyThreeMaterialsInOrder) {
  const struct {
    const char* Name;
    const char* File;
    bool Mipmaps;
  } expected[] = {
      {"sky1", "sky1.tga", false},           {"heart1", "heart1.tga", false},
      {"heart2", "heart2.tga", false},       {"heart3", "heart3.tga", false},
      {"sun", "sun.tga", false},             {"compass1", "compass1.tga", false},
      {"compass2", "compass2.tga", false},   {"compass3", "compass2.tga", false},
      {"compass4", "compass4.tga", false},   {"lightmap1", "lightmap1.tga", false},
      {"overworld", "world.tga", true},      {"groundbrown", "groundbrown.tga", false},
      {"groundwhite", "groundwhite.tga", true}, {"groundshadow1", "groundshadow1.tga", true},
      {"treebarkwhite", "treebarkwhite.tga", true}, {"treewhite", "treewhite.tga", true},
      {"greenrock1", "greenrock1.tga", false}, {"brownrock1", "brownrock1.tga", false},
      {"waterc", "waterc.tga", false},       {"watert", "watert.tga", false},
      {"watertr", "watertr.tga", false},     {"bridgewoodlr", "bridgewoodlr.tga", true},
      {"sand", "sand.tga", true},
  };
  ASSERT_EQ(Materials->Count, 23);
  for (int slot = 0; slot < 23; ++slot) {
    const TMaterialRec* m = Materials->Slots[slot];
    SCOPED_TRACE(expected[slot].Name);
    EXPECT_EQ(m->Name, expected[slot].Name);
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
    EXPECT_EQ(minFilter, expected[slot].Mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST);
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
