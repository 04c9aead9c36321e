// The debug line both views write at the top of the frame (d).
#pragma once

// The hero's position, look-ahead, heading and frame figures; cellCount is
// put in before the frame time ("" or "Tc=12, ").
void PrintDebugLine(const char* cellCount);
// Where the debug lines end, in window pixels up from the viewport's bottom,
// with the view's projection current.
float DebugLinesBottom();
