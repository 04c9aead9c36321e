#include <gtest/gtest.h>

#include <GL/glu.h>

#include <memory>

#include "shell/KebSdlMain.h"
#include "tests/world/worldfixture.h"
#include "toolkit/kebsdlgl.h"
#include "world/file/TileEdits.h"
#include "world/VornaTiles.h"

namespace {

void CallTile(GLuint base, int code) {
  glPushMatrix();
  glCallList(base + code);
  glPopMatrix();
}

GLint Integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

bool UnitOneTextured() {
  glActiveTextureARBProc(GL_TEXTURE1_ARB);
  bool on = glIsEnabled(GL_TEXTURE_2D);
  glActiveTextureARBProc(GL_TEXTURE0_ARB);
  return on;
}

}  // namespace

using WorldLists = WorldGL;

TEST_F(WorldLists, OnlyCodesBelowOneHundredTwelveHaveLists) {
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(HasTileList(static_cast<uint8_t>(code)), code < TileCodeCount) << code;
    if (code < TileCodeCount) {
      EXPECT_TRUE(glIsList(TileLists + code)) << code;
      EXPECT_TRUE(glIsList(MapTileLists + code)) << code;
    }
  }
  GLuint saved = TileLists;
  TileLists = 0;  // before the lists exist, or when GL gave no names
  EXPECT_FALSE(HasTileList(5));
  TileLists = saved;
}

// Whatever a tile's shape switched, every 3D list leaves culling on, clip
// plane 0 and texture generation off, unit 0 active and unit 1 untextured;
// lighting stays as the shape left it.
TEST_F(WorldLists, EveryTileListLeavesTheStateTheNextOneCountsOn) {
  ASSERT_TRUE(SDLSystem.MultiTexture) << "the driver offers multitexture";
  const struct {
    std::vector<int> Codes;
    bool Lit;
  } lighting[] = {
      {{0, 4, 70, 61, 66, 35, 94, 8, 71, 49, 50, 95}, true},
      {{5, 36, 48, 6, 7, 41, 67, 9, 101, 68, 87, 16, 51, 111}, false},
  };
  for (const auto& group : lighting)
    for (int code : group.Codes) {
      glEnable(GL_LIGHTING);
      CallTile(TileLists, code);
      EXPECT_EQ(glIsEnabled(GL_LIGHTING), group.Lit) << code;
    }
  for (int code = 0; code < TileCodeCount; ++code) {
    SCOPED_TRACE(code);
    glDisable(GL_CULL_FACE);
    int depth = Integer(GL_MODELVIEW_STACK_DEPTH);
    CallTile(TileLists, code);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE0_ARB);
    EXPECT_FALSE(UnitOneTextured());
    EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), depth);
  }
}

// With multitexture the tree's ground uses unit 1 for the shadow and hands it
// back; without it unit 1 is never touched.
TEST_F(WorldLists, TreeGroundUsesTheSecondUnitOnlyWithMultitexture) {
  GLuint marker = 0;
  glGenTextures(1, &marker);
  for (bool multi : {true, false}) {
    SCOPED_TRACE(multi ? "multitexture" : "single texture");
    glActiveTextureARBProc(GL_TEXTURE1_ARB);
    glBindTexture(GL_TEXTURE_2D, marker);
    glActiveTextureARBProc(GL_TEXTURE0_ARB);
    const bool saved = SDLSystem.MultiTexture;
    SDLSystem.MultiTexture = multi;
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    DrawTree(49, 0.5f);
    glEndList();
    SDLSystem.MultiTexture = saved;
    glPushMatrix();
    glCallList(list);
    glPopMatrix();
    glDeleteLists(list, 1);
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE0_ARB);
    glActiveTextureARBProc(GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLuint unitOne = static_cast<GLuint>(Integer(GL_TEXTURE_BINDING_2D));
    glActiveTextureARBProc(GL_TEXTURE0_ARB);
    if (multi)
      EXPECT_EQ(unitOne, Materials->Slots[13]->Texture);  // "groundshadow1"
    else
      EXPECT_EQ(unitOne, marker);
  }
  glDeleteTextures(1, &marker);
}

// Drawn flat over the whole window, each list shows the centre of its code's
// atlas cell: code 0 top left, 111 in column 15 of row 6.
TEST_F(WorldLists, ListsShowTheirCodesAtlasPicture) {
  const struct {
    const char* Kind;
    bool MapView;
    int Code;
  } cases[] = {
      {"map view", true, 0},  {"map view", true, 15}, {"map view", true, 16}, {"map view", true, 111},
      {"flat tile", false, 6}, {"flat tile", false, 67}, {"block top", false, 16}, {"block top", false, 111},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Kind << " " << c.Code);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Ortho();
    glDisable(GL_FOG);
    CallTile(c.MapView ? MapTileLists : TileLists, c.Code);
    Rgba centre = ReadPixel(ViewWidth / 2, ViewHeight / 2);
    Rgba expected = AtlasColour(c.Code);
    EXPECT_TRUE(SameColour(centre, expected)) << int(centre.r) << "," << int(centre.g) << "," << int(centre.b)
                                               << " not " << int(expected.r) << "," << int(expected.g) << ","
                                               << int(expected.b);
  }
}

// The bridge of code 87 is the picture of 68 turned a quarter: the red left
// end of the planks moves to the top or bottom.
TEST_F(WorldLists, TurnedBridgeShowsThePlanksTheOtherWay) {
  auto redAt = [](int x, int y) {
    Rgba p = ReadPixel(x, y);
    return p.r > 150 && p.g < 60;
  };
  for (int code : {68, 87}) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Ortho();
    glTranslatef(0, 0, 0.5f);  // the bridge lies on the tile's floor
    CallTile(TileLists, code);
    bool left = redAt(4, ViewHeight / 2), top = redAt(ViewWidth / 2, ViewHeight - 4),
         bottom = redAt(ViewWidth / 2, 4);
    if (code == 68) {
      EXPECT_TRUE(left);
      EXPECT_FALSE(top || bottom);
    } else {
      EXPECT_FALSE(left);
      EXPECT_TRUE(top || bottom);
    }
  }
}

namespace {

const int WallCode = 16;

// The five faces of a block by their outward direction, the top first, each
// with its side's bit (-1 for the top).
const struct {
  const char* Name;
  double Out[3];
  int Side;
} BlockFaces[] = {
    {"top", {0, 0, 1}, -1},
    {"x + 0.5", {1, 0, 0}, BlockSideXPlus},
    {"x - 0.5", {-1, 0, 0}, BlockSideXMinus},
    {"y - 0.5", {0, -1, 0}, BlockSideZMinus},
    {"y + 0.5", {0, 1, 0}, BlockSideZPlus},
};

// The camera at distance from the block's centre along out, looking at the
// centre; z is up, except from above.
void LookAtFaceFrom(const double (&out)[3], double distance) {
  glLoadIdentity();
  const bool above = out[2] > 0;
  gluLookAt(out[0] * distance, out[1] * distance, out[2] * distance, 0, 0, 0, 0, above ? 1 : 0, above ? 0 : 1);
}

// Code's block with the sides in open, culled as the main view draws it.
void DrawBlockWith(unsigned open, int code = WallCode) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_CULL_FACE);
  glPushMatrix();
  glCallList(BlockLists + code * BlockVariants + open);
  glPopMatrix();
}

Rgba CentrePixel() { return ReadPixel(ViewWidth / 2, ViewHeight / 2); }

// The window pixel of the tile-frame point p.
Rgba PixelAt(double x, double y, double z) {
  GLdouble model[16], projection[16], wx, wy, wz;
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
  return ReadPixel(static_cast<int>(wx), static_cast<int>(wy));
}

}  // namespace

// Culling on, each face of a block shows its picture from outside and
// nothing from inside the block: all five are wound one way. On the four
// sides the picture stands the same way up: the atlas cell's dark frame row
// lies at the same end of each.
TEST_F(WorldLists, BlockFacesShowFromOutsideOnlyAndStandTheSameWayUp) {
  ASSERT_NE(BlockLists, 0u);
  const Rgba picture = AtlasColour(WallCode);
  int framedAtTop = 0, framedAtBottom = 0;
  for (const auto& face : BlockFaces) {
    SCOPED_TRACE(face.Name);
    LookAtFaceFrom(face.Out, 3);
    DrawBlockWith(AllBlockSides);
    EXPECT_TRUE(SameColour(CentrePixel(), picture));
    if (face.Side >= 0) {
      const double* o = face.Out;
      const Rgba top = PixelAt(o[0] * 0.5, o[1] * 0.5, 0.4), bottom = PixelAt(o[0] * 0.5, o[1] * 0.5, -0.4);
      framedAtTop += !SameColour(top, picture, 8);
      framedAtBottom += !SameColour(bottom, picture, 8);
    }
    LookAtFaceFrom(face.Out, -0.2);  // inside, looking out through the face
    DrawBlockWith(AllBlockSides);
    EXPECT_TRUE(SameColour(CentrePixel(), Rgba{0, 0, 0, 0}, 0));
  }
  EXPECT_EQ(framedAtTop + framedAtBottom, 4);
  EXPECT_TRUE(framedAtTop == 0 || framedAtBottom == 0) << framedAtTop << " framed at the top";
}

// Each culled list of a block draws the top and exactly the sides it is
// named for; the two-sided one shows every face from inside too.
TEST_F(WorldLists, ABlockListDrawsTheTopAndOnlyItsOpenSides) {
  ASSERT_NE(BlockLists, 0u);
  for (const auto& face : BlockFaces) {
    SCOPED_TRACE(face.Name);
    LookAtFaceFrom(face.Out, -0.2);
    DrawBlockWith(BlockTwoSided);
    EXPECT_TRUE(SameColour(CentrePixel(), AtlasColour(WallCode)));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  }
  for (unsigned open = 0; open <= AllBlockSides; ++open)
    for (const auto& face : BlockFaces) {
      SCOPED_TRACE(testing::Message() << "open " << open << ", " << face.Name);
      LookAtFaceFrom(face.Out, 3);
      DrawBlockWith(open);
      const bool shown = face.Side < 0 || (open & (1u << face.Side));
      EXPECT_EQ(SameColour(CentrePixel(), AtlasColour(WallCode)), shown);
    }
}

// A cell's list follows the grid as it is: a painted neighbour changes which
// sides of a block are drawn with nothing rebuilt.
TEST_F(WorldLists, ACellsListFollowsTheGridAsPainted) {
  ASSERT_NE(BlockLists, 0u);
  auto map = std::make_unique<TTileMap>();
  memset(map.get(), 0, sizeof *map);
  map->ColumnCount = map->LineCount = 4;
  for (int x = 0; x < 4; ++x) map->Tiles[x][2] = WallCode;
  map->Tiles[1][1] = 200;  // no tile
  map->Tiles[2][1] = 5;
  const GLuint wall = BlockLists + WallCode * BlockVariants;
  const unsigned sideways = (1u << BlockSideZMinus) | (1u << BlockSideZPlus);
  for (bool nearEye : {false, true}) {
    EXPECT_EQ(CellList(*map, 1, 1, nearEye), 0u);
    EXPECT_EQ(CellList(*map, 2, 1, nearEye), TileLists + 5);
    EXPECT_EQ(CellList(*map, -1, 2, nearEye), 0u);
    EXPECT_EQ(CellList(*map, MapSize, 2, nearEye), 0u);
  }
  EXPECT_EQ(CellList(*map, 2, 2, true), wall + BlockTwoSided);
  EXPECT_EQ(CellList(*map, 2, 2, false), wall + sideways);
  TTileEdits edits(*map);
  ASSERT_TRUE(edits.Paint(3, 2, 5));
  EXPECT_EQ(CellList(*map, 2, 2, false), wall + (sideways | (1u << BlockSideXPlus)));
  ASSERT_TRUE(edits.Undo());
  EXPECT_EQ(CellList(*map, 2, 2, false), wall + sideways);
}
