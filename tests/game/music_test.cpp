// The theme music: heard through SDL's disk audio driver, missing, and
// switched off and on with b. Each run of this binary starts one game; CTest
// runs it once per case (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/game.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "tests/game/game_harness.h"

TEST(Music, PlaysLoopsAndTheKeyStopsAndRestartsIt) {
  TempDir dir;
  ASSERT_FALSE(PrepareGameFolder(dir).empty());
  const std::string audio = dir.File("heard.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  LogCapture log;
  ASSERT_TRUE(StartGame(320, 240));
  ASSERT_NE(Music, nullptr);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
  EXPECT_EQ(SMPEG_status(Music), SMPEG_PLAYING);
  SDL_Delay(1500);
  const std::string heard = ReadFile(audio);
  ASSERT_GT(heard.size(), 44100u);
  size_t loud = 0;
  for (size_t i = 0; i + 1 < heard.size(); i += 2) {
    int16_t sample = static_cast<int16_t>(static_cast<uint8_t>(heard[i]) | static_cast<uint8_t>(heard[i + 1]) << 8);
    if (sample > 1000 || sample < -1000) ++loud;
  }
  EXPECT_GT(loud, heard.size() / 200) << "the music is silent";

  ReleaseKey(SDLK_b);
  EXPECT_FALSE(MusicOn);
  EXPECT_NE(SMPEG_status(Music), SMPEG_PLAYING);
  ReleaseKey(SDLK_b);
  EXPECT_TRUE(MusicOn);
  EXPECT_EQ(SMPEG_status(Music), SMPEG_PLAYING);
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
  EXPECT_EQ(errors[0].rfind("MSG : Couldn't initialize SDL : ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find(" IN : [MyInitalize]"), std::string::npos);
  ReleaseKey(SDLK_b);
  EXPECT_FALSE(MusicOn);
  RunPasses(3);
  EXPECT_TRUE(SDLSystem.Running);
  SDLSystem.EndApplication();
}
