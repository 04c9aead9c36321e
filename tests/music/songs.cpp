/*
 * Builds test songs and measures what comes back from them. Samples synthesized by MakeTune are
 * wrapped by WavBytes for EncodeWithLame, which passes them to the lame command through a
 * temporary file; DecodeWhole turns an mp3 back into samples. MeasureQuiet and Correlation work on
 * plain interleaved samples, so the same yardstick fits a tune and its decoded form. The functions
 * share no state.
 */
#include "tests/music/songs.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tests/support/fixtures.h"
#include "tests/support/testsupport.h"

TTune MakeTune(long rate, int channels, double seconds) {
  TTune tune;
  tune.Rate = rate;
  tune.Channels = channels;
  const size_t frames = static_cast<size_t>(seconds * rate);
  tune.Samples.resize(frames * channels);
  const int scale[] = {0, 2, 4, 5, 7, 9, 11, 12, 7, 4};
  double phase[2] = {0, 0};
  for (size_t f = 0; f < frames; ++f) {
    // The note index moves on every rate / 5 frames: at 44100 Hz, frame 8820 gives 1, so scale[1]
    // = 2 semitones, about 247 Hz. The ten notes repeat after two seconds.
    const int note = scale[(f * 5 / rate) % 10];
    const double hz = 220.0 * std::pow(2.0, note / 12.0);
    for (int c = 0; c < channels; ++c) {
      // Adding up the phase keeps the wave continuous when the note changes; computing it from f
      // would make it jump there.
      phase[c] += 2 * M_PI * hz * (c ? 1.5 : 1.0) / rate;
      const double v = 9000 * std::sin(phase[c]) + 3000 * std::sin(3 * phase[c]);
      tune.Samples[f * channels + c] = static_cast<int16_t>(v);
    }
  }
  return tune;
}

std::string WavBytes(const TTune& tune) {
  const uint32_t data = static_cast<uint32_t>(tune.Samples.size() * 2);
  std::string wav = "RIFF";
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the data
  // header make 36.
  Put32(wav, 36 + data);
  wav += "WAVEfmt ";
  Put32(wav, 16);
  Put16(wav, 1);
  Put16(wav, static_cast<uint16_t>(tune.Channels));
  Put32(wav, static_cast<uint32_t>(tune.Rate));
  Put32(wav, static_cast<uint32_t>(tune.Rate * tune.Channels * 2));
  Put16(wav, static_cast<uint16_t>(tune.Channels * 2));
  Put16(wav, 16);
  wav += "data";
  Put32(wav, data);
  wav.append(reinterpret_cast<const char*>(tune.Samples.data()), data);
  return wav;
}

bool EncodeWithLame(const TTune& tune, const std::string& options, const std::string& mp3, std::string* error) {
  const std::string wav = mp3 + ".wav", said = mp3 + ".lame.txt";
  WriteFile(wav, WavBytes(tune));
  // The options stay unquoted so that the shell splits them into separate arguments.
  const std::string command = "lame --quiet " + options + " '" + wav + "' '" + mp3 + "' >'" + said + "' 2>&1";
  const int status = std::system(command.c_str());
  *error = ReadFile(said);
  std::remove(wav.c_str());
  std::remove(said.c_str());
  return status == 0;
}

TDecoded DecodeWhole(const std::string& mp3) {
  TDecoded song;
  mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
  if (!decoder) return song;
  mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  // Clearing the formats and then allowing just 16-bit output at each rate keeps the file's own
  // rate and channel count.
  mpg123_format_none(decoder);
  const long* rates;
  size_t count;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i) mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  int encoding = 0;
  if (mpg123_open(decoder, mp3.c_str()) == MPG123_OK &&
      mpg123_getformat(decoder, &song.Rate, &song.Channels, &encoding) == MPG123_OK) {
    int16_t buffer[8192];
    size_t done = 0;
    int result;
    do {
      result = mpg123_read(decoder, buffer, sizeof buffer, &done);
      // done counts bytes, hence the half. The insert comes before the result is tested, since the
      // last read may still deliver samples.
      song.Samples.insert(song.Samples.end(), buffer, buffer + done / 2);
    } while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
    long delay = -1;
    double unused;
    mpg123_getstate(decoder, MPG123_ENC_DELAY, &delay, &unused);
    song.Gapless = delay >= 0;
  }
  mpg123_delete(decoder);
  return song;
}

TQuietness MeasureQuiet(const int16_t* samples, size_t count, int channels, int quiet) {
  TQuietness q;
  const size_t frames = count / channels;
  size_t run = 0;
  for (size_t f = 0; f < frames; ++f) {
    bool still = true;
    for (int c = 0; c < channels; ++c) still = still && std::abs(samples[f * channels + c]) <= quiet;
    run = still ? run + 1 : 0;
    q.Longest = std::max(q.Longest, run);
    // True only while no loud frame has come yet: for quiet, quiet, loud, quiet, AtStart stays 2
    // and AtEnd becomes 1.
    if (run == f + 1) q.AtStart = run;
  }
  q.AtEnd = run;
  return q;
}

double Correlation(const TTune& tune, const std::vector<int16_t>& decoded) {
  const size_t n = std::min(tune.Samples.size(), decoded.size());
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += double(tune.Samples[i]) * decoded[i];
    aa += double(tune.Samples[i]) * tune.Samples[i];
    bb += double(decoded[i]) * decoded[i];
  }
  // Dividing by both energies makes the result independent of loudness; silence or no samples
  // gives 0 instead of a division by zero.
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}
