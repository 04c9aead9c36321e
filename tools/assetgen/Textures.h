// The pictures of the game's materials.
#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/Image.h"
#include "toolkit/DataFiles.h"

// Ground, plants, rock, water and wood: 24-bit, tiling where they repeat.
Image MakeGroundBrown();
Image MakeGroundWhite();
Image MakeSand();
Image MakeGroundShadow();
Image MakeTreeBark();
Image MakeTreeLeaves();
Image MakeRock(bool green);
Image MakeWaterSphereMap();
Image MakeWaterTile(bool withShore);
Image MakeBridgeWood();

// Sky and overlays: 32-bit with real alpha where the game blends them.
Image MakeSky();
Image MakeHeart(int kind);  // 1 full, 2 half, 3 empty
Image MakeSun();
Image MakeLightmap();
Image MakeCompassBand();   // the drum, four cardinal letters around it
Image MakeCompassRound();  // a round dial
Image MakeCompassSquare(); // a square dial

struct TextureFile {
  std::string Name;  // file name in the game's folder
  Image Picture;
  bool Alpha;        // 32-bit when set, else 24-bit
};

// The picture of every material's file in the data file table, once each,
// in the order the game loads them; the world atlas among them.
std::vector<TextureFile> MakeTextures();
