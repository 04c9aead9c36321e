// Runs the real game's start-up in this process, in a copy of the folder the
// game runs from, and drives it one pass at a time.
#pragma once
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/KebSdlMain.h"
#include "tests/support/testsupport.h"

// Copies the generated data into a fresh folder, leaving out the named files,
// and makes it the working folder.
std::string PrepareGameFolder(const TempDir& dir, const std::string& leaveOut = "");

// The game's start-up without the full-screen question; false when it could
// not run (no display). From here until FinishGameTests() an exit of the
// process (a failed start-up ends the game) fails the test run.
bool StartGame(int width = DefaultWindowWidth, int height = DefaultWindowHeight);
void FinishGameTests();

// One game for the whole test program, in a folder of its own:
// ::testing::AddGlobalTestEnvironment(new TRunningGame).
class TRunningGame : public ::testing::Environment {
public:
  void SetUp() override {
    ASSERT_FALSE(PrepareGameFolder(Dir).empty());
    ASSERT_TRUE(StartGame()) << "needs an X display";
  }
  void TearDown() override { FinishGameTests(); }
  TempDir Dir;
};

void ReleaseKey(SDLKey key);  // one pass with a key release
void HoldKey(SDLKey key);     // one pass with a key press (the key stays down)
void LiftKey(SDLKey key);     // one pass with the key coming up again
void RunPasses(int n);
// Between tests: back to the main view, unpaused, the frame limiter off.
void BackToPlay();
// The window resized as a player resizes it, the passes run until settled.
void ResizeWindow(int width, int height);
// Passes until no event waits (a full-screen switch queues several).
void SettleEvents();

// The game window's back buffer as RGB bytes, rows from the bottom up.
std::vector<unsigned char> BackBufferRgb();
