// The program entry: configures the shell, installs the game's callbacks and
// hands over to the shell's run method.
#include <ctime>

#include "game/game.h"
#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "shell/Random.h"

int main() {
  if (!StartProcessLog()) return ExitNoScreen;
  RandSeed(static_cast<uint64_t>(time(nullptr)));
  SDLSystem.Bpp = 32;
  InstallGameCallbacks();
  SDLSystem.WinMain();
}
