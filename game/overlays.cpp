// The doors of the parts drawn flat over the view: the HUD and the debug line.
// Their switches act on release.
#include <cstdio>

#include "actors/brekdef.h"
#include "game/parts.h"
#include "hud/compases.h"
#include "hud/debugline.h"
#include "hud/flaredef.h"
#include "hud/hearts.h"
#include "shell/Switches.h"

bool HudInput(const TInputEvent& event) {
  if (event.Kind != TInputEvent::KeyUp) return false;
  switch (event.Key) {
    case SDLK_c: ShowCompass = !ShowCompass; return true;
    case SDLK_l: ShowFlare = !ShowFlare; return true;
    case SDLK_t:
      CompassStyle += 1;
      if (CompassStyle >= CompassStyleCount) CompassStyle = 0;
      return true;
    default: return false;
  }
}

static void DrawCompass() { DrawCompassOfStyle(CompassStyle, Hero->Dir); }

void DrawHud(TWorldView) {
  if (ShowCompass) DrawCompass();
  DrawHearts();
  if (ShowFlare && HeroFacesTheSun()) DrawFlare();
}

bool DebugLineInput(const TInputEvent& event) {
  if (event.Kind != TInputEvent::KeyUp || event.Key != SDLK_d) return false;
  ShowDebug = !ShowDebug;
  return true;
}

// The main view's line counts the cells it drew.
void DrawDebugLine(TWorldView view) {
  if (!ShowDebug) return;
  char cells[32] = "";
  if (view == TWorldView::Main) snprintf(cells, sizeof cells, "Tc=%d, ", TilesDrawn);
  PrintDebugLine(cells);
}
