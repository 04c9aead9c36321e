/*
 * Synthesizes the theme as stereo samples and encodes them to MP3 with LAME. Parse turns the text
 * scores into timed notes; Lead, Bass, Harp and Drums then add their voices to the two buffers of
 * one Mixer. The sums are floating point and are scaled once at the end by the loudest sample, so
 * a level in one voice matters only relative to the others. The melody sections begin at bars 0, 8
 * and 16, and ChordOfBar must follow the same layout.
 */
#include "tools/assetgen/Music.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/assetgen/Noise.h"

namespace {

const double kPi = 3.14159265358979;
const double kEighth = kThemeSecondsPerBar / 8;

struct Note {
  double Start, Length;
  int Midi;  // -1 for a rest
};

int MidiOf(const std::string& name) {
  // Semitones above C; with the octave, A4 gives 12 * 5 + 9 = 69 and G#4 gives 68. Names need a
  // capital letter and a one-digit octave.
  static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int n = steps[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') n += 1, ++i;
  return 12 * (name[i] - '0' + 1) + n;
}

// A tune written as "E5:2 A4:1 r:2 ...", lengths in eighth notes.
std::vector<Note> Parse(const std::string& score, double start) {
  std::vector<Note> notes;
  std::istringstream in(score);
  std::string token;
  double t = start;
  while (in >> token) {
    size_t colon = token.find(':');
    double len = std::stod(token.substr(colon + 1)) * kEighth;
    std::string name = token.substr(0, colon);
    if (name != "r") notes.push_back({t, len, MidiOf(name)});
    t += len;
  }
  return notes;
}

double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Eight bars of eight eighths, set apart by double spaces. The space closing the first literal is
// needed: without it G4:2 and E5:2 would join, and stod would read 2E5 as 200000.
const char* kVerse =
    "E5:2 A4:1 B4:1 C5:2 B4:1 A4:1  C5:3 A4:1 F4:2 A4:2  G4:2 C5:1 D5:1 E5:2 D5:1 C5:1  D5:4 B4:2 G4:2 "
    "E5:2 A5:2 G5:1 E5:1 C5:2  F5:2 E5:1 D5:1 C5:2 A4:2  B4:2 G#4:1 A4:1 B4:2 E5:2  A4:6 r:2";
const char* kBridge =
    "A4:2 C5:2 F5:3 E5:1  D5:2 B4:2 G4:2 B4:2  C5:2 E5:2 G5:3 F5:1  E5:4 C5:2 A4:2 "
    "D5:2 F5:2 A5:2 F5:2  G5:2 F5:1 E5:1 D5:2 B4:2  C5:2 E5:2 G5:2 C6:2  B5:4 G#5:2 E5:2";
// Same as kVerse except for the last bar, which stops halfway like the other voices.
const char* kLastVerse =
    "E5:2 A4:1 B4:1 C5:2 B4:1 A4:1  C5:3 A4:1 F4:2 A4:2  G4:2 C5:1 D5:1 E5:2 D5:1 C5:1  D5:4 B4:2 G4:2 "
    "E5:2 A5:2 G5:1 E5:1 C5:2  F5:2 E5:1 D5:1 C5:2 A4:2  B4:2 G#4:1 A4:1 B4:2 E5:2  A4:4 r:4";

// One chord per bar as its root and the intervals above it.
struct Chord {
  const char* Root;
  int Third, Fifth;
};
const Chord kVerseChords[] = {{"A2", 3, 7}, {"F2", 4, 7}, {"C3", 4, 7}, {"G2", 4, 7},
                              {"A2", 3, 7}, {"F2", 4, 7}, {"E2", 4, 7}, {"A2", 3, 7}};
const Chord kBridgeChords[] = {{"F2", 4, 7}, {"G2", 4, 7}, {"C3", 4, 7}, {"A2", 3, 7},
                               {"D3", 3, 7}, {"G2", 4, 7}, {"C3", 4, 7}, {"E2", 4, 7}};

const Chord& ChordOfBar(int bar) {
  // Bars 8 to 15 are the bridge; bar 17 takes verse chord 1.
  return bar / 8 == 1 ? kBridgeChords[bar % 8] : kVerseChords[bar % 8];
}

class Mixer {
 public:
  // Right copies Left, which works because Left is declared first.
  explicit Mixer(double seconds) : Left(size_t(seconds * kThemeRate), 0.0), Right(Left) {}
  std::vector<double> Left, Right;

  // Adds a voice from start for length seconds plus its release.
  template <class Wave>
  void Add(double start, double length, double release, double pan, Wave wave) {
    size_t from = size_t(start * kThemeRate), to = std::min(Left.size(), size_t((start + length + release) * kThemeRate));
    for (size_t i = from; i < to; ++i) {
      double t = double(i - from) / kThemeRate;
      // The gate is 1 while the note is held, then falls in a line to 0: with release 0.12 it is
      // 0.5 at 0.06 seconds past length.
      double s = wave(t, t < length ? 1.0 : std::max(0.0, 1 - (t - length) / release));
      // At pan 0.35 the left gets 0.65 and the right 1.35 of the voice.
      Left[i] += s * (1 - pan);
      Right[i] += s * (1 + pan);
    }
  }
};

void Lead(Mixer& mix, const std::vector<Note>& notes) {
  for (const Note& n : notes) {
    double f = Frequency(n.Midi);
    mix.Add(n.Start, n.Length * 0.92, 0.12, 0.0, [f](double t, double gate) {
      double vib = 1 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t * 3);
      double ph = 2 * kPi * f * vib * t;
      double tone = std::sin(ph) + 0.3 * std::sin(3 * ph) + 0.12 * std::sin(5 * ph) + 0.2 * std::sin(2 * ph);
      // Starting from zero over 15 milliseconds avoids a click; the tone then sinks towards three
      // quarters.
      double attack = std::min(1.0, t / 0.015), decay = 0.75 + 0.25 * std::exp(-t * 4);
      return 0.22 * tone * attack * decay * gate;
    });
  }
}

void Bass(Mixer& mix, int bars) {
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& ch = ChordOfBar(bar);
    int root = MidiOf(ch.Root);
    int pattern[] = {root, root + 12, root + ch.Fifth, root + 12};
    int beats = bar == bars - 1 ? 2 : 4;
    for (int beat = 0; beat < beats; ++beat) {
      double f = Frequency(pattern[beat]);
      double start = bar * kThemeSecondsPerBar + beat * 2 * kEighth;
      mix.Add(start, 2 * kEighth * 0.8, 0.05, 0.0, [f](double t, double gate) {
        double ph = std::fmod(f * t, 1.0);
        // A triangle wave from 1 at ph = 0 to -1 at 0.5 and back.
        double tri = 4 * std::fabs(ph - 0.5) - 1;
        return 0.3 * tri * std::exp(-t * 3) * std::min(1.0, t / 0.005) * gate;
      });
    }
  }
}

void Harp(Mixer& mix, int bars) {
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& ch = ChordOfBar(bar);
    int root = MidiOf(ch.Root) + 12;
    // For A2 the harp climbs 57, 60, 64, 69, 72 and returns over 64, 69, 60.
    int tones[] = {root, root + ch.Third, root + ch.Fifth, root + 12, root + ch.Third + 12,
                   root + ch.Fifth, root + 12, root + ch.Third};
    int steps = bar == bars - 1 ? 4 : 8;
    for (int i = 0; i < steps; ++i) {
      double f = Frequency(tones[i]);
      mix.Add(bar * kThemeSecondsPerBar + i * kEighth, kEighth * 2, 0.2, 0.35, [f](double t, double gate) {
        double ph = 2 * kPi * f * t;
        return 0.09 * (std::sin(ph) + 0.25 * std::sin(2 * ph)) * std::exp(-t * 5) *
               std::min(1.0, t / 0.004) * gate;
      });
    }
  }
}

void Drums(Mixer& mix, int bars) {
  for (int bar = 0; bar < bars; ++bar) {
    int eighths = bar == bars - 1 ? 4 : 8;
    for (int i = 0; i < eighths; ++i) {
      double start = bar * kThemeSecondsPerBar + i * kEighth;
      if (i % 4 == 0)
        mix.Add(start, 0.25, 0.01, 0.0, [](double t, double gate) {
          double f = 50 + 90 * std::exp(-t * 25);
          return 0.45 * std::sin(2 * kPi * f * t) * std::exp(-t * 12) * std::min(1.0, t / 0.002) * gate;
        });
      // A different seed for each eighth, so hits do not repeat the same noise.
      uint32_t seed = bar * 8 + i;
      double level = i % 2 ? 0.03 : 0.05;
      mix.Add(start, 0.06, 0.01, -0.4, [seed, level](double t, double gate) {
        double n = Hash01(uint32_t(t * kThemeRate), seed, 77) * 2 - 1;
        return level * n * std::exp(-t * 60) * gate;
      });
    }
  }
}

}  // namespace

std::vector<int16_t> SynthesizeTheme() {
  Mixer mix(kThemeSeconds);
  std::vector<Note> melody = Parse(kVerse, 0);
  auto bridge = Parse(kBridge, 8 * kThemeSecondsPerBar), last = Parse(kLastVerse, 16 * kThemeSecondsPerBar);
  melody.insert(melody.end(), bridge.begin(), bridge.end());
  melody.insert(melody.end(), last.begin(), last.end());
  Lead(mix, melody);
  Bass(mix, kThemeBars);
  Harp(mix, kThemeBars);
  Drums(mix, kThemeBars);

  // Not zero, so a silent mix does not divide by zero.
  double peak = 1e-9;
  for (size_t i = 0; i < mix.Left.size(); ++i) peak = std::max({peak, std::fabs(mix.Left[i]), std::fabs(mix.Right[i])});
  const size_t n = mix.Left.size(), fadeIn = kThemeRate / 200, fadeOut = kThemeRate / 5;
  std::vector<int16_t> out(n * 2);
  for (size_t i = 0; i < n; ++i) {
    double edge = std::min({1.0, double(i) / fadeIn, double(n - 1 - i) / fadeOut});
    // One factor for both channels keeps their balance. The loudest sample lands at most at 27852,
    // inside the int16_t range.
    double k = 0.85 * 32767 / peak * edge;
    out[2 * i] = int16_t(std::lround(mix.Left[i] * k));
    out[2 * i + 1] = int16_t(std::lround(mix.Right[i] * k));
  }
  return out;
}

bool EncodeMp3(const std::vector<int16_t>& stereo, const std::string& path, std::string* error) {
  lame_global_flags* lame = lame_init();
  // The comma sets the message and returns false; error must not be null.
  if (!lame) return *error = "lame_init failed", false;
  lame_set_in_samplerate(lame, kThemeRate);
  lame_set_out_samplerate(lame, kThemeRate);
  lame_set_num_channels(lame, 2);
  lame_set_brate(lame, 128);
  lame_set_quality(lame, 7);
  lame_set_bWriteVbrTag(lame, 0);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    return *error = "lame_init_params failed", false;
  }
  const int frames = int(stereo.size() / 2);
  // Has room for the flush too, which writes behind the encoded bytes in the same buffer.
  std::vector<unsigned char> mp3(size_t(1.25 * frames + 7200 + 16384));
  int used = lame_encode_buffer_interleaved(lame, const_cast<short*>(stereo.data()), frames, mp3.data(), int(mp3.size()));
  // A negative used is an error code and must not serve as an offset.
  int tail = used >= 0 ? lame_encode_flush(lame, mp3.data() + used, int(mp3.size()) - used) : -1;
  lame_close(lame);
  // The file is opened only after encoding succeeded, so a failure here leaves an existing one
  // untouched.
  if (used < 0 || tail < 0) return *error = "MP3 encoding failed", false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return *error = "cannot write " + path, false;
  bool ok = std::fwrite(mp3.data(), 1, size_t(used + tail), f) == size_t(used + tail);
  if (std::fclose(f) != 0) ok = false;
  if (!ok) *error = "cannot write " + path;
  return ok;
}
