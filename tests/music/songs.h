// Songs made at test time the way files in the wild are: a tune synthesized
// here, written as a WAV file and encoded by the lame command.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TTune {
  std::vector<int16_t> Samples;  // interleaved when stereo
  long Rate = 0;
  int Channels = 0;
  size_t Frames() const { return Channels ? Samples.size() / Channels : 0; }
};

// A tune that is loud all through: a note every fifth of a second, the
// second channel a fifth above the first.
TTune MakeTune(long rate, int channels, double seconds);

// The tune as a 16-bit PCM WAV file.
std::string WavBytes(const TTune& tune);

// Encodes `tune` with `lame <options>` into `mp3`; false (and lame's words
// in `error`) when lame failed.
bool EncodeWithLame(const TTune& tune, const std::string& options, const std::string& mp3, std::string* error);

// The whole file decoded once by libmpg123 as 16-bit samples, with the
// encoder's delay and padding left out when the file records them.
struct TDecoded {
  std::vector<int16_t> Samples;
  long Rate = 0;
  int Channels = 0;
  bool Gapless = false;
};
TDecoded DecodeWhole(const std::string& mp3);

// In sample frames: the longest run in which every channel stays within
// `quiet` of zero, and the quiet runs at both ends.
struct TQuietness {
  size_t Longest = 0, AtStart = 0, AtEnd = 0;
};
TQuietness MeasureQuiet(const int16_t* samples, size_t count, int channels, int quiet = 256);

// The tune against what became of it: the correlation of the two at no
// offset, 1 for the same wave.
double Correlation(const TTune& tune, const std::vector<int16_t>& decoded);
