// The editor's parts, shared by its files and its tests: the game itself
// reaches the editor through the doors in editor/editor.h. Its files call
// downward only, from editoutline on top through editmode, editsave,
// worldfollow and the panel to the table of actions and editstate.
#pragma once
#include <cstdint>
#include <string>

#include "editor/editor.h"
#include "world/file/WorldSharing.h"
#include "world/file/TileEdits.h"

extern TTileEdits MapEdits;
extern uint8_t CurrentTile;

// How long the editor's notices stay on the message panel, in seconds.
const float EditNoticeSeconds = 10.0f;
// n and the word, one or many: "1 cell", "2 cells".
std::string Plural(size_t n, const char* one, const char* many);
std::string UnsavedEditsText(size_t n);

void ToggleEditMode();
// The cell the outline marks in the main view: one cell ahead of where the
// hero stands, as a step forward from there would look into it.
void CellAheadOfHero(int32_t& x, int32_t& z);
// The answer to the hero's question while the editor runs: in the edit mode
// it passes through blocks and monsters.
bool HeroPassesInEditMode();

bool SaveMap();
void AutosaveIfDue(float now);

// The game follows its world file (editor/worldfollow.cpp): from now on the
// resolved file is watched, and a change another program has finished
// writing is shown within a second, the unsaved edits on top of it.
void FollowWorldFile(const std::string& resolvedFile);
void FollowWorldTick(float now);
// Reads the world file and, when it is not the world the edits were made
// on, shows it with the edits on top. False when it was not taken: error
// says why the reader refused it, or is empty when the file was busy.
bool TakeWorldFrom(const std::string& file, std::string& error);

// The cells this game's saves changed, for the outside saves that set them
// back (editor/worldfollow.cpp).
extern TGameSaves GameSaves;
// Copies of worlds taken in that could not be kept beside the world when
// they came (a full disk): written now. False, and error says which and
// why, while one still cannot be: a save then would write over it.
bool KeepWorldsNotYetKept(std::string& error);

// The panel's line on the outlined cell: ahead of the hero, or under the
// pointer on the map; it says when the cell takes no paint.
std::string OutlinedCellLine();
// The pointer lies on the edit panel drawn last: the panel takes its clicks.
bool PointerOnEditPanel();
// The panel over either view, with the line on the outlined cell (empty
// out of the edit mode).
void DrawEditPanel(const std::string& outlined);
