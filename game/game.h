// The game program: start-up and shutdown, keys and modes, render passes.
#pragma once
#include <cstdint>

// Installs the game's routines in the shell's callback slots.
void InstallGameCallbacks();
