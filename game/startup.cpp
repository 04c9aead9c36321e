// The game's start-up, in the order the world depends on, and its shutdown.
#include <GL/gl.h>
#include <cstdio>
#include <string>

#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "game/game.h"
#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

SMPEG* Music = nullptr;
SMPEG_Info MusicInfo;
const char* const MusicFile = "themesong1.mp3";
const char* const MapFile = "map.txt";

// ---- The music file: a clean run of MPEG audio frames --------------------
// smpeg corrupts its heap on some files that are not MPEG audio (random
// bytes abort the program inside SMPEG_new), so the file is walked frame by
// frame first and handed to the decoder only when every frame header holds.

static const uint16_t FrameBitrates[5][15] = {  // kbit/s by bitrate index
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG 1 layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG 1 layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG 1 layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG 2 layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};         // MPEG 2 layers II, III
static const uint32_t FrameRates[3] = {44100, 48000, 32000};

// The length in bytes of the frame whose header starts at p, or 0 when the
// four bytes are not a frame header this game can take.
static size_t MpegFrameLength(const uint8_t* p) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
  int version = (p[1] >> 3) & 3, layer = 4 - ((p[1] >> 1) & 3);  // version 3 is MPEG 1
  int bitrateIndex = p[2] >> 4, rateIndex = (p[2] >> 2) & 3, padding = (p[2] >> 1) & 1;
  if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
  bool mpeg1 = version == 3;
  int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
  uint32_t bitrate = FrameBitrates[table][bitrateIndex] * 1000u;
  uint32_t rate = FrameRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  if (layer == 1) return (12 * bitrate / rate + padding) * 4;
  return (layer == 3 && !mpeg1 ? 72 : 144) * bitrate / rate + padding;
}

// True for an optional ID3v2 tag followed by whole frames up to the end,
// where a cut-off last frame or an ID3v1 tag may stand.
static bool MusicFileIsMpegAudio(const std::string& name) {
  FILE* file = fopen(name.c_str(), "rb");
  if (!file) return false;
  std::string bytes;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  fclose(file);
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t size = bytes.size(), at = 0;
  if (size >= 10 && bytes.compare(0, 3, "ID3") == 0)
    at = 10 + ((data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F));
  size_t frames = 0;
  while (at + 4 <= size) {
    size_t length = MpegFrameLength(data + at);
    if (length == 0) break;
    at += length;
    ++frames;
  }
  bool tail = at >= size || (size - at == 128 && bytes.compare(at, 3, "TAG") == 0) || at + 4 > size;
  return frames > 0 && tail;
}

static void StartMusic() {
  if (SDL_Init(SDL_INIT_AUDIO) < 0) {
    Log.LogError(FormatMsg("Couldn't initialize SDL : %s", SDL_GetError()), "[MyInitalize]");
    return;
  }
  Music = MusicFileIsMpegAudio(MusicFile) ? SMPEG_new(MusicFile, &MusicInfo, 1) : nullptr;
  // The decoder hands back a stream even for a missing or unreadable file
  // and reports the trouble through its error text, which is not always
  // printable; the log names the file instead.
  if (!Music || SMPEG_error(Music)) {
    if (Music) SMPEG_delete(Music);
    Music = nullptr;
    Log.LogError(FormatMsg("Couldn't initialize SDL : %s", MusicFile), "[MyInitalize]");
    return;
  }
  SMPEG_enableaudio(Music, 1);
  SMPEG_enablevideo(Music, 0);
  SMPEG_setvolume(Music, 100);
  SMPEG_loop(Music, 1);
  if (MusicOn) SMPEG_play(Music);
}

bool MyInitalize() {
  ViewDistance = 10;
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

void SetFogRange() {
  Fog.FogColor[0] = 0.71f;
  Fog.FogColor[1] = 0.71f;
  Fog.FogColor[2] = 0.75f;
  Fog.FogMode = 2;
  Fog.FogStart = IsGeForce ? ViewDistance / 2.0f : 1.0f;
  Fog.FogEnd = static_cast<float>(ViewDistance - 2);
  if (Fog.FogEnabled) ApplyFog();
}

bool GameInitGL() {
  InitGL();
  AimCamera();
  InitLight();
  Fog.FogEnabled = true;
  SetFogRange();
  LoadTextures();
  LoadMap(MapFile);
  BuildWorldLists();
  SpawnMonsters();
  return true;
}

void GameShutdown() {
  // Runs also when the start-up stopped early: release only what exists.
  bool haveGL = SDLSystem.Screen != nullptr;
  if (haveGL && MapTileLists && glIsList(MapTileLists)) glDeleteLists(MapTileLists, TileCodeCount);
  if (haveGL && TileLists && glIsList(TileLists)) glDeleteLists(TileLists, TileCodeCount);
  if (haveGL && SunList && glIsList(SunList)) glDeleteLists(SunList, 1);
  if (haveGL) FreeMonsters();
  delete Hero;
  Hero = nullptr;
  if (Music) SMPEG_delete(Music);
  Music = nullptr;
}
