// The game program: start-up and shutdown, keys and modes, render passes.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hud/doors.h"
#include "music/music.h"

// ---- Start-up and shutdown -------------------------------------------------
bool MyInitalize();
// Reads the world once before any window: a missing or broken one ends the
// game before the full-screen question.
void CheckWorldFile();
// The GL start-up, stage by stage: a name and its step. GameInitGL runs them
// in order; a stage that cannot go on ends the game from within, so
// GameInitGL, the shell's OnInitGL, always reports success.
struct TStartStage {
  const char* Name;
  void (*Run)();
};
extern const std::vector<TStartStage> StartStages;
bool GameInitGL();
// Draws once, into a corner of the back buffer cleared afterwards, what a
// walk and the map meet, so that the renderer builds its code for them
// before the first step rather than mid-walk.
void WarmUpGL();
// Runs the warm-up once, in the main loop's second pass: after the first
// frame is shown, before the second. Cleared, it does nothing (the bench
// clears it to weigh the warm-up).
extern bool GLWarmUpDue;
void WarmUpAfterFirstFrame();
void GameShutdown();
void InitLight();
void SetFogRange();

// ---- Keys and modes --------------------------------------------------------
void GameKeyUp(int32_t key);
void GameKeyDown(int32_t key);
void GameMouseDown(Uint8 button, Uint16 x, Uint16 y);
void GameMouseUp(Uint8 button, Uint16 x, Uint16 y);
// Escape, read each pass as a held key: the pad's Back and Start hold it
// too, and a press that began and ended since the last pass counts.
void QuitOnEscape();
// The loop's update: the frame limiter's wait, the warm-up, Escape, then
// every part's held keys and tick (game/parts.h).
void GameUpdate();

// ---- Views and frames ------------------------------------------------------
// The shell's render callback: the shown view (hud/mapview/mapview.h),
// timed for the debug line and the frame limiter.
void DrawFrame();
// One frame of a view, drawn and nothing else: nothing moves on.
void RenderMainView();
void RenderMapView();
bool HeroFacesTheSun();
// Cells the last main view drew (the debug line's Tc).
extern int32_t TilesDrawn;

// Installs the game's routines in the shell's callback slots.
void InstallGameCallbacks();
