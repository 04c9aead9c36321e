// The editor's parts, shared by its files and its tests: the game itself
// reaches the editor through the doors in game/game.h.
#pragma once
#include <cstdint>
#include <string>

#include "world/TileEdits.h"

#include "game/game.h"

extern TTileEdits MapEdits;
extern uint8_t CurrentTile;

void ToggleEditMode();
// The cell the outline marks in the main view: the one a step forward tests.
void LookAheadCell(int32_t& x, int32_t& z);
// The answer to the hero's question while the editor runs: in the edit mode
// it passes through blocks and monsters.
bool HeroPassesInEditMode();

bool SaveMap();
void AutosaveIfDue(float now);

// The panel's line on the outlined cell: ahead of the hero, or under the
// pointer on the map; it says when the cell takes no paint.
std::string OutlinedCellLine();
