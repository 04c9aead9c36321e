// The tile world as the game draws it: the map loaded into the grid (the
// file and the grid are world/file's), the tile shapes, the per-code display
// lists, the texture catalogue, the visible-cell lists, sky and sun.
#pragma once
#include <GL/gl.h>
#include <cstdint>
#include <string>
#include <vector>

#include "world/file/TileCodes.h"
#include "world/file/TileMap.h"

// ---- Map file ------------------------------------------------------------
// Reads the map file into Map; a missing or broken file is logged, with what
// to do about it, and ends the program.
void LoadMap(const std::string& fileName);
// Reads the map file once, before any window, and ends the program as
// LoadMap does when it cannot be read.
void CheckMapFile(const std::string& fileName);

// ---- Texture catalogue -----------------------------------------------------
void LoadTextures();

// ---- Tile renderers (issued into the tile lists) ---------------------------
void DrawGround(uint8_t code, double h);
void DrawShadowedGround(uint8_t ground, double h);  // brown or white ground
void DrawTree(uint8_t code, float h);
void DrawRocks(uint8_t code, float h);
void DrawBridge(uint8_t code, double h);
void DrawWater(double h);
void DrawMound(uint8_t code, float h);

// ---- World display lists ---------------------------------------------------
// Code c's picture in the 16 x 8 atlas "overworld", row 0 at the top of the
// image. The left and top edges are pulled in a little so the neighbours
// never bleed.
struct TAtlasCell {
  float s0, s1, t0, t1;
};
TAtlasCell AtlasCell(int code);
// The picture's four corners inside glBegin(GL_QUADS): its (s0, t0) corner
// at (x0, y0), its (s1, t1) corner at (x1, y1), all at height z.
void AtlasSquareVertices(const TAtlasCell& a, float x0, float y0, float x1, float y1, float z);

// Codes 112 to 255 have no tile list: the render passes draw nothing for such
// a cell. Also false before the lists exist or when GL could not make them.
bool HasTileList(uint8_t code);

extern GLuint MapTileLists;
extern GLuint TileLists;

// The map view draws each cell's picture with its shade mixed in, texel x
// (1 - weight) + shade x weight: white inside the map's radius (shade 0),
// grey beyond it (shade 1). The mix is baked into two copies of the atlas,
// made with the lists (0 without an atlas).
const float MapShadeWeight = 0.35f;
extern const float MapShades[2];
extern GLuint MapShadeTextures[2];
void BakeMapShades(GLuint atlas);

void BuildWorldLists();  // the block lists too

// ---- Blocks ----------------------------------------------------------------
// A block's sides as bit numbers: the face toward the cell at x + 1, x - 1,
// z - 1, z + 1.
const int BlockSideXPlus = 0, BlockSideXMinus = 1, BlockSideZMinus = 2, BlockSideZPlus = 3;
const unsigned AllBlockSides = 15;
// One list for each set of open sides, culled, and the whole block drawn
// from both sides: a block within the near plane's reach of the eye may
// hold the eye, and from inside it still shows as a wall.
const unsigned BlockTwoSided = 16, BlockVariants = 17;
// The top and the sides named in open, into the list being compiled.
void DrawBlock(const TAtlasCell& a, unsigned open);
// BlockLists + code * BlockVariants + variant: the lists of a block code; 0
// when GL gave no names (blocks then use TileLists).
extern GLuint BlockLists;
void BuildBlockLists();
void DeleteBlockLists();
// The sides of cell (x, z) whose neighbour is not a block of the grid.
unsigned OpenBlockSides(const TTileMap& map, int32_t x, int32_t z);
// The list that draws cell (x, z) as the grid holds it now, 0 for a cell
// that shows nothing: painting or reloading the grid needs nothing rebuilt.
// nearEye: the cell may hold the eye (see BlockTwoSided).
GLuint CellList(const TTileMap& map, int32_t x, int32_t z, bool nearEye);

// ---- View distance, sky and sun --------------------------------------------
const int MaxVisibleCells = 1350;

struct TCellOffset {
  int32_t dx, dz;
};

struct TVisibleList {
  int32_t Count;
  TCellOffset Cells[MaxVisibleCells];  // entries 0 to Count - 1, far to near
};

extern int32_t ViewDistance;
// The view distance the game starts with, and the nearest and farthest the
// keys set, in cells.
const int32_t StartViewDistance = 10;
const int32_t NearestViewDistance = 4;
const int32_t FarthestViewDistance = 15;
extern TVisibleList VisibleCells[361];
extern float LookX[361];
extern float LookZ[361];
extern float BobTable[361];
extern float SkyScrollS, SkyScrollT;
extern GLuint SunList;

void ComputeViewTables();
// The sky drifts a little each frame the main view is drawn; DrawSky draws it
// where it has drifted to.
void DriftSky();
void DrawSky();
void DrawSun();
