// A real GL window with the tile world built from textures the tests write
// (or the generated game data), shared by the world's GL tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "tests/support/testsupport.h"

class TKEBMaterial;

const int ViewWidth = 512, ViewHeight = 384;

// The flat colour of code c's picture in the fixture atlas.
Rgba AtlasColour(int code);

// Writes every catalogue picture into dir; the atlas only when asked.
void WriteFixtureTextures(const std::string& dir, bool withAtlas);

// Where screenshots go: the build's screens folder.
std::string ScreenshotPath(const std::string& name);

// Opens the window, sets the GL defaults with the game's light and builds the
// world once per process from the fixture textures.
class WorldGL : public testing::Test {
protected:
  static void SetUpTestSuite();
  void SetUp() override;
  static void Perspective();  // the game's projection and an identity view
  static void Ortho();        // -0.5 to 0.5 on x and y fills the window
};

// For its lifetime, a second material library and world lists loaded from
// the textures in dir; the fixture's are put back afterwards.
class WorldFrom {
public:
  explicit WorldFrom(const std::string& dir);
  ~WorldFrom();

private:
  TKEBMaterial* SavedMaterials;
  unsigned SavedTileLists, SavedMapTileLists, SavedBlockLists;
  std::string SavedDir;
};

inline bool SameColour(Rgba a, Rgba b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
