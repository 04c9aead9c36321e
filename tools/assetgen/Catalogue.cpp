#include "tools/assetgen/Textures.h"

std::vector<TextureFile> MakeTextures() {
  return {
      {"sky1.tga", MakeSky(), true},
      {"heart1.tga", MakeHeart(1), true},
      {"heart2.tga", MakeHeart(2), true},
      {"heart3.tga", MakeHeart(3), true},
      {"sun.tga", MakeSun(), false},
      {"compass1.tga", MakeCompassBand(), true},
      {"compass2.tga", MakeCompassRound(), true},
      {"compass4.tga", MakeCompassSquare(), true},
      {"lightmap1.tga", MakeLightmap(), false},
      {"groundbrown.tga", MakeGroundBrown(), false},
      {"groundwhite.tga", MakeGroundWhite(), false},
      {"groundshadow1.tga", MakeGroundShadow(), false},
      {"treebarkwhite.tga", MakeTreeBark(), false},
      {"treewhite.tga", MakeTreeLeaves(), false},
      {"greenrock1.tga", MakeRock(true), false},
      {"brownrock1.tga", MakeRock(false), false},
      {"waterc.tga", MakeWaterSphereMap(), false},
      {"watert.tga", MakeWaterTile(false), false},
      {"watertr.tga", MakeWaterTile(true), false},
      {"bridgewoodlr.tga", MakeBridgeWood(), false},
      {"sand.tga", MakeSand(), false},
  };
}
