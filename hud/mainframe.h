// The main view's frames, which its draw and the editor's outline each set
// for themselves.
#pragma once

// The eye: the hero's camera, the scene's light taken in its frame, and the
// world flattened as the map's change of view squashes it.
void PlaceMainEye();
// From the eye to the tiles' frame: the world moved by the hero's place
// inside its cell and lifted by the walking bob, the grid's plane turned
// into the ground. The tile (Hero->CellX + dx, Hero->CellZ + dz) lies at
// (dx, dz).
void EnterTileFrame();
