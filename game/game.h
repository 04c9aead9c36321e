// The game program: start-up and shutdown, keys and modes, render passes.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "music/music.h"

// ---- Start-up and shutdown -------------------------------------------------
extern const char* const MapFile;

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
// before the first step rather than mid-walk.
bool WarmUpGL();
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
// The loop's update: the frame limiter's wait, the hero's step, then every
// part's tick (game/parts.h).
void GameUpdate();

// ---- Views and frames ------------------------------------------------------
enum class TWorldView;
// The view the frames show: the main view, also while it flattens the world
// into the map, then the map.
extern TWorldView ShownView;
// Tab: into the map, everyone standing still, or back to play.
void SwitchView();
// The map's tilt a frame further on, towards flat.
void TiltMapOn();
// The shell's render callback: the shown view, timed for the debug line and
// the frame limiter.
void DrawFrame();
// One frame of a view, drawn and nothing else: nothing moves on.
void RenderMainView();
void RenderMapView();
bool HeroFacesTheSun();
// Cells the last main view drew (the debug line's Tc).
extern int32_t TilesDrawn;
// Cells the last map view visited.
extern int32_t MapCellsVisited;
// The hero's position, look-ahead, heading and frame figures; cellCount is
// put in before the frame time ("" or "Tc=12, ").
void PrintDebugLine(const char* cellCount);
// Where the debug lines end, in window pixels up from the viewport's bottom,
// with the view's projection current.
float DebugLinesBottom();
// The map view's cell under the mouse pointer; false off the map and on the
// edit panel.
bool MapCellUnderPointer(int32_t& x, int32_t& z);
// Moves the map view's frame onto the tile (x, z), lifted off the map.
void TranslateToTile(int32_t x, int32_t z, float lift);

// Installs the game's routines in the shell's callback slots.
void InstallGameCallbacks();

// ---- The editor -----------------------------------------------------------
// F2 enters and leaves the edit mode (EditMode) in either view. The hero walks
// through everything, Space paints the current tile on the cell ahead, the
// mouse paints in the map view; Ctrl+Z undoes, Ctrl+Y redoes, Ctrl+S saves.
// The game reaches the editor through four doors, and through its start and
// end (StartEditing, FinishEditing); its parts are in game/editor.h.

// A key or mouse button as the shell hands it over.
struct TInputEvent {
  enum TKind { KeyDown, KeyUp, MouseDown, MouseUp } Kind;
  int32_t Key;
  Uint8 Button;
  Uint16 X, Y;
};
// Every key and mouse button passes the editor first: true when it took the
// event, which then flips none of the game's switches.
bool EditorInput(const TInputEvent& event);
// Each drawn frame after the movement step: painting and the autosave.
void EditorTick(float now);
// What the editor draws in the world after a view's cells: the outline of
// the cell ahead in the main view, the cursor on the map.
enum class TWorldView { Main, Map };
void DrawEditorInWorld(TWorldView view);
// What it draws flat over either view, last: the edit panel, and outside
// the mode a short mark while edits are unsaved.
void DrawEditorFlat();
// A line the panel shows for a few seconds (a save, a failure, a notice).
void ShowEditMessage(const std::string& text, float seconds);
// The pointer lies on the edit panel drawn last: the panel takes its clicks.
bool PointerOnEditPanel();

// Where the world lives: map.txt in the working folder when the game may
// write there; otherwise (an installed game) the player's own
// $XDG_DATA_HOME/vorna/map.txt, read in place of the shipped map once it
// exists. Saves go to map.txt and map.txt.bak in that folder, unsaved edits
// to map.autosave.txt beside them or, when that cannot be written, to the
// data folder, then the state folder.
extern const char* const AutosaveFile;
// The map file read at start.
extern std::string WorldFileRead;
// The folder the edits are written to, ending with '/' ("" is the working
// folder).
std::string EditFolder();
std::string MapFileToRead();
// The file with the working folder at start before a relative name.
std::string ShownPath(const std::string& file);
// Where unsaved edits may go, in the order they are tried; the first is
// beside the map.
std::vector<std::string> AutosaveFiles();
// One game edits a world at a time: the lock file beside the world file,
// dropped by the system when the game ends however it ends. False when
// another game holds it, or no lock is possible; this one then plays
// without the edit mode.
// The lock is taken before the world is read, on the file map.txt resolves
// to (<world>.lock); a lock file the game may not write is locked read-only,
// and when no lock is possible the edit mode says why and stays off.
bool TakeWorldLock();
bool EditingAllowed();
// The file the saves replace: map.txt in the edit folder resolved at start.
std::string WorldSaveTarget();
std::string EditingRefusal();
// The temporary files of a save a killed game left, removed and logged.
void RemoveLeftTemporaryFiles();

// After the map is loaded: the edits start from it; with the world's lock,
// the newest autosave made after it comes back as one step of unsaved edits
// and every other autosave is kept aside under a new name.
void StartEditing();
// At the end of the program: the edits not yet autosaved are written, and
// the log says where the unsaved edits are.
void FinishEditing();
