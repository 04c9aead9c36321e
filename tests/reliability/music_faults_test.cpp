// The music file as outside input: smpeg crashes on stray bytes in a song
// (random bytes in place of the theme, or in its middle, abort the program),
// on a song of one frame, on layer III frames whose side information runs
// past its tables or its data, and on corrupt MPEG 2 layer III and MPEG 2.5
// frames, so only a clean run of MPEG 1 audio frames from a regular file of
// bounded size reaches it; anything else leaves the game silent with the reason in
// the log. Also the reason when there is no sound card, and nothing else on
// standard error then.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "game/game.h"
#include "game/musicfile.h"
#include "shell/Logger.h"
#include "tests/support/testsupport.h"
#include "tests/toolkit/fixtures.h"

namespace {

std::string GeneratedSong() {
  const char* run = getenv("VORNA_RUN_DIR");
  return ReadFile(std::string(run ? run : ".") + "/themesong1.mp3");
}

std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// ---- The frame check on small hand-made streams ------------------------------

// `count` frames of `length` bytes with the given header and zero bodies.
std::string Frames(const char* header, size_t length, int count) {
  std::string frame(header, 4);
  frame.resize(length, '\0');
  std::string all;
  for (int i = 0; i < count; ++i) all += frame;
  return all;
}

// MPEG 1 layer III, 128 kbit/s, 44.1 kHz: 417 bytes, 418 with the padding bit.
const char* const Layer3 = "\xFF\xFB\x90\x44";
const char* const Layer3Padded = "\xFF\xFB\x92\x44";

// `bytes` with `width` bits at side-information bit `bit` of the frame that
// starts at `frame` set to `value` (the side information follows the 4-byte
// header of these CRC-less frames).
std::string WithSideInfo(std::string bytes, size_t frame, size_t bit, int width, uint32_t value) {
  for (int i = 0; i < width; ++i) {
    size_t at = (frame + 4) * 8 + bit + i;
    uint8_t mask = static_cast<uint8_t>(0x80 >> (at % 8));
    if ((value >> (width - 1 - i)) & 1)
      bytes[at / 8] = static_cast<char>(bytes[at / 8] | mask);
    else
      bytes[at / 8] = static_cast<char>(bytes[at / 8] & ~mask);
  }
  return bytes;
}

struct CheckCase {
  const char* name;
  std::string bytes;
  bool accepted;
};

TEST(MusicFileCheck, TakesWholeFramesAndNothingElse) {
  const std::string three = Frames(Layer3, 417, 3);
  const std::string id3 = std::string("ID3\4\0\0\0\0\0\5hello", 15);
  const CheckCase cases[] = {
      {"three frames", three, true},
      {"a padded frame is one byte longer", Frames(Layer3Padded, 418, 2) + Frames(Layer3, 417, 1), true},
      {"a padded frame read as unpadded", Frames(Layer3Padded, 417, 3), false},
      {"the last frame cut off", three.substr(0, 417 * 2 + 100), true},
      {"three bytes after the last frame", three + "abc", true},
      {"a stray byte between frames", three.substr(0, 417) + "x" + three.substr(417), false},
      {"behind an ID3v2 tag", id3 + three, true},
      {"an ID3v2 tag longer than the file", std::string("ID3\4\0\0\0\0\x7F\x7F", 10) + three, false},
      {"with an ID3v1 tag at the end", three + "TAG" + std::string(125, ' '), true},
      {"a TAG one byte short", three + "TAG" + std::string(124, ' '), false},
      {"MPEG 1 layer I, 32 kbit/s at 32 kHz", Frames("\xFF\xFF\x18\x44", 48, 3), true},
      {"MPEG 1 layer II, 32 kbit/s at 48 kHz", Frames("\xFF\xFD\x14\x44", 96, 3), true},
      {"two whole frames and a cut-off one", three.substr(0, 417 * 2 + 5), true},
      {"one whole frame", three.substr(0, 417), false},
      {"one whole frame and a cut-off one", three.substr(0, 417 + 200), false},
      {"a change of layer", three + Frames("\xFF\xFD\x14\x44", 96, 1), false},
      {"a change of sample rate", three + Frames("\xFF\xFB\x94\x44", 384, 1), false},
      {"MPEG 2 layer III", Frames("\xFF\xF3\x80\x44", 208, 3), false},
      {"MPEG 2 layer II", Frames("\xFF\xF5\x80\x44", 208, 3), false},
      {"MPEG 2.5 layer III", Frames("\xFF\xE3\x80\x44", 416, 3), false},
      // Layer III side information, stereo: the bit reservoir's start at bit 0,
      // then for the first granule and channel the length of its bits at 20,
      // big values at 32, window switching at 53, then either the block type
      // at 54 or three Huffman tables from 54 and region counts at 69 and 73.
      // A frame of 417 bytes has 381 bytes of main data.
      {"big values at most 288", WithSideInfo(three, 0, 32, 9, 288), true},
      {"big values over 288", WithSideInfo(three, 0, 32, 9, 289), false},
      {"a granule within its data", WithSideInfo(three, 0, 20, 12, 381 * 8), true},
      {"a granule longer than its data", WithSideInfo(three, 0, 20, 12, 381 * 8 + 1), false},
      {"data before the first frame", WithSideInfo(three, 0, 0, 9, 1), false},
      {"the reservoir the first frame left", WithSideInfo(three, 417, 0, 9, 381), true},
      {"more than the first frame left", WithSideInfo(three, 417, 0, 9, 382), false},
      {"Huffman table 4, which does not exist", WithSideInfo(three, 417, 54, 5, 4), false},
      {"Huffman table 14, which does not exist", WithSideInfo(three, 0, 64, 5, 14), false},
      {"Huffman table 15", WithSideInfo(three, 0, 64, 5, 15), true},
      {"regions within the scale factor bands", WithSideInfo(WithSideInfo(three, 0, 69, 4, 13), 0, 73, 3, 7), true},
      {"regions past the scale factor bands", WithSideInfo(WithSideInfo(three, 0, 69, 4, 14), 0, 73, 3, 7), false},
      {"a short block", WithSideInfo(WithSideInfo(three, 0, 53, 1, 1), 0, 54, 2, 2), true},
      {"window switching with the reserved block type", WithSideInfo(three, 0, 53, 1, 1), false},
      {"free bitrate", Frames("\xFF\xFB\x00\x44", 417, 3), false},
      {"bitrate index 15", Frames("\xFF\xFB\xF0\x44", 417, 3), false},
      {"reserved sample rate", Frames("\xFF\xFB\x9C\x44", 417, 3), false},
      {"reserved version", Frames("\xFF\xEB\x90\x44", 417, 3), false},
      {"reserved layer", Frames("\xFF\xF9\x90\x44", 417, 3), false},
      {"empty", "", false},
      {"a header alone, cut short", std::string(Layer3, 3), false},
      {"text", "this is not music\n", false},
      {"random bytes", RandomBytes(4000, 7), false},
  };
  for (const CheckCase& c : cases) {
    EXPECT_EQ(IsMpegAudio(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.accepted) << c.name;
  }
}

// ---- Reading the file: regular files of bounded size only --------------------

TEST(MusicFileRead, OnlyRegularFilesWithinTheLimit) {
  TempDir dir;
  WriteFile(dir.File("song"), std::string(1000, 's'));
  WriteFile(dir.File("short"), std::string(999, 's'));
  WriteFile(dir.File("long"), std::string(1001, 's'));
  ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0644), 0);  // nobody writes: a blocking read would hang
  struct { std::string name; bool read; size_t size; } cases[] = {
      {dir.File("song"), true, 1000},   {dir.File("short"), true, 999}, {dir.File("long"), false, 0},
      {dir.File("folder"), false, 0},   {dir.File("pipe"), false, 0},   {"/dev/zero", false, 0},
      {dir.File("missing"), false, 0},
  };
  for (const auto& c : cases) {
    std::string bytes = "left over";
    EXPECT_EQ(ReadSmallRegularFile(c.name.c_str(), 1000, bytes), c.read) << c.name;
    EXPECT_EQ(bytes.size(), c.size) << c.name;
  }
}

// ---- The game's start-up with a hostile song file ----------------------------

// The generated song with every frame body replaced by random bytes and every
// header kept: the headers alone pass, and smpeg's Huffman decoder crashes on
// such frames, so the check reads the frames' side information too. The song is MPEG 1 layer III at a
// constant 128 kbit/s and 44.1 kHz, so each frame is 417 bytes, 418 padded;
// an empty result tells that the generator has changed that.
std::string SongWithRandomBodies() {
  std::string song = GeneratedSong();
  std::mt19937 random(5);
  size_t at = 0;
  while (at + 4 <= song.size()) {
    const uint8_t* header = reinterpret_cast<const uint8_t*>(&song[at]);
    if (header[0] != 0xFF || header[1] != 0xFB || (header[2] & 0xFC) != 0x90) return "";
    size_t end = std::min(song.size(), at + 417 + ((header[2] >> 1) & 1));
    for (size_t i = at + 4; i < end; ++i) song[i] = static_cast<char>(random());
    at = end;
  }
  return song;
}

enum Setup { SongFile, PipeInItsPlace, FolderInItsPlace };

struct SongCase {
  const char* name;
  std::string (*Make)();
  bool plays;
  Setup setup;
};

const SongCase SongCases[] = {
    {"generated", [] { return GeneratedSong(); }, true, SongFile},
    {"cut to half", [] { std::string s = GeneratedSong(); return s.substr(0, s.size() / 2); }, true, SongFile},
    {"behind an ID3 tag", [] { return std::string("ID3\4\0\0\0\0\0\5hello", 15) + GeneratedSong(); }, true, SongFile},
    {"every frame body random", SongWithRandomBodies, false, SongFile},
    {"random bytes", [] { return RandomBytes(GeneratedSong().size(), 1); }, false, SongFile},
    {"one frame header and 400 random bytes", [] { return std::string(Layer3, 4) + RandomBytes(400, 2); }, false, SongFile},
    {"random bytes in the middle", [] {
       std::string s = GeneratedSong();
       return s.substr(0, s.size() / 3) + RandomBytes(s.size() / 3, 3) + s.substr(2 * s.size() / 3);
     }, false, SongFile},
    {"longer than the game takes", [] {
       std::string s, song = GeneratedSong();
       while (s.size() <= MusicFileLimit) s += song;
       return s;
     }, false, SongFile},
    {"a text file", [] { return std::string("this is not music\n"); }, false, SongFile},
    {"a named pipe", nullptr, false, PipeInItsPlace},
    {"a folder", nullptr, false, FolderInItsPlace},
};

TEST(MusicFile, OnlyMpegAudioReachesTheDecoder) {
  ASSERT_GT(GeneratedSong().size(), 10000u) << "no generated song in VORNA_RUN_DIR";
  ASSERT_FALSE(SongWithRandomBodies().empty()) << "the generated song is no longer 128 kbit/s MPEG 1 layer III";
  for (const SongCase& c : SongCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string song = dir.File("themesong1.mp3");
    if (c.setup == SongFile) WriteFile(song, c.Make());
    if (c.setup == PipeInItsPlace) {
      ASSERT_EQ(mkfifo(song.c_str(), 0644), 0);
    }
    if (c.setup == FolderInItsPlace) {
      ASSERT_EQ(mkdir(song.c_str(), 0755), 0);
    }
    WorkingFolder here(dir.Path);
    LogCapture log;
    ASSERT_TRUE(MyInitalize());
    EXPECT_EQ(Music != nullptr, c.plays);
    std::vector<std::string> expected;
    if (!c.plays) expected.push_back("MSG : Couldn't initialize SDL : themesong1.mp3 IN : [MyInitalize]");
    EXPECT_EQ(log.Errors(), expected);
    GameShutdown();
  }
}

// ---- No sound card ----------------------------------------------------------

// Standard error of this process while `run` runs.
template <typename Run>
std::string StderrOf(Run run) {
  TempDir dir;
  fflush(stderr);
  int saved = dup(2);
  FILE* capture = fopen(dir.File("stderr").c_str(), "w");
  dup2(fileno(capture), 2);
  run();
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  fclose(capture);
  return ReadFile(dir.File("stderr"));
}

// SDL's ALSA driver on a card that does not exist stands in for a machine
// without a sound card: the sound library then complains on standard error.
TEST(MusicDevice, WithoutASoundCardTheLogNamesTheCauseAndNothingElseIsSaid) {
  ASSERT_GT(GeneratedSong().size(), 10000u) << "no generated song in VORNA_RUN_DIR";
  TempDir dir;
  WriteFile(dir.File("themesong1.mp3"), GeneratedSong());
  WorkingFolder here(dir.Path);
  const struct { const char* driver; const char* device; } cases[] = {{"alsa", "hw:9,0"}, {"no-such-driver", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    setenv("AUDIODEV", c.device, 1);
    LogCapture log;
    std::string said = StderrOf([] { ASSERT_TRUE(MyInitalize()); });
    EXPECT_EQ(Music, nullptr);
    const std::string line = "MSG : Couldn't initialize SDL : No available audio device IN : [MyInitalize]";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{line});
    // The log's own mirror of that line is all there is.
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    GameShutdown();
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("AUDIODEV");
}

}  // namespace
