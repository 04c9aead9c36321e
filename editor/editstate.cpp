// What the editor's files share, below them all: the edits, the current
// tile, and the hero's question while the editor runs.
#include "editor/editorparts.h"
#include "shell/Switches.h"
#include "world/VornaTiles.h"

TTileEdits MapEdits(Map);
uint8_t CurrentTile = codes::BrownGround;

bool HeroPassesInEditMode() { return EditMode; }
