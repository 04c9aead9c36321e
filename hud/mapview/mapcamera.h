// The map view's camera: which cell is the map's centre, how far the camera
// stands (the zoom and its cap), the keys that scroll and zoom it, and which
// cell lies under the pointer. The map view draws through it and the editor
// asks it. Its state is the Map global's MapOffsetX, MapOffsetZ and MapZoom.
//
// The map centres on Hero->CellX, Hero->CellZ, the cell the main view draws
// around (the hero's place truncated); the markers sit on the tile the hero
// stands on, StandingCell (its place rounded). The two differ past a cell's
// middle, and the map has always drawn them so.
#pragma once
#include <cstdint>

// The camera stands this far from the map at zoom 0, 2 more per step.
const double MapCameraDistance = 20.0;
// The largest map zoom: the whole grid in view from any of its cells.
int32_t MapZoomCap();
// The smallest map zoom Page Down reaches: the closest view whose cells
// still cover the window.
int32_t MapZoomFloor();

// The view's centre cell: Hero->CellX, Hero->CellZ moved by the scrolled
// offset.
int64_t MapCentreX();
int64_t MapCentreZ();

// Cells drawn each side of the view's centre at this zoom and window: 7 +
// zoom across and 5 + zoom up and down in a 4:3 window, and across as many
// more as a wider window shows beside that picture.
struct TMapReach {
  int64_t Across, Up;
};
TMapReach MapReach();

// Loads the map's camera on the model-view matrix: the map at its tilt,
// lifted as far as its next step takes it.
void PlaceMapCamera();
// Moves the map view's frame onto the tile (x, z), lifted off the map.
void TranslateToTile(int32_t x, int32_t z, float lift);

// The map view's cell under the mouse pointer, from the camera's own
// numbers (no GL state is read); false off the map and on a panel that
// takes clicks.
bool MapCellUnderPointer(int32_t& x, int32_t& z);

// A rectangle drawn flat over the view that takes the clicks on it (the edit
// panel), in window pixels from the bottom left; an empty one takes none.
struct TFlatRect {
  int Left, Bottom, Width, Height;
};
void SetClickPanel(const TFlatRect& panel);
bool PointerOnClickPanel();
