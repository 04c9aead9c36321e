// The map view, one part of the game: Tab's change from play into the map
// and back, the keys that scroll and zoom it, and the map drawn from above.
// The game joins it by its doors in the table of parts; the editor asks its
// camera (hud/mapview/mapcamera.h). Its state is the map record's view
// fields (MapOffsetX, MapOffsetZ, MapZoom, MapRadius, MapTransition) and
// the phase of its change of view, which alone sets MapView.
#pragma once
#include <cstdint>

#include "hud/doors.h"

// The change of view in Map.MapTransition: the world flattens from 0 to
// WorldFlatTilt, then the map turns from edge-on at WorldFlatTilt to flat at
// MapFlatTilt, MapTiltStep a frame each way, and holds.
const int32_t MapTiltStep = 3;
const int32_t WorldFlatTilt = 90;
const int32_t MapFlatTilt = 180;
// The map's tilt a frame further on, towards flat.
int32_t NextMapTilt(int32_t tilt);

// The view the frames show: the main view, also while it flattens the
// world into the map, then the map.
TWorldView ShownView();
// Tab: into the map, everyone standing still, or back to play.
void SwitchView();

// Cells the last map view visited.
extern int32_t MapCellsVisited;

// ---- Its doors -------------------------------------------------------------
// Tab, on release.
bool MapViewInput(const TInputEvent& event);
// The held keys at a reading of the frame clock (milliseconds): the arrow
// keys scroll, Page Up and Page Down zoom, even while paused; outside the
// map view a held key is forgotten.
void SteerMapView(float now);
// The change of view a frame further on.
void TickMapView(float now);
// The map's cells, the hero's and the monsters' markers.
void DrawMapView(TWorldView view);
