// The theme music: heard through SDL's disk audio driver, missing, switched
// off and on with b, and the songs a player may bring in its place. Each run
// of this binary starts one game; CTest runs it once per case (see
// CMakeLists.txt).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "game/game.h"
#include "music/music.h"
#include "music/musicfile.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "tests/support/game_harness.h"
#include "tests/music/songs.h"
#include "toolkit/DataFiles.h"

namespace {

const std::string Song = DataFileName(TDataMaker::ThemeSong);

size_t FileSize(const std::string& file) {
  struct stat info;
  return stat(file.c_str(), &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
}

// Waits until the disk audio driver has written `bytes` in all, or a minute
// has passed; the size written then.
size_t WaitForAudio(const std::string& file, size_t bytes) {
  const Uint32 start = SDL_GetTicks();
  while (FileSize(file) < bytes && SDL_GetTicks() - start < 60000) SDL_Delay(20);
  return FileSize(file);
}

// The share of loud 16-bit samples in bytes [from, to) of the file.
double LoudShare(const std::string& file, size_t from, size_t to) {
  const std::string heard = ReadFile(file).substr(0, to);
  size_t loud = 0, samples = 0;
  for (size_t i = from & ~size_t(1); i + 1 < heard.size(); i += 2, ++samples) {
    int16_t s;
    memcpy(&s, &heard[i], 2);
    if (s > 1000 || s < -1000) ++loud;
  }
  return samples ? static_cast<double>(loud) / samples : 0.0;
}

// Prepares the game folder and sends the game's audio to a file in it, one
// buffer every `delayMs`; empty when the folder could not be made.
std::string AudioToDisk(const TempDir& dir, const char* delayMs) {
  if (PrepareGameFolder(dir).empty()) return "";
  const std::string audio = dir.File("heard.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", delayMs, 1);
  return audio;
}

// The music is checked by ear: what the disk audio driver wrote. Each
// stretch is measured from where the file stood after what was mixed before
// the key had played out.
TEST(Music, PlaysLoopsAndTheKeyStopsAndRestartsIt) {
  TempDir dir;
  const std::string audio = AudioToDisk(dir, "20");
  ASSERT_FALSE(audio.empty());
  LogCapture log;
  ASSERT_TRUE(StartGame(320, 240));
  ASSERT_NE(Music, nullptr);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
  const size_t second = size_t(MusicInfo.Rate) * MusicInfo.Channels * 2;
  ASSERT_GT(second, 0u);

  // Listens for a second from half a second after now.
  auto listen = [&] {
    const size_t from = WaitForAudio(audio, FileSize(audio) + second / 2);
    const size_t to = WaitForAudio(audio, from + second);
    EXPECT_GE(to, from + second) << "the disk audio driver stopped writing";
    return LoudShare(audio, from, to);
  };
  EXPECT_GT(listen(), 0.05) << "the music is silent";

  ReleaseKey(SDLK_b);
  EXPECT_FALSE(MusicOn);
  EXPECT_LT(listen(), 0.01) << "the music still plays after b";

  ReleaseKey(SDLK_b);
  EXPECT_TRUE(MusicOn);
  EXPECT_GT(listen(), 0.05) << "the music did not start again";
  FinishGameTests();
  SDLSystem.EndApplication();
}

// What the game played after its first sound, `bytes` long, read once the
// driver has written that much; the device then stops, so that a long song
// does not go on filling the disk while it is checked. The device plays
// silence while the game starts, before the song begins: that is no gap, and
// `ownQuietStart` frames of the song's own silence belong to it.
std::string HeardFromFirstSound(const std::string& audio, size_t bytes, size_t ownQuietStart, int channels) {
  const size_t frameBytes = 2 * channels;
  std::string heard;
  size_t first = 0;
  for (size_t want = bytes; heard.size() < first + bytes;) {
    if (WaitForAudio(audio, want) < want) return "";
    heard = ReadFile(audio);
    const size_t quiet = MeasureQuiet(reinterpret_cast<const int16_t*>(heard.data()), heard.size() / 2, channels).AtStart;
    if (quiet < ownQuietStart) return "";
    first = (quiet - ownQuietStart) * frameBytes;
    want = first + bytes;
  }
  FreeMusic();
  return heard.substr(first, bytes);
}

// The passes heard against the song decoded on its own: each pass is the
// song itself, from its first sample to its last, the next pass straight
// after it. Returns the longest quiet stretch heard, in sample frames.
size_t CheckPasses(const std::string& heard, const TDecoded& song) {
  const size_t passBytes = song.Samples.size() * 2;
  const char* own = reinterpret_cast<const char*>(song.Samples.data());
  for (size_t at = 0, pass = 1; at < heard.size(); at += passBytes, ++pass) {
    const size_t n = std::min(passBytes, heard.size() - at);
    const size_t same = std::mismatch(own, own + n, heard.begin() + at).first - own;
    EXPECT_EQ(same, n) << "pass " << pass << " differs from the song from byte " << same << " of " << passBytes;
  }
  return MeasureQuiet(reinterpret_cast<const int16_t*>(heard.data()), heard.size() / 2, song.Channels).Longest;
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
  const TDecoded song = DecodeWhole(Song);
  ASSERT_GT(song.Samples.size(), size_t(song.Rate) * song.Channels) << "the theme is shorter than a second";
  const TQuietness own = MeasureQuiet(song.Samples.data(), song.Samples.size(), song.Channels);
  ASSERT_LT(own.AtStart + own.AtEnd, song.Samples.size() / song.Channels / 2) << "the theme is mostly silence";

  // Two and a half passes, so that two seams are heard.
  const std::string heard = HeardFromFirstSound(audio, song.Samples.size() * 5, own.AtStart, song.Channels);
  ASSERT_FALSE(heard.empty()) << "the disk audio driver stopped writing";
  const size_t longest = CheckPasses(heard, song);
  EXPECT_LE(longest, std::max(own.Longest, own.AtStart + own.AtEnd) + song.Rate / 10)
      << "a gap of " << longest * 1000 / song.Rate << " ms";
  EXPECT_TRUE(log.Errors().empty());
  FinishGameTests();
  SDLSystem.EndApplication();
}

TEST(Music, WithoutTheFileTheGameRunsSilentAndTheKeyDoesNothing) {
  TempDir dir;
  ASSERT_FALSE(PrepareGameFolder(dir, Song).empty());
  LogCapture log;
  ASSERT_TRUE(StartGame(320, 240));
  EXPECT_EQ(Music, nullptr);
  auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], Err("Couldn't initialize SDL : " + Song + ": No such file or directory", "[MyInitalize]"));
  ReleaseKey(SDLK_b);
  EXPECT_FALSE(MusicOn);
  RunPasses(3);
  EXPECT_TRUE(SDLSystem.Running);
  FinishGameTests();
  SDLSystem.EndApplication();
}

// ---- A player's own song in the theme's place -------------------------------

struct SongRow {
  const char* Name;
  long Rate;
  int Channels;
  double Seconds;
  const char* Lame;
  bool CoverArt;  // an ID3v2 tag with a picture of 150 kB in front
  bool Gapless;   // lame's info frame records its delay and padding
};

// Every row but the last carries lame's info frame, as lame writes by default.
const SongRow Songs[] = {
    {"CoverArt", 44100, 2, 6, "-b 128 --tt Song --ta Player --add-id3v2", true, true},
    {"Mpeg2At22kHz", 22050, 2, 6, "-b 64 --resample 22.05", false, true},
    {"FiveMinutesAt192k", 44100, 2, 300, "-b 192", false, true},
    {"Vbr", 44100, 2, 6, "-V 2", false, true},
    {"Cbr48kHz", 48000, 2, 6, "-b 160 --resample 48", false, true},
    {"Mono64k", 44100, 1, 6, "-m m -b 64 --resample 44.1", false, true},
    {"UnderOneSecond", 44100, 2, 0.6, "-b 128", false, true},
    {"WithoutInfoFrame", 44100, 2, 6, "-t -b 128", false, false},
};

// A stand-in for cover art: JPEG's first bytes, which lame checks, and noise.
std::string CoverArt() {
  std::mt19937 random(3);
  std::string jpeg = "\xFF\xD8\xFF\xE0";
  while (jpeg.size() < 150000) jpeg += static_cast<char>(random());
  return jpeg;
}

class SongLoops : public testing::TestWithParam<SongRow> {};

// The seam is heard twice for a short song, once (with ten seconds after
// it) for a long one.
TEST_P(SongLoops, WithoutAGap) {
  const SongRow& row = GetParam();
  TempDir dir;
  const std::string audio = AudioToDisk(dir, "1");
  ASSERT_FALSE(audio.empty());
  const TTune tune = MakeTune(row.Rate, row.Channels, row.Seconds);
  std::string options = row.Lame, said;
  if (row.CoverArt) {
    WriteFile(dir.File("cover.jpg"), CoverArt());
    options += " --ti '" + dir.File("cover.jpg") + "'";
  }
  ASSERT_TRUE(EncodeWithLame(tune, options, dir.File(Song), &said)) << said;

  // The song on its own: sample for sample the tune when lame recorded its
  // delay and padding; otherwise those are heard, at most a frame each.
  const TDecoded song = DecodeWhole(dir.File(Song));
  ASSERT_EQ(song.Rate, row.Rate);
  ASSERT_EQ(song.Channels, row.Channels);
  EXPECT_EQ(song.Gapless, row.Gapless);
  const size_t frames = song.Samples.size() / song.Channels, mpegFrame = row.Rate > 24000 ? 1152 : 576;
  if (row.Gapless) {
    EXPECT_EQ(frames, tune.Frames());
    EXPECT_GT(Correlation(tune, song.Samples), 0.9) << "the song is not the tune, or not from its first sample";
  } else {
    EXPECT_GE(frames, tune.Frames());
    EXPECT_LE(frames, tune.Frames() + 2 * mpegFrame);
  }
  const TQuietness own = MeasureQuiet(song.Samples.data(), song.Samples.size(), song.Channels);
  const TQuietness tuneOwn = MeasureQuiet(tune.Samples.data(), tune.Samples.size(), tune.Channels);
  const size_t seam = own.AtStart + own.AtEnd, tuneSeam = tuneOwn.AtStart + tuneOwn.AtEnd;
  if (row.Gapless)
    EXPECT_LE(seam, tuneSeam + 16) << "silence at the seam";
  else
    EXPECT_LE(seam, tuneSeam + mpegFrame) << "more than a frame of silence at the seam";

  LogCapture log;
  ASSERT_TRUE(StartGame(320, 240));
  ASSERT_NE(Music, nullptr) << (log.Errors().empty() ? "" : log.Errors()[0]);
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(MusicInfo.Rate, row.Rate);
  EXPECT_EQ(MusicInfo.Channels, row.Channels);
  EXPECT_EQ(MusicInfo.Gapless, row.Gapless);

  const size_t passBytes = song.Samples.size() * 2, secondBytes = size_t(row.Rate) * row.Channels * 2;
  const size_t wanted = row.Seconds < 30 ? std::max(passBytes * 5 / 2, 3 * secondBytes) : passBytes + 10 * secondBytes;
  const std::string heard = HeardFromFirstSound(audio, wanted, own.AtStart, row.Channels);
  ASSERT_FALSE(heard.empty()) << "the disk audio driver stopped writing";
  const size_t longest = CheckPasses(heard, song);
  EXPECT_LE(longest, std::max(own.Longest, seam)) << "a gap of " << longest << " sample frames";
  FinishGameTests();
  SDLSystem.EndApplication();
}

INSTANTIATE_TEST_SUITE_P(Songs, SongLoops, testing::ValuesIn(Songs),
                         [](const testing::TestParamInfo<SongRow>& info) { return std::string(info.param.Name); });

}  // namespace
