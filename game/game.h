// The game program: start-up and shutdown, keys and modes, render passes.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>

#include "game/musicfile.h"

// ---- Start-up and shutdown -------------------------------------------------
extern TSong* Music;  // the theme song; nil when audio or the file failed
extern TSongInfo MusicInfo;  // its format, as the file gave it
extern const char* const MusicFile;
extern const char* const MapFile;

// The theme repeats without end; b stops and starts it. Failures are logged
// and leave Music nil, and the game goes on silent.
void StartMusic();
void PlayMusic();
void StopMusic();
void FreeMusic();

bool MyInitalize();
bool GameInitGL();
void GameShutdown();
void InitLight();
void SetFogRange();

// ---- Keys and modes --------------------------------------------------------
void GameKeyUp(int32_t key);
void GameKeyDown(int32_t key);
void GameUpdate();

// ---- Render passes ---------------------------------------------------------
void RenderMainView();
void RenderMapView();
// Cells the last main view drew (the debug line's Tc).
extern int32_t TilesDrawn;
// Cells the last map view visited.
extern int32_t MapCellsVisited;
// The hero's position, look-ahead, heading and frame figures; cellCount is
// put in before the frame time ("" or "Tc=12, ").
void PrintDebugLine(const char* cellCount);

// Installs the game's routines in the shell's callback slots.
void InstallGameCallbacks();
