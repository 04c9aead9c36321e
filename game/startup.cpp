// The game's start-up, in the order the world depends on, and its shutdown.
#include <GL/gl.h>
#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "editor/editor.h"
#include "game/game.h"
#include "game/parts.h"
#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"
#include "world/file/WorldCells.h"
#include "world/file/PlayerWorld.h"

#include <vector>

namespace {

const float StartNoticeSeconds = 8.0f;

// The short form of the log's note, for the message panel's one line.
std::string StartNotice(const THeroPlace& place) {
  const std::string start = "(" + std::to_string(HeroStartX) + ", " + std::to_string(HeroStartZ) + ")";
  const std::string why = IsFileCell(Map, HeroStartX, HeroStartZ) ? " cannot be walked on" : " is not in this world";
  if (!place.Found) return "The start " + start + why + "; no cell of this world can be";
  return "The start " + start + why + ": the hero starts at (" + std::to_string(place.X) + ", " +
         std::to_string(place.Z) + ")";
}

// A world that does not hold the start cell, or holds a wall there: the hero
// starts on the walkable cell nearest to it, and the log and the screen say
// so.
void PlaceHeroInWorld() {
  const THeroPlace place = HeroPlaceIn(Map);
  const std::string note = HeroPlaceNote(Map, place);
  if (note.empty()) return;
  Log.LogStatus(note, "[GameInitGL]");
  ShowEditMessage(StartNotice(place), StartNoticeSeconds);
  if (!place.Moved) return;
  PutHeroAt(static_cast<float>(place.X), static_cast<float>(place.Z), place.Dir);
}

}  // namespace

bool MyInitalize() {
  ViewDistance = StartViewDistance;
  ComputeViewTables();
  Hero = new tbrek();
  StartMusic();
  return true;
}

void InitLight() {
  const GLfloat position[4] = {10.0f, 2.5f, 0.0f, 1.0f};
  const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 0.8f};
  const GLfloat ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    SceneLight.Position[i] = position[i];
    SceneLight.Diffuse[i] = diffuse[i];
    SceneLight.Specular[i] = 0.0f;
    SceneLight.Ambient[i] = ambient[i];
  }
  ApplyLight(SceneLight);
}

static void SetUpGLState() {
  InitGL();
  AimCamera();
  InitLight();
  Fog.FogEnabled = true;
  SetFogRange();
}

// The lock comes first: no other game saves the world between its reading
// and the lock.
static void LoadWorldMap() {
  TakeWorldLock();
  WorldFileRead = MapFileToRead();
  Log.LogStatus("Reading the world from " + ShownPath(WorldFileRead), "[LoadMap]");
  LoadMap(WorldFileRead);
  PlaceHeroInWorld();
}

// The lock and the real reading come in the map stage.
void CheckWorldFile() { CheckMapFile(MapFileToRead(true)); }

// The shell quits with its own message when a font fails.
static void BuildFonts() { SDLSystem.RunFontStage(); }

// In the order the world depends on.
const std::vector<TStartStage> StartStages = {
    {"GL defaults, light and fog", SetUpGLState},
    {"textures", LoadTextures},
    {"map", LoadWorldMap},
    {"parts", StartParts},
    {"display lists", BuildWorldLists},
    {"monsters", SpawnMonsters},
    {"fonts", BuildFonts},
};

// No stage reports a failure: a missing picture is only logged, and a map or
// a font that cannot be read ends the game from within its stage.
bool GameInitGL() {
  for (const TStartStage& stage : StartStages) stage.Run();
  return true;
}

void GameShutdown() {
  // Runs also when the start-up stopped early: release only what exists.
  FinishParts();
  bool haveGL = SDLSystem.Screen != nullptr;
  if (haveGL && MapTileLists && glIsList(MapTileLists)) glDeleteLists(MapTileLists, TileCodeCount);
  if (haveGL && TileLists && glIsList(TileLists)) glDeleteLists(TileLists, TileCodeCount);
  if (haveGL) DeleteBlockLists();
  if (haveGL && SunList && glIsList(SunList)) glDeleteLists(SunList, 1);
  if (haveGL) FreeMonsters();
  delete Hero;
  Hero = nullptr;
  FreeMusic();
}
