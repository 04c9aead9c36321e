// The game's reading of its map: a file that another program is still
// writing is read again, and a file that cannot be read ends the game.
#include <memory>

#include "shell/Files.h"
#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "world/VornaTiles.h"

namespace {

// What a player does about a world the game cannot start with.
std::string WorldHelp(const std::string& fileName) {
  if (!FileExists(fileName))
    return "There is no world to play: a build puts the shipped " + fileName +
           " back (scripts/play, or cmake --build build --target vornaSDL); an installed game is mended by "
           "installing it again";
  return "The world cannot be played: vornamap check " + fileName +
         " names what is wrong; or remove the file and build again (scripts/play) to play the shipped world";
}

[[noreturn]] void EndWithoutWorld(const std::string& fileName, const TMapError& error) {
  Log.LogError(error.Message, "[LoadMap]");
  Log.LogStatus(WorldHelp(fileName), "[LoadMap]");
  SDLSystem.QuitApplication(ExitNoGameData);
}

}  // namespace

void CheckMapFile(const std::string& fileName) {
  std::unique_ptr<TTileMap> scratch(new TTileMap());
  const TMapReading reading = ReadMap(fileName, *scratch, 1);
  if (!reading.Errors.empty()) EndWithoutWorld(fileName, reading.Errors.front());
}

void LoadMap(const std::string& fileName) {
  TMapReading reading = ReadMap(fileName, Map, 1);
  // A file another program is writing is read again once it holds still.
  for (int tries = 0; reading.Errors.empty() && !reading.Steady && tries < 20; ++tries) {
    SDL_Delay(50);
    reading = ReadMap(fileName, Map, 1);
  }
  KeepReadingOfShownWorld(reading);
  if (!reading.Errors.empty()) EndWithoutWorld(fileName, reading.Errors.front());
}
