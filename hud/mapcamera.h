// The map camera: which cell is the map view's centre (the hero's cell and
// the scrolled offset), how far it stands (the zoom and its cap), the keys
// that scroll and zoom it, and which cell lies under the pointer. The map
// view draws through it and the editor asks it; neither asks the other.
// Its state is the Map global's MapOffsetX, MapOffsetZ and MapZoom.
#pragma once
#include <cstdint>

// The camera stands this far from the map at zoom 0, 2 more per step.
const double MapCameraDistance = 20.0;
// The largest map zoom: the whole grid in view from any of its cells.
int32_t MapZoomCap();

// The view's centre cell: the hero's cell moved by the scrolled offset.
int64_t MapCentreX();
int64_t MapCentreZ();

// Cells drawn each side of the view's centre at this zoom and window.
struct TMapReach {
  int64_t Across, Up;
};
TMapReach MapReach();

// Looks at the map tilted by tilt (edge-on at 90, flat at 180), lifted by
// lift, on the model-view matrix.
void ApplyMapCamera(int32_t tilt, int32_t lift);
// Moves the map view's frame onto the tile (x, z), lifted off the map.
void TranslateToTile(int32_t x, int32_t z, float lift);

// The map view's cell under the mouse pointer; false off the map and on a
// panel that takes clicks.
bool MapCellUnderPointer(int32_t& x, int32_t& z);

// A rectangle drawn flat over the view that takes the clicks on it (the edit
// panel), in window pixels from the bottom left; an empty one takes none.
struct TFlatRect {
  int Left, Bottom, Width, Height;
};
void SetClickPanel(const TFlatRect& panel);
bool PointerOnClickPanel();

// A frame's scrolling and zooming in the map view at a reading of the frame
// clock (milliseconds): the arrow keys scroll, Page Up and Page Down zoom,
// even while paused; outside the map view a held key is forgotten.
void MapCameraTick(float now);
