// The theme song's frame check over arbitrary bytes: it must never read
// outside the buffer, and whatever it accepts starts with a frame header or
// an ID3 tag.
#include <cstdlib>
#include <cstring>

#include "game/musicfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly `size` bytes, so that the sanitizer sees a read past the end.
  uint8_t* bytes = static_cast<uint8_t*>(malloc(size ? size : 1));
  if (size) memcpy(bytes, data, size);
  bool accepted = IsMpegAudio(bytes, size);
  bool opensWell = size >= 4 && ((bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0) || memcmp(bytes, "ID3", 3) == 0);
  free(bytes);
  if (accepted && !opensWell) abort();
  return 0;
}
