// The game program: start-up and shutdown, keys and modes, render passes.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "world/TileEdits.h"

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
// The GL start-up, stage by stage: a name and its step, false to stop.
// GameInitGL runs them in order.
struct TStartStage {
  const char* Name;
  bool (*Run)();
};
extern const std::vector<TStartStage> StartStages;
bool GameInitGL();
// Draws once, into a corner of the back buffer cleared afterwards, what a
// walk and the map meet, so that the renderer builds its code for them
// before the first frame rather than mid-walk. Not yet a stage of the
// start-up: the bench runs it after the stages (--with-warm-up 1) to weigh
// its cost against the stalls it saves.
bool WarmUpGL();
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

// ---- Edit mode -------------------------------------------------------------
// F2 enters and leaves it in either view. The hero walks through everything,
// Space paints the current tile on the cell ahead, the mouse paints in the
// map view; Ctrl+Z undoes, Ctrl+Y redoes, Ctrl+S saves.
extern TTileEdits MapEdits;
extern uint8_t CurrentTile;

void ToggleEditMode();
// Keys the edit mode takes on a press; true when the key was its.
bool EditKeyDown(int32_t key);
// True for the release of a key the edit mode took, which flips no switch.
bool EditKeyUp(int32_t key);
void EditMouseDown(Uint8 button, Uint16 x, Uint16 y);
void EditMouseUp(Uint8 button, Uint16 x, Uint16 y);
// Each drawn frame after the movement step: painting and the autosave.
void UpdateEditing(float now);
// The cell the outline marks in the main view: the one a step forward tests.
void LookAheadCell(int32_t& x, int32_t& z);
// The map view's cell under the mouse pointer; false off the map.
bool MapCellUnderPointer(int32_t& x, int32_t& z);

// Saving: map.txt, map.txt.bak and map.autosave.txt in the working folder,
// or in the state folder when the working folder cannot be written.
extern const char* const AutosaveFile;
// After the map is loaded: the edits start from it, and an autosave newer
// than it is named.
void StartEditing();
bool SaveMap();
void AutosaveIfDue(float now);
// At the end of the program: the edits not yet autosaved are written.
void FinishEditing();
// The folder the edits are written to, ending with '/' ("" is the working
// folder).
std::string EditFolder();

// A line the panel shows for a few seconds (a save, a failure, a notice).
void ShowEditMessage(const std::string& text, float seconds);
void DrawEditPanel();
// The outline of the cell ahead, in the main view's tile frame.
void DrawEditOutline();
