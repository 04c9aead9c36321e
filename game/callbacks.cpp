#include "game/game.h"
#include "shell/KebSdlMain.h"

void InstallGameCallbacks() {
  // The game's routines are installed here as they are built.
}
