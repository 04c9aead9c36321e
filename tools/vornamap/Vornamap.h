// The map maker's tool: its commands and what they share.
#pragma once
#include <string>
#include <vector>

#include "tools/vornamap/Png.h"
#include "world/file/MapText.h"
#include "world/file/SafeWrite.h"
#include "world/file/TileMap.h"

// Where the game puts the hero and the still monster at the start.
struct TCell {
  int X, Z;
};
const TCell HeroStartCell = {HeroStartX, HeroStartZ};
const TCell StillMonsterCell = {StillMonsterX, StillMonsterZ};

// The value the file gave at position x of its line (both from 0), read
// back from the grid the game's reader filled.
int FileValue(const TTileMap& map, int line, int x);

// Reads a map with the game's reader; prints its errors as
// FILE:LINE:COLUMN: error: message and returns false when there are any.
bool ReadMapOrSay(const std::string& fileName, TTileMap& map, TMapReading& reading, size_t maxErrors = 1);

// The map file's line holding grid row z, from 1; 0 for the empty row 0.
inline int FileLineOfRow(const TTileMap& map, int z) { return z >= 1 ? map.LineCount - z + 1 : 0; }

// The cells the hero can walk to from the start, [x * MapSize + z]: the
// walkable cells it can stand on or step towards by the game's own step.
std::vector<bool> ReachableCells(const TTileMap& map, TCell start);

int CheckCommand(const std::string& fileName);
int ToImageCommand(const std::string& fileName, const std::string& out);
int FromImageCommand(const std::string& in, const std::string& out);
int RenderCommand(const std::string& fileName, const std::string& out, int scale, bool grid, const std::string& atlas);
// With textOnly the list of codes alone, no picture.
int LegendCommand(const std::string& out, const std::string& atlas, bool textOnly);
int ToTiledCommand(const std::string& fileName, const std::string& out, const std::string& atlas);
int FromTiledCommand(const std::string& in, const std::string& out);
int InstallTiledExtensionCommand();

// The running vornamap as the system has it, links resolved; empty when the
// system does not say.
std::string ProgramPath();
// The folder of the running vornamap, with its trailing slash; empty when
// the system does not say.
std::string ProgramFolder();

// Where vornamap's data lies when installed: the game's data folder, seen
// from the program's own folder, as the install puts them.
const char* const InstalledDataFolder = VORNA_DATA_FROM_PROGRAM;

// The world atlas as an RGBA picture, rows top to bottom; false after
// saying why it cannot be read.
bool LoadAtlas(const std::string& atlasFile, TPicture& atlas);

// The atlas asked for, else world.tga beside the map file, in the working
// folder, beside vornamap or in the installed game's data, the first there.
std::string FindAtlas(const std::string& mapFile, std::string atlas);

// Writes the picture or says why not; the exit code of the command.
int SavePicture(const std::string& out, const TPicture& picture);
