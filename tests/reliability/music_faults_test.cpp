// The music file as outside input: only a regular file of bounded size is
// read, only at its start when the game starts, and only MPEG audio is
// played; anything else leaves the game silent with the file's name and the
// reason in the log. Also the reason when there is no sound card, and
// nothing else on standard error then; a song cut off while it plays; and
// what a long song costs in memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "game/game.h"
#include "music/music.h"
#include "music/musicfile.h"
#include "shell/Logger.h"
#include "tests/music/songs.h"
#include "tests/support/buildpaths.h"
#include "tests/support/testsupport.h"
#include "tests/support/fixtures.h"

namespace {

const std::string Song = DataFileName(TDataMaker::ThemeSong);

std::string GeneratedSong() { return ReadFile(RunFile(TDataMaker::ThemeSong)); }

std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// A file of `size` bytes that takes no room on the disk.
void SparseFile(const std::string& name, int64_t size) {
  WriteFile(name, "");
  ASSERT_EQ(truncate(name.c_str(), size), 0);
}

// ---- Opening: regular files of bounded size, read at their start only ------

TEST(MusicFileOpen, OnlyRegularFilesWithinTheBound) {
  TempDir dir;
  WriteFile(dir.File("song"), GeneratedSong());
  SparseFile(dir.File("at-bound"), MusicFileLimit);
  SparseFile(dir.File("past-bound"), MusicFileLimit + 1);
  ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0644), 0);  // nobody writes: a blocking open would hang
  const struct {
    std::string name, reason;  // no reason: it plays
  } cases[] = {
      {dir.File("song"), ""},
      {dir.File("at-bound"), "no MPEG audio (Failed to find valid MPEG data within limit on resync.)"},
      {dir.File("past-bound"), "larger than 256 MiB"},
      {dir.File("folder"), "not a regular file"},
      {dir.File("pipe"), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {dir.File("missing"), "No such file or directory"},
  };
  for (const auto& c : cases) {
    TSongInfo info;
    std::string reason = "left over";
    TSong* song = OpenSong(c.name.c_str(), info, reason);
    EXPECT_EQ(song != nullptr, c.reason.empty()) << c.name;
    EXPECT_EQ(reason, c.reason.empty() ? "" : c.name + ": " + c.reason);
    CloseSong(song);
  }
}

// The generated theme repeated eight times over (six minutes and more)
// opens as it does once: what the start-up reads does not grow with the song.
TEST(MusicFileOpen, ReadsOnlyTheStartOfTheFile) {
  TempDir dir;
  const std::string theme = GeneratedSong();
  ASSERT_GT(theme.size(), 100000u) << "no generated song in VORNA_RUN_DIR";
  std::string eight;
  for (int i = 0; i < 8; ++i) eight += theme;
  WriteFile(dir.File("once.mp3"), theme);
  WriteFile(dir.File("eight.mp3"), eight);
  for (const char* name : {"once.mp3", "eight.mp3"}) {
    TSongInfo info;
    std::string reason;
    TSong* song = OpenSong(dir.File(name).c_str(), info, reason);
    ASSERT_NE(song, nullptr) << reason;
    EXPECT_LT(SongBytesRead(song), 64 << 10) << name;
    EXPECT_EQ(info.Rate, 44100);
    EXPECT_EQ(info.Channels, 2);
    EXPECT_EQ(info.Version, 1);
    EXPECT_EQ(info.Layer, 3);
    CloseSong(song);
  }
}

// ---- The game's start-up with a hostile song file ----------------------------

// The generated song with every frame body replaced by random bytes and every
// header kept. The song is MPEG 1 layer III at a constant 128 kbit/s and
// 44.1 kHz, so each frame is 417 bytes, 418 padded; an empty result tells
// that the generator has changed that.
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

std::string Wav() { return WavBytes(MakeTune(44100, 2, 2)); }

enum Setup { SongFile, PipeInItsPlace, FolderInItsPlace, PastTheBound };

struct SongCase {
  const char* name;
  std::string (*Make)();
  const char* reason;  // nullptr: it plays
  Setup setup;
};

const SongCase SongCases[] = {
    {"generated", [] { return GeneratedSong(); }, nullptr, SongFile},
    {"cut to half", [] { std::string s = GeneratedSong(); return s.substr(0, s.size() / 2); }, nullptr, SongFile},
    {"behind an ID3v2 tag", [] { return std::string("ID3\4\0\0\0\0\0\5hello", 15) + GeneratedSong(); }, nullptr, SongFile},
    {"random bytes in the middle", [] {
       std::string s = GeneratedSong();
       return s.substr(0, s.size() / 3) + RandomBytes(s.size() / 3, 3) + s.substr(2 * s.size() / 3);
     }, nullptr, SongFile},
    {"every frame body random", SongWithRandomBodies, nullptr, SongFile},
    {"an ID3v2 tag longer than the file", [] { return std::string("ID3\4\0\0\0\x7F\x7F\x7F", 10) + GeneratedSong(); },
     "no MPEG audio", SongFile},
    {"empty", [] { return std::string(); }, "no MPEG audio", SongFile},
    {"a text file", [] { return std::string("this is not music\n"); }, "no MPEG audio", SongFile},
    {"a WAV file", Wav, "no MPEG audio", SongFile},
    {"random bytes", [] { return RandomBytes(GeneratedSong().size(), 1); }, "no MPEG audio", SongFile},
    {"one frame header and 400 random bytes", [] { return std::string("\xFF\xFB\x90\x44", 4) + RandomBytes(400, 2); },
     "no MPEG audio", SongFile},
    {"past the bound", nullptr, "larger than 256 MiB", PastTheBound},
    {"a named pipe", nullptr, "not a regular file", PipeInItsPlace},
    {"a folder", nullptr, "not a regular file", FolderInItsPlace},
};

// What SDL's disk audio driver wrote: nothing at all when the device never
// opened.
TEST(MusicFile, OnlyMpegAudioPlaysAndARefusalSaysWhy) {
  ASSERT_GT(GeneratedSong().size(), 10000u) << "no generated song in VORNA_RUN_DIR";
  ASSERT_FALSE(SongWithRandomBodies().empty()) << "the generated song is no longer 128 kbit/s MPEG 1 layer III";
  for (const SongCase& c : SongCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string song = dir.File(Song);
    if (c.setup == SongFile) WriteFile(song, c.Make());
    if (c.setup == PastTheBound) SparseFile(song, MusicFileLimit + 1);
    if (c.setup == PipeInItsPlace) {
      ASSERT_EQ(mkfifo(song.c_str(), 0644), 0);
    }
    if (c.setup == FolderInItsPlace) {
      ASSERT_EQ(mkdir(song.c_str(), 0755), 0);
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir.File("heard.raw").c_str(), 1);
    WorkingFolder here(dir.Path);
    LogCapture log;
    ASSERT_TRUE(MyInitalize());
    EXPECT_EQ(Music != nullptr, c.reason == nullptr);
    const std::vector<std::string> errors = log.Errors();
    if (c.reason) {
      // The decoder's own words may follow ours.
      const std::string line = "MSG : Couldn't initialize SDL : " + Song + ": " + c.reason;
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].substr(0, line.size()), line) << errors[0];
      const std::string where = " IN : [MyInitalize]";
      EXPECT_EQ(errors[0].substr(errors[0].size() - where.size()), where) << errors[0];
    } else {
      EXPECT_EQ(errors, std::vector<std::string>());
    }
    GameShutdown();
    if (c.reason) {
      struct stat heard;
      EXPECT_NE(stat(dir.File("heard.raw").c_str(), &heard), 0) << "the audio device opened";
    }
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// ---- A song changed under the game while it plays ----------------------------

// The file emptied, or written over in place by a song of another rate,
// under the playing song: the pass under way ends, the next
// gives nothing the device could play, and from then on each buffer is
// silence at once.
TEST(MusicFile, ASongChangedWhileItPlaysFallsSilent) {
  TempDir dir;
  std::string said;
  // Longer than the theme, so that it is more than the end of the first.
  ASSERT_TRUE(EncodeWithLame(MakeTune(48000, 2, 25), "-b 320 --resample 48", dir.File("other.mp3"), &said)) << said;
  ASSERT_GT(ReadFile(dir.File("other.mp3")).size(), GeneratedSong().size());
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"emptied", ""}, {"another song", ReadFile(dir.File("other.mp3"))}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir.File("song.mp3"), GeneratedSong());
    TSongInfo info;
    std::string reason;
    TSong* song = OpenSong(dir.File("song.mp3").c_str(), info, reason);
    ASSERT_NE(song, nullptr) << reason;
    std::vector<uint8_t> buffer(16384);
    EXPECT_EQ(ReadSong(song, buffer.data(), buffer.size()), buffer.size());
    WriteFile(dir.File("song.mp3"), c.bytes);  // the same file, truncated and written again
    size_t heard = 0;
    for (int i = 0; i < 20; ++i) heard += ReadSong(song, buffer.data(), buffer.size());
    EXPECT_LT(heard, 20 * buffer.size()) << "the song played on";
    EXPECT_EQ(ReadSong(song, buffer.data(), buffer.size()), 0u);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0; }));
    CloseSong(song);
  }
}

// ---- Memory: a five-minute song against the theme ----------------------------

// The resident memory the music adds, the song playing for a second through
// the dummy driver, measured in a child process of its own so that neither
// song inherits the other's heap; -1 when the music did not start.
long MusicCostKb(const std::string& song) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    long cost = -1;
    if (chdir(song.substr(0, song.rfind('/')).c_str()) == 0) {
      const long before = ResidentKb();
      MyInitalize();
      SDL_Delay(1000);
      if (Music) cost = ResidentKb() - before;
    }
    if (write(pipeEnds[1], &cost, sizeof cost) != sizeof cost) _exit(1);
    _exit(0);
  }
  close(pipeEnds[1]);
  long cost = -1;
  if (read(pipeEnds[0], &cost, sizeof cost) != sizeof cost) cost = -1;
  close(pipeEnds[0]);
  int status;
  waitpid(child, &status, 0);
  return cost;
}

TEST(MusicMemory, AFiveMinuteSongCostsNoMoreThanTheTheme) {
  TempDir themeDir, longDir;
  WriteFile(themeDir.File(Song), GeneratedSong());
  std::string said;
  ASSERT_TRUE(EncodeWithLame(MakeTune(44100, 2, 300), "-b 192", longDir.File(Song), &said)) << said;
  const long fileKb = static_cast<long>(ReadFile(longDir.File(Song)).size() / 1024);
  const long theme = MusicCostKb(themeDir.File(Song));
  const long five = MusicCostKb(longDir.File(Song));
  ASSERT_GE(theme, 0);
  ASSERT_GE(five, 0);
  RecordProperty("theme_kb", static_cast<int>(theme));
  RecordProperty("five_minutes_kb", static_cast<int>(five));
  std::printf("music costs %ld kB with the theme, %ld kB with five minutes (%ld kB of file)\n", theme, five, fileKb);
  EXPECT_LE(five, theme + fileKb);
  // Nothing of the song is held whole: the decoded audio is a few buffers.
  EXPECT_LE(five, theme + 1024);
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
// No sound is no failure: one plain note, no error line.
TEST(MusicDevice, WithoutASoundCardOneNoteNamesTheCauseAndNothingElseIsSaid) {
  ASSERT_GT(GeneratedSong().size(), 10000u) << "no generated song in VORNA_RUN_DIR";
  TempDir dir;
  WriteFile(dir.File(Song), GeneratedSong());
  WorkingFolder here(dir.Path);
  const struct { const char* driver; const char* device; } cases[] = {{"alsa", "hw:9,0"}, {"no-such-driver", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    setenv("AUDIODEV", c.device, 1);
    LogCapture log;
    std::string said = StderrOf([] { ASSERT_TRUE(MyInitalize()); });
    EXPECT_EQ(Music, nullptr);
    const std::string line =
        "MSG : no sound: No available audio device; the game plays on without its music IN : [MyInitalize]";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    std::vector<std::string> notes;
    for (const std::string& l : log.Lines())
      if (l.find("no sound") != std::string::npos) notes.push_back(l);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("STATUS INFO : @ ", 0), 0u) << notes[0];
    EXPECT_EQ(notes[0].substr(notes[0].find(" MSG : ") + 1), line);
    // The log's own mirror of that line is all there is.
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    GameShutdown();
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("AUDIODEV");
}

}  // namespace
