// The block: a unit cube wearing its code's atlas picture on the top and the
// four sides, no bottom. A side that a neighbouring block covers is never
// seen, and drawn it would lie in the neighbour's face's plane and fight it
// for the pixels: the main view draws each block cell with the list of only
// its open sides, chosen from the grid as it is in that frame.
#include "shell/Logger.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"
#include "world/file/WorldCells.h"

namespace {

// Each face, seen from outside, runs counter-clockwise from its top-left
// corner, so culling keeps the outside; on the sides the picture stands
// upright. Side is the bit of the neighbour the face looks at (see
// BlockSideXPlus and the others), -1 for the top.
struct TBlockFace {
  int Side;
  float Corner[4][3];
  float St[4][2];  // 0 or 1: s0 or s1, t0 or t1
};

const TBlockFace BlockFaceTable[5] = {
    {-1, {{-0.5f, 0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
     {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
    {BlockSideXPlus, {{0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
     {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
    {BlockSideXMinus, {{-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}},
     {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
    {BlockSideZMinus, {{-0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}},
     {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
    {BlockSideZPlus, {{-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}},
     {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
};

// The top and the sides named in open.
void BlockFaces(const TAtlasCell& a, unsigned open) {
  glBegin(GL_QUADS);
  for (const TBlockFace& face : BlockFaceTable) {
    if (face.Side >= 0 && !(open & (1u << face.Side))) continue;
    for (int corner = 0; corner < 4; ++corner) {
      glTexCoord2f(face.St[corner][0] ? a.s1 : a.s0, face.St[corner][1] ? a.t1 : a.t0);
      glVertex3fv(face.Corner[corner]);
    }
  }
  glEnd();
}

}  // namespace

// Culled like every closed shape: the inside of a face never shows.
void DrawBlock(const TAtlasCell& a, unsigned open) {
  CountedDisable(GL_LIGHTING);
  Materials->SetMaterial("overworld");
  BlockFaces(a, open);
}

namespace {

void CompileBlockList(int code, unsigned variant) {
  CountedNewList(BlockLists + code * BlockVariants + variant, GL_COMPILE);
  if (variant == BlockTwoSided) {
    CountedDisable(GL_CULL_FACE);
    DrawBlock(AtlasCell(code), AllBlockSides);
  } else {
    CountedEnable(GL_CULL_FACE);
    DrawBlock(AtlasCell(code), variant);
  }
  CountedEnable(GL_CULL_FACE);
  CountedEndList();
}

}  // namespace

void BuildBlockLists() {
  BlockLists = glGenLists(TileCodeCount * BlockVariants);
  if (BlockLists == 0) {
    Log.LogError("glGenLists failed: blocks are drawn with all their sides", "BuildBlockLists");
    return;
  }
  for (int c = 0; c < TileCodeCount; ++c)
    if (IsBlockCode(c))
      for (unsigned variant = 0; variant < BlockVariants; ++variant) CompileBlockList(c, variant);
}

void DeleteBlockLists() {
  if (BlockLists != 0) glDeleteLists(BlockLists, TileCodeCount * BlockVariants);
  BlockLists = 0;
}

unsigned OpenBlockSides(const TTileMap& map, int32_t x, int32_t z) {
  const struct {
    int Side, dx, dz;
  } neighbours[] = {{BlockSideXPlus, 1, 0}, {BlockSideXMinus, -1, 0}, {BlockSideZMinus, 0, -1}, {BlockSideZPlus, 0, 1}};
  unsigned open = 0;
  for (const auto& n : neighbours) {
    const int32_t nx = x + n.dx, nz = z + n.dz;
    const bool drawn = IsGridCell(map, nx, nz);
    if (!drawn || !IsBlockCode(map.Tiles[nx][nz])) open |= 1u << n.Side;
  }
  return open;
}

GLuint CellList(const TTileMap& map, int32_t x, int32_t z, bool nearEye) {
  if (x < 0 || z < 0 || x >= MapSize || z >= MapSize) return 0;
  const uint8_t code = map.Tiles[x][z];
  if (!HasTileList(code)) return 0;
  if (BlockLists == 0 || !IsBlockCode(code)) return TileLists + code;
  return BlockLists + code * BlockVariants + (nearEye ? BlockTwoSided : OpenBlockSides(map, x, z));
}
