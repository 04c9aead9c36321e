// The theme music: heard through SDL's disk audio driver, missing, and
// switched off and on with b. Each run of this binary starts one game; CTest
// runs it once per case (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/game.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "tests/game/game_harness.h"

// The share of loud 16-bit samples in the audio written since `from`.
static double LoudShare(const std::string& file, size_t from) {
  const std::string heard = ReadFile(file);
  size_t loud = 0, samples = 0;
  for (size_t i = from & ~size_t(1); i + 1 < heard.size(); i += 2, ++samples) {
    const int16_t s = static_cast<int16_t>(static_cast<uint8_t>(heard[i]) | static_cast<uint8_t>(heard[i + 1]) << 8);
    if (s > 1000 || s < -1000) ++loud;
  }
  return samples ? static_cast<double>(loud) / samples : 0.0;
}

// Lets the audio thread write for a while; returns where the new audio starts.
static size_t Listen(const std::string& file, int ms) {
  const size_t from = ReadFile(file).size();
  SDL_Delay(ms);
  return from;
}

// The decoder restarts a stopped looping stream when asked for its status,
// so the music is checked by ear: what the disk audio driver wrote.
TEST(Music, PlaysLoopsAndTheKeyStopsAndRestartsIt) {
  TempDir dir;
  ASSERT_FALSE(PrepareGameFolder(dir).empty());
  const std::string audio = dir.File("heard.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
  LogCapture log;
  ASSERT_TRUE(StartGame(320, 240));
  ASSERT_NE(Music, nullptr);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];

  size_t from = Listen(audio, 1500);
  EXPECT_GT(ReadFile(audio).size() - from, 44100u) << "no audio was written";
  EXPECT_GT(LoudShare(audio, from), 0.05) << "the music is silent";

  ReleaseKey(SDLK_b);
  EXPECT_FALSE(MusicOn);
  SDL_Delay(400);  // what was already mixed plays out
  from = Listen(audio, 1000);
  EXPECT_LT(LoudShare(audio, from), 0.01) << "the music still plays after b";

  ReleaseKey(SDLK_b);
  EXPECT_TRUE(MusicOn);
  SDL_Delay(300);
  from = Listen(audio, 1000);
  EXPECT_GT(LoudShare(audio, from), 0.05) << "the music did not start again";
  FinishGameTests();
  SDLSystem.EndApplication();
}

TEST(Music, WithoutTheFileTheGameRunsSilentAndTheKeyDoesNothing) {
  TempDir dir;
  ASSERT_FALSE(PrepareGameFolder(dir, "themesong1.mp3").empty());
  LogCapture log;
  ASSERT_TRUE(StartGame(320, 240));
  EXPECT_EQ(Music, nullptr);
  auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "MSG : Couldn't initialize SDL : themesong1.mp3 IN : [MyInitalize]");
  ReleaseKey(SDLK_b);
  EXPECT_FALSE(MusicOn);
  RunPasses(3);
  EXPECT_TRUE(SDLSystem.Running);
  FinishGameTests();
  SDLSystem.EndApplication();
}
