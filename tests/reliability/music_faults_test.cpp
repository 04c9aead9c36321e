// The music file as outside input: smpeg aborts inside SMPEG_new on some
// files that are not MPEG audio (found by the fault matrix with random bytes
// in place of the theme song), so only a clean run of MPEG audio frames
// reaches it; anything else leaves the game silent with the logged reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "game/game.h"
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

struct SongCase {
  const char* name;
  std::string (*Make)();
  bool plays;
};

const SongCase SongCases[] = {
    {"generated", [] { return GeneratedSong(); }, true},
    {"cut to half", [] { std::string s = GeneratedSong(); return s.substr(0, s.size() / 2); }, true},
    {"behind an ID3 tag", [] { return std::string("ID3\4\0\0\0\0\0\5hello", 15) + GeneratedSong(); }, true},
    {"random bytes", [] { return RandomBytes(GeneratedSong().size(), 1); }, false},
    {"random bytes after a frame header", [] { return std::string("\xFF\xFB\x90\x44") + RandomBytes(100000, 2); }, false},
    {"random bytes in the middle", [] {
       std::string s = GeneratedSong();
       return s.substr(0, s.size() / 3) + RandomBytes(s.size() / 3, 3) + s.substr(2 * s.size() / 3);
     }, false},
    {"a text file", [] { return std::string("this is not music\n"); }, false},
};

TEST(MusicFile, OnlyMpegAudioReachesTheDecoder) {
  ASSERT_GT(GeneratedSong().size(), 10000u) << "no generated song in VORNA_RUN_DIR";
  for (const SongCase& c : SongCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.File("themesong1.mp3"), c.Make());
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

}  // namespace
