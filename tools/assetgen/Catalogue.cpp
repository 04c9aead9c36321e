/*
 * Turns the table of data files into named pictures ready to be stored. MakeTextures walks
 * DataFiles in order, leaves out entries without a material or with a name it already has, and
 * hands the others to MakeTexture. That function chooses the drawing routine by the entry's maker
 * and adds the flag for keeping alpha.
 */
#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/Textures.h"

namespace {

// The picture a maker draws, and whether it keeps its alpha channel.
TextureFile MakeTexture(const TDataFile& file) {
  // There is no default case, so a compiler that warns about switches can point out a new maker
  // without one.
  switch (file.Maker) {
    case TDataMaker::Sky: return {file.File, MakeSky(), true};
    case TDataMaker::HeartFull: return {file.File, MakeHeart(1), true};
    case TDataMaker::HeartHalf: return {file.File, MakeHeart(2), true};
    case TDataMaker::HeartEmpty: return {file.File, MakeHeart(3), true};
    case TDataMaker::Sun: return {file.File, MakeSun(), false};
    case TDataMaker::CompassBand: return {file.File, MakeCompassBand(), true};
    case TDataMaker::CompassRound: return {file.File, MakeCompassRound(), true};
    case TDataMaker::CompassSquare: return {file.File, MakeCompassSquare(), true};
    case TDataMaker::Lightmap: return {file.File, MakeLightmap(), false};
    case TDataMaker::WorldAtlas: return {file.File, MakeAtlas(), true};
    case TDataMaker::GroundBrown: return {file.File, MakeGroundBrown(), false};
    case TDataMaker::GroundWhite: return {file.File, MakeGroundWhite(), false};
    case TDataMaker::GroundShadow: return {file.File, MakeGroundShadow(), false};
    case TDataMaker::TreeBark: return {file.File, MakeTreeBark(), false};
    case TDataMaker::TreeLeaves: return {file.File, MakeTreeLeaves(), false};
    case TDataMaker::GreenRock: return {file.File, MakeRock(true), false};
    case TDataMaker::BrownRock: return {file.File, MakeRock(false), false};
    case TDataMaker::WaterSphereMap: return {file.File, MakeWaterSphereMap(), false};
    case TDataMaker::WaterTile: return {file.File, MakeWaterTile(false), false};
    case TDataMaker::WaterShore: return {file.File, MakeWaterTile(true), false};
    case TDataMaker::BridgeWood: return {file.File, MakeBridgeWood(), false};
    case TDataMaker::Sand: return {file.File, MakeSand(), false};
    // These makers get no picture here and end in the empty image below.
    case TDataMaker::FontGrid:
    case TDataMaker::GlyphStrip:
    case TDataMaker::WorldMap:
    case TDataMaker::ThemeSong: break;
  }
  return {file.File, Image(), false};
}

// A linear search through what has been made so far.
bool Made(const std::vector<TextureFile>& textures, const char* file) {
  for (const TextureFile& t : textures)
    if (t.Name == file) return true;
  return false;
}

}  // namespace

std::vector<TextureFile> MakeTextures() {
  std::vector<TextureFile> textures;
  // The check comes before the drawing, so a file named by several entries is drawn once, with the
  // maker of its first entry that has a material.
  for (const TDataFile& file : DataFiles)
    if (file.Material && !Made(textures, file.File)) textures.push_back(MakeTexture(file));
  return textures;
}
