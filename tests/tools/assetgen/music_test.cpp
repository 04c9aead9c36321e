// The theme song as the game hears it: smpeg decodes it through SDL's
// disk audio driver into a file of raw samples.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <smpeg/smpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/testsupport.h"
#include "tests/tools/assetgen/assets_support.h"
#include "tools/assetgen/Music.h"

namespace {

// Plays the file once, as fast as the decoder goes; the samples are 16-bit
// stereo at the stream's rate.
std::vector<int16_t> DecodeOnce(const std::string& mp3, const TempDir& dir, int* rate) {
  std::string capture = dir.File("audio.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0) return {};
  SMPEG_Info info;
  SMPEG* music = SMPEG_new(mp3.c_str(), &info, 1);
  if (!music || SMPEG_error(music)) {
    if (music) SMPEG_delete(music);
    SDL_Quit();
    return {};
  }
  *rate = std::strstr(info.audio_string, "44100Hz") ? 44100 : 0;  // "MPEG-1 Layer 3 128kbit/s 44100Hz stereo"
  SMPEG_enableaudio(music, 1);
  SMPEG_enablevideo(music, 0);
  SMPEG_loop(music, 0);
  SMPEG_play(music);
  for (int waited = 0; SMPEG_status(music) == SMPEG_PLAYING && waited < 120000; waited += 10) SDL_Delay(10);
  SMPEG_delete(music);
  SDL_Quit();
  std::string bytes = ReadFile(capture);
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / (to - from)) : 0;
}

}  // namespace

TEST(ThemeSong, DecodesToMusicOfTheIntendedLength) {
  TempDir dir;
  int rate = 0;
  std::vector<int16_t> samples = DecodeOnce(DataFile("themesong1.mp3"), dir, &rate);
  ASSERT_EQ(rate, kThemeRate);
  ASSERT_FALSE(samples.empty());
  const size_t frame = 2, second = size_t(rate) * frame;

  // The driver writes exact silence before the stream starts and after it
  // ends; the tune is what lies between. Its last moments fade below what
  // a 16-bit sample can hold, so it may end a little before its full length.
  size_t first = 0, last = samples.size();
  while (first < last && samples[first] == 0) ++first;
  while (last > first && samples[last - 1] == 0) --last;
  double seconds = double(last - first) / second;
  EXPECT_GT(seconds, kThemeSeconds - 1.0);
  EXPECT_LE(seconds, kThemeSeconds);
  EXPECT_GE(kThemeSeconds, 30);
  EXPECT_LE(kThemeSeconds, 90);

  // Sound throughout: no stretch of two seconds is silent.
  for (size_t at = first; at + 2 * second <= first + size_t((kThemeSeconds - 1) * second); at += second)
    EXPECT_GT(Rms(samples, at, at + 2 * second), 600) << "silent near second " << (at - first) / second;
}

// smpeg repeats the file from its start: the tune must begin and end in
// silence and get there without a jump, or every repeat clicks.
TEST(ThemeSong, StartsAndEndsInSilenceSoItLoopsWithoutAClick) {
  std::vector<int16_t> tune = SynthesizeTheme();
  ASSERT_EQ(tune.size(), size_t(kThemeSeconds * kThemeRate) * 2);
  const size_t frame = 2, millisecond = kThemeRate / 1000 * frame;
  auto largestStep = [&](size_t from, size_t to) {
    int step = 0;
    for (size_t i = from + frame; i < to; ++i) step = std::max(step, std::abs(tune[i] - tune[i - frame]));
    return step;
  };
  for (size_t i : {size_t(0), size_t(1), tune.size() - 2, tune.size() - 1}) EXPECT_EQ(tune[i], 0) << i;
  EXPECT_LT(largestStep(0, millisecond), 1000);
  EXPECT_LT(largestStep(tune.size() - millisecond, tune.size()), 1000);
}
