// The change of view between play and the map, and Tab that starts it.
#include "hud/mapview/mapview.h"

#include "hud/mapview/mapcamera.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "world/file/TileMap.h"

namespace {

// Into the map, the world flattens over 30 frames and lies flat one more;
// the map then takes over the frames.
enum class TMapPhase { Play, Flattening, LyingFlat, Map };
TMapPhase Phase = TMapPhase::Play;

void EnterPhase(TMapPhase phase) {
  Phase = phase;
  MapView = phase != TMapPhase::Play;
}

}  // namespace

// The climb stops at flat; a tilt one short of it holds too.
int32_t NextMapTilt(int32_t tilt) { return tilt < MapFlatTilt - 1 ? tilt + MapTiltStep : tilt; }

TWorldView ShownView() { return Phase == TMapPhase::Map ? TWorldView::Map : TWorldView::Main; }

void SwitchView() {
  EnterPhase(MapView ? TMapPhase::Play : TMapPhase::Flattening);
  Map.MapOffsetX = 0;
  Map.MapOffsetZ = 0;
  Map.MapZoom = 0;
  Map.MapTransition = 0;
  Map.MapRadius = 6;
  SDLSystem.Paused = MapView;  // everyone stands still while the map is on
}

bool MapViewInput(const TInputEvent& event) {
  if (event.Kind != TInputEvent::KeyUp || event.Key != SDLK_TAB) return false;
  SwitchView();
  return true;
}

void TickMapView(float) {
  switch (Phase) {
    case TMapPhase::Play: break;
    case TMapPhase::Flattening:
      if (Map.MapTransition < WorldFlatTilt)
        Map.MapTransition += MapTiltStep;
      else
        EnterPhase(TMapPhase::LyingFlat);
      break;
    case TMapPhase::LyingFlat: EnterPhase(TMapPhase::Map); break;
    case TMapPhase::Map: Map.MapTransition = NextMapTilt(Map.MapTransition); break;
  }
}
