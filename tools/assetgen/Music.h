// The theme song: a short tune in a few voices, synthesized and encoded
// to MP3 with libmp3lame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kThemeRate = 44100;
constexpr int kThemeBars = 24;
constexpr double kThemeSecondsPerBar = 2.0;  // 4 beats at 120 per minute
constexpr double kThemeSeconds = kThemeBars * kThemeSecondsPerBar;

// Interleaved stereo samples; starts and ends in silence so it loops
// without a click.
std::vector<int16_t> SynthesizeTheme();
bool EncodeMp3(const std::vector<int16_t>& stereo, const std::string& path, std::string* error);
