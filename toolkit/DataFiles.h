// Every data file the game reads from the folder it runs from, in one table:
// the material it gives (if any), its file, whether that texture gets
// mipmaps, and what the data generator makes it from. The texture catalogue
// loads by it, the font stage, the start-up and the music name their files
// from it, the generator writes by it and the tests check by it. The build
// reads the file names and makers from its lines to know what the generator
// writes and what is installed (tools/assetgen/CMakeLists.txt): keep one
// entry a line. Header only, so the generator needs no GL.
#pragma once
#include <cstdint>

// What the generator makes a file from.
enum class TDataMaker : uint8_t {
  Sky, HeartFull, HeartHalf, HeartEmpty, Sun, CompassBand, CompassRound, CompassSquare, Lightmap,
  WorldAtlas, GroundBrown, GroundWhite, GroundShadow, TreeBark, TreeLeaves, GreenRock, BrownRock,
  WaterSphereMap, WaterTile, WaterShore, BridgeWood, Sand,
  FontGrid, GlyphStrip,
  WorldMap,   // written once, then the world maker's: never renewed over their changes
  ThemeSong,
};

struct TDataFile {
  const char* Material;  // the name drawing code selects it by; nullptr for no material
  const char* File;      // relative to the folder the game runs from
  uint32_t Mipmaps;      // 1: the texture is minified through mipmaps
  TDataMaker Maker;
};

// The materials first, in the order the catalogue loads them.
inline constexpr TDataFile DataFiles[] = {
    {"sky1", "sky1.tga", 0, TDataMaker::Sky},
    {"heart1", "heart1.tga", 0, TDataMaker::HeartFull},
    {"heart2", "heart2.tga", 0, TDataMaker::HeartHalf},
    {"heart3", "heart3.tga", 0, TDataMaker::HeartEmpty},
    {"sun", "sun.tga", 0, TDataMaker::Sun},
    {"compass1", "compass1.tga", 0, TDataMaker::CompassBand},
    {"compass2", "compass2.tga", 0, TDataMaker::CompassRound},
    {"compass3", "compass2.tga", 0, TDataMaker::CompassRound},  // compass2's picture, its own texture
    {"compass4", "compass4.tga", 0, TDataMaker::CompassSquare},
    {"lightmap1", "lightmap1.tga", 0, TDataMaker::Lightmap},
    {"overworld", "world.tga", 1, TDataMaker::WorldAtlas},
    {"groundbrown", "groundbrown.tga", 0, TDataMaker::GroundBrown},
    {"groundwhite", "groundwhite.tga", 1, TDataMaker::GroundWhite},
    {"groundshadow1", "groundshadow1.tga", 1, TDataMaker::GroundShadow},
    {"treebarkwhite", "treebarkwhite.tga", 1, TDataMaker::TreeBark},
    {"treewhite", "treewhite.tga", 1, TDataMaker::TreeLeaves},
    {"greenrock1", "greenrock1.tga", 0, TDataMaker::GreenRock},
    {"brownrock1", "brownrock1.tga", 0, TDataMaker::BrownRock},
    {"waterc", "waterc.tga", 0, TDataMaker::WaterSphereMap},
    {"watert", "watert.tga", 0, TDataMaker::WaterTile},
    {"watertr", "watertr.tga", 0, TDataMaker::WaterShore},
    {"bridgewoodlr", "bridgewoodlr.tga", 1, TDataMaker::BridgeWood},
    {"sand", "sand.tga", 1, TDataMaker::Sand},
    {nullptr, "font.tga", 0, TDataMaker::FontGrid},
    {nullptr, "Images/24P_Copperplate_Blue.bmp", 0, TDataMaker::GlyphStrip},
    {nullptr, "map.txt", 0, TDataMaker::WorldMap},
    {nullptr, "themesong1.mp3", 0, TDataMaker::ThemeSong},
};

// The map's backup is its file's name with this added, beside it.
inline constexpr const char* BackupSuffix = ".bak";

// The file of a maker's first entry.
constexpr const char* DataFileName(TDataMaker maker) {
  for (const TDataFile& f : DataFiles)
    if (f.Maker == maker) return f.File;
  return "";
}
