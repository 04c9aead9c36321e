// The game's reading of its map: a file that another program is still
// writing is read again, and a file that cannot be read ends the game.
#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "world/VornaTiles.h"

void LoadMap(const std::string& fileName) {
  TMapReading reading = ReadMap(fileName, Map, 1);
  // A file another program is writing is read again once it holds still.
  for (int tries = 0; reading.Errors.empty() && !reading.Steady && tries < 20; ++tries) {
    SDL_Delay(50);
    reading = ReadMap(fileName, Map, 1);
  }
  KeepReadingOfShownWorld(reading);
  if (reading.Errors.empty()) return;
  Log.LogError(reading.Errors.front().Message, "[LoadMap]");
  SDLSystem.QuitApplication();
}
