// The song file's reader and its frame-by-frame check.
#include "game/musicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

const uint16_t FrameBitrates[5][15] = {  // kbit/s by bitrate index
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG 1 layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG 1 layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG 1 layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG 2 layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};         // MPEG 2 layers II, III
const uint32_t FrameRates[3] = {44100, 48000, 32000};

// The length in bytes of the frame whose header starts at p, or 0 when the
// four bytes are not a frame header this game can take.
size_t MpegFrameLength(const uint8_t* p) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
  int version = (p[1] >> 3) & 3, layer = 4 - ((p[1] >> 1) & 3);  // version 3 is MPEG 1
  int bitrateIndex = p[2] >> 4, rateIndex = (p[2] >> 2) & 3, padding = (p[2] >> 1) & 1;
  if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
  bool mpeg1 = version == 3;
  int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
  uint32_t bitrate = FrameBitrates[table][bitrateIndex] * 1000u;
  uint32_t rate = FrameRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  if (layer == 1) return (12 * bitrate / rate + padding) * 4;
  return (layer == 3 && !mpeg1 ? 72 : 144) * bitrate / rate + padding;
}

}  // namespace

bool IsMpegAudio(const uint8_t* data, size_t size) {
  size_t at = 0;
  if (size >= 10 && memcmp(data, "ID3", 3) == 0)
    at = 10 + ((data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F));
  size_t frames = 0;
  while (at + 4 <= size) {
    size_t length = MpegFrameLength(data + at);
    if (length == 0) break;
    at += length;
    ++frames;
  }
  bool tail = at + 4 > size || (size - at == 128 && memcmp(data + at, "TAG", 3) == 0);
  return frames > 0 && tail;
}
