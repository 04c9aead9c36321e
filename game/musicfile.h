// The theme song's file as outside input: read within bounds and checked to
// be a clean run of MPEG audio frames before the decoder sees a byte of it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The largest song file the game takes (the shipped theme is under 1 MB).
// The whole file is checked, because the decoder crashes on stray bytes
// anywhere in it, so a longer file is refused rather than read in part.
constexpr size_t MusicFileLimit = 4u << 20;

// Reads `name` into `bytes` when it is a regular file of at most `limit`
// bytes. A missing file, a pipe, a device, a folder or a longer file gives
// false, without blocking and without reading more than limit + 1 bytes.
bool ReadSmallRegularFile(const char* name, size_t limit, std::string& bytes);

// True for an optional ID3v2 tag followed by MPEG 1 audio frames of one layer
// and sample rate up to the end, where a cut-off last frame or an ID3v1 tag
// may stand; at least two frames must be whole.
bool IsMpegAudio(const uint8_t* data, size_t size);
