// The theme music: heard through SDL's disk audio driver, missing, and
// switched off and on with b. Each run of this binary starts one game; CTest
// runs it once per case (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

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

static size_t ReadFileSize(const std::string& file) {
  struct stat info;
  return stat(file.c_str(), &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
}

// Lets the audio thread write for a while; returns where the new audio starts.
static size_t Listen(const std::string& file, int ms) {
  const size_t from = ReadFile(file).size();
  SDL_Delay(ms);
  return from;
}

// Prepares the game folder and sends the game's audio to a file in it, one
// buffer every `delayMs`; empty when the folder could not be made.
static std::string AudioToDisk(const TempDir& dir, const char* delayMs) {
  if (PrepareGameFolder(dir).empty()) return "";
  const std::string audio = dir.File("heard.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", delayMs, 1);
  return audio;
}

// The music is checked by ear: what the disk audio driver wrote.
TEST(Music, PlaysLoopsAndTheKeyStopsAndRestartsIt) {
  TempDir dir;
  const std::string audio = AudioToDisk(dir, "150");
  ASSERT_FALSE(audio.empty());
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

// The theme as the decoder gives it, read here on its own from the file: the
// measure of the song's own silence. Runs while the game's audio device is
// open, since the decoder mixes in the device's format.
struct Song {
  std::vector<int16_t> samples;
  int channels = 0, rate = 0;
};

static Song DecodeSong(const std::string& file) {
  Song song;
  SMPEG_Info info;
  SMPEG* stream = SMPEG_new(file.c_str(), &info, 0);
  SDL_AudioSpec audio;
  if (SMPEG_error(stream) || !SMPEG_wantedSpec(stream, &audio)) return song;
  song.channels = audio.channels;
  song.rate = audio.freq;
  SMPEG_enableaudio(stream, 1);
  SMPEG_setvolume(stream, 100);
  SMPEG_actualSpec(stream, &audio);
  SMPEG_play(stream);
  int16_t buffer[8192];
  int n;
  do {
    memset(buffer, 0, sizeof buffer);
    n = SMPEG_playAudio(stream, reinterpret_cast<Uint8*>(buffer), sizeof buffer);
    song.samples.insert(song.samples.end(), buffer, buffer + n / 2);
  } while (n == sizeof buffer || SMPEG_status(stream) == SMPEG_PLAYING);
  SMPEG_delete(stream);
  return song;
}

// A sample frame is quiet when every channel is within this of zero.
static const int Quiet = 256;

static bool QuietFrame(const int16_t* frame, int channels) {
  for (int c = 0; c < channels; ++c)
    if (frame[c] > Quiet || frame[c] < -Quiet) return false;
  return true;
}

// In sample frames: the longest quiet run, and the quiet runs at both ends.
struct Quietness {
  size_t longest = 0, atStart = 0, atEnd = 0;
};

static Quietness MeasureQuiet(const int16_t* samples, size_t count, int channels) {
  Quietness q;
  size_t frames = count / channels, run = 0;
  for (size_t f = 0; f < frames; ++f) {
    run = QuietFrame(samples + f * channels, channels) ? run + 1 : 0;
    q.longest = std::max(q.longest, run);
    if (run == f + 1) q.atStart = run;
  }
  q.atEnd = run;
  return q;
}

// The disk audio driver writes what would be heard; a short delay per buffer
// lets it write several passes of the theme in a few seconds.
TEST(Music, TheThemeRepeatsWithoutAGap) {
  TempDir dir;
  const std::string audio = AudioToDisk(dir, "10");
  ASSERT_FALSE(audio.empty());
  LogCapture log;
  ASSERT_TRUE(StartGame(320, 240));
  ASSERT_NE(Music, nullptr);
  const Song song = DecodeSong("themesong1.mp3");
  ASSERT_GT(song.samples.size(), size_t(song.rate) * song.channels) << "the theme is shorter than a second";
  const Quietness own = MeasureQuiet(song.samples.data(), song.samples.size(), song.channels);
  ASSERT_LT(own.atStart + own.atEnd, song.samples.size() / song.channels / 2) << "the theme is mostly silence";

  // The device plays silence while the game starts, before the theme begins:
  // that is no gap. From the theme's first sound on, two and a half passes,
  // so that two seams are heard.
  const size_t frameBytes = 2 * song.channels, passBytes = song.samples.size() * 2;
  std::string heard;
  size_t first = 0, wanted = passBytes * 5 / 2;
  for (int wait = 0; wait < 6000 && heard.size() < first + wanted; ++wait) {
    SDL_Delay(50);
    if (ReadFileSize(audio) < first + wanted) continue;
    heard = ReadFile(audio);
    first = MeasureQuiet(reinterpret_cast<const int16_t*>(heard.data()), heard.size() / 2, song.channels).atStart *
            frameBytes;
  }
  ASSERT_GE(heard.size(), first + wanted) << "the disk audio driver stopped writing";
  ASSERT_GE(first, own.atStart * frameBytes);
  const std::string theme = heard.substr(first - own.atStart * frameBytes, wanted);
  const Quietness q = MeasureQuiet(reinterpret_cast<const int16_t*>(theme.data()), theme.size() / 2, song.channels);

  const size_t tenth = song.rate / 10;
  EXPECT_LE(q.longest, std::max(own.longest, own.atStart + own.atEnd) + tenth)
      << "a gap of " << q.longest * 1000 / song.rate << " ms";
  // Each pass is the song itself, from its first sample.
  for (size_t pass = 0; pass < 2; ++pass)
    EXPECT_EQ(theme.compare(pass * passBytes, passBytes, reinterpret_cast<const char*>(song.samples.data()), passBytes), 0)
        << "pass " << pass + 1 << " differs from the song";
  EXPECT_TRUE(log.Errors().empty());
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
