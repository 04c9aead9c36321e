// The theme song as the game hears it: libmpg123 decodes it to raw samples.
#include <gtest/gtest.h>
#include <mpg123.h>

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

// The whole file once, as 16-bit samples at the stream's rate.
std::vector<int16_t> DecodeOnce(const std::string& mp3, long* rate, int* channels) {
  std::vector<int16_t> samples;
  mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
  int encoding = 0;
  if (!decoder) return samples;
  mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_format_none(decoder);
  mpg123_format(decoder, kThemeRate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open(decoder, mp3.c_str()) == MPG123_OK && mpg123_getformat(decoder, rate, channels, &encoding) == MPG123_OK) {
    int16_t buffer[8192];
    size_t done = 0;
    int result;
    do {
      result = mpg123_read(decoder, buffer, sizeof buffer, &done);
      samples.insert(samples.end(), buffer, buffer + done / 2);
    } while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
  }
  mpg123_delete(decoder);
  return samples;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / (to - from)) : 0;
}

}  // namespace

TEST(ThemeSong, DecodesToMusicOfTheIntendedLength) {
  long rate = 0;
  int channels = 0;
  std::vector<int16_t> samples = DecodeOnce(RunFile(TDataMaker::ThemeSong), &rate, &channels);
  ASSERT_EQ(rate, kThemeRate);
  ASSERT_EQ(channels, 2);
  ASSERT_FALSE(samples.empty());
  const size_t frame = 2, second = size_t(rate) * frame;

  // The decoder gives exact silence for the encoder's delay and padding; the
  // tune is what lies between. Its last moments fade below what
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

// The game repeats the song from its start: the tune must begin and end in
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
