// The song file's reader and its frame-by-frame check.
#include "game/musicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

bool ReadSmallRegularFile(const char* name, size_t limit, std::string& bytes) {
  bytes.clear();
  // Non-blocking, so that opening a named pipe with no writer returns at once.
  int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) <= limit;
  if (ok) {
    bytes.resize(limit + 1);  // one byte more tells a file that grew since fstat
    size_t have = 0;
    ssize_t n;
    while (have < bytes.size() && (n = read(fd, &bytes[have], bytes.size() - have)) > 0) have += n;
    bytes.resize(have);
    ok = have <= limit;
  }
  close(fd);
  if (!ok) bytes.clear();
  return ok;
}

namespace {

const uint16_t FrameBitrates[3][15] = {  // kbit/s by bitrate index
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};     // layer III
const uint32_t FrameRates[3] = {44100, 48000, 32000};

// The length in bytes of the frame whose header starts at p, or 0 when the
// four bytes are not a frame header this game can take: MPEG 1 only, since
// the decoder's MPEG 2 layer III and MPEG 2.5 paths crash on corrupt frames.
size_t MpegFrameLength(const uint8_t* p) {
  if (p[0] != 0xFF || (p[1] & 0xF8) != 0xF8) return 0;
  int layer = 4 - ((p[1] >> 1) & 3);
  int bitrateIndex = p[2] >> 4, rateIndex = (p[2] >> 2) & 3, padding = (p[2] >> 1) & 1;
  if (layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
  uint32_t bitrate = FrameBitrates[layer - 1][bitrateIndex] * 1000u, rate = FrameRates[rateIndex];
  if (layer == 1) return (12 * bitrate / rate + padding) * 4;
  return 144 * bitrate / rate + padding;
}

// The layer and sample rate bits, which the decoder reads from one header
// and takes for the whole stream.
bool SameFormat(const uint8_t* a, const uint8_t* b) {
  return (a[1] & 0x06) == (b[1] & 0x06) && (a[2] & 0x0C) == (b[2] & 0x0C);
}

// Bits read from the front of a frame, most significant first.
struct BitReader {
  const uint8_t* data;
  size_t at = 0;
  uint32_t Read(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i, ++at) value = value << 1 | ((data[at / 8] >> (7 - at % 8)) & 1);
    return value;
  }
};

// The layer III side information of a whole frame of `length` bytes, which
// steers the decoder's Huffman tables and its bit reservoir: every count must
// lie within the decoder's tables and every granule's bits within the data
// there is. `reservoir` is the main data of the frames before, and becomes
// what this frame leaves to the next.
bool SideInfoHolds(const uint8_t* frame, size_t length, size_t& reservoir) {
  const bool mono = (frame[3] >> 6) == 3, crc = (frame[1] & 1) == 0;
  const size_t sideBytes = mono ? 17 : 32, start = 4 + (crc ? 2 : 0);
  if (length < start + sideBytes) return false;
  const size_t mainBytes = length - start - sideBytes;
  BitReader bits{frame + start};
  const uint32_t mainDataBegin = bits.Read(9);
  bits.Read(mono ? 5 + 4 : 3 + 8);  // private bits and the scale factor selection
  size_t granuleBits = 0;
  for (int granule = 0; granule < 2; ++granule)
    for (int channel = 0; channel < (mono ? 1 : 2); ++channel) {
      granuleBits += bits.Read(12);
      const uint32_t bigValues = bits.Read(9);
      bits.Read(8 + 4);  // global gain, scale factor compression
      uint32_t tables[3] = {0, 0, 0}, regions = 0;
      if (bits.Read(1)) {  // window switching
        if (bits.Read(2) == 0) return false;  // a reserved block type
        bits.Read(1);
        tables[0] = bits.Read(5);
        tables[1] = bits.Read(5);
        bits.Read(9);
      } else {
        for (uint32_t& table : tables) table = bits.Read(5);
        regions = bits.Read(4) + bits.Read(3) + 2;
      }
      bits.Read(3);
      if (bigValues > 288 || regions > 22) return false;
      for (uint32_t table : tables)
        if (table == 4 || table == 14) return false;  // no such Huffman table
    }
  if (mainDataBegin > reservoir || granuleBits > (mainDataBegin + mainBytes) * 8) return false;
  reservoir = std::min<size_t>(reservoir + mainBytes, 511);
  return true;
}

}  // namespace

bool IsMpegAudio(const uint8_t* data, size_t size) {
  size_t at = 0;
  if (size >= 10 && memcmp(data, "ID3", 3) == 0)
    at = 10 + ((data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F));
  const size_t first = at;
  size_t frames = 0, length, reservoir = 0;
  while (at + 4 <= size && (length = MpegFrameLength(data + at)) != 0 && SameFormat(data + first, data + at)) {
    const bool layer3 = (data[at + 1] & 0x06) == 0x02;
    if (layer3 && at + length <= size && !SideInfoHolds(data + at, length, reservoir)) return false;
    at += length;
    ++frames;
  }
  // The decoder finds its footing on two whole frames in a row: on less it
  // goes looking elsewhere and reads stray bytes as a header.
  size_t whole = frames > 0 && at > size ? frames - 1 : frames;
  bool tail = at + 4 > size || (size - at == 128 && memcmp(data + at, "TAG", 3) == 0);
  return whole >= 2 && tail;
}
