// The HUD's pieces have their places in a 4:3 window. In a window of another
// shape each keeps its distances from its own corner, measured in window
// heights, as in a 4:3 window as high as this one; their size already
// follows the height.
#pragma once

enum class THudSide { Left, Right };

// Shifts the projection sideways for the pieces kept by the given side's
// corner; EndHudCorner puts it back. Nothing moves in a 4:3 viewport.
void BeginHudCorner(THudSide side);
void EndHudCorner();
