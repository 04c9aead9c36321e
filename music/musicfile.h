// The theme song as outside input: any MPEG audio file a player puts in the
// game's folder, read through a bounded reader of our own and decoded a
// little at a time by libmpg123, round and round without a gap. Only the
// player beside it (and the tests) include this header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The largest song file the game plays: an hour and a half at 320 kbit/s.
// It is read as it plays, never held whole, so the bound only keeps a
// runaway file out.
constexpr int64_t MusicFileLimit = int64_t(256) << 20;

// What the song is, as its first audio frame tells it.
struct TSongInfo {
  long Rate = 0;     // samples per second
  int Channels = 0;  // 1 or 2
  int Version = 0;   // MPEG 1, 2 or 3 for 2.5
  int Layer = 0;     // I to III
  bool Gapless = false;  // the encoder's delay and padding are known
};

struct TSong;

// Opens `name` (a regular file of at most MusicFileLimit bytes) and decodes
// its first frames to make sure it is MPEG audio: nullptr and the reason
// when it is not. Reads only the start of the file, whatever its length.
TSong* OpenSong(const char* name, TSongInfo& info, std::string& reason);

// Fills `bytes` bytes of `out` with the song's 16-bit samples (interleaved
// when stereo), going back to its first sample at its end, so that the last
// sample of a pass is followed by the first of the next. Where the song
// gives nothing (it broke off) the rest is silence. Returns the bytes of
// song written.
size_t ReadSong(TSong* song, uint8_t* out, size_t bytes);

void CloseSong(TSong* song);

// The bytes read from the song's file so far.
int64_t SongBytesRead(const TSong* song);
