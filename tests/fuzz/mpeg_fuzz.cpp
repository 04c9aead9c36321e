// The theme song's open-and-decode path over arbitrary bytes, as the game
// takes it: opened from a file, checked, then played for a while, round and
// round when it is short. Nothing may read or write out of bounds, and the
// audio thread's share of work per buffer stays bounded.
#include <cstdlib>
#include <vector>

#include "music/musicfile.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = ScratchFile(".mp3");
  WriteScratch(file, data, size);
  TSongInfo info;
  std::string reason;
  TSong* song = OpenSong(file.c_str(), info, reason);
  if (!song) {
    if (reason.empty()) abort();  // a refusal always says why
    return 0;
  }
  if (info.Rate <= 0 || (info.Channels != 1 && info.Channels != 2)) abort();
  std::vector<uint8_t> buffer(4096 * 2 * info.Channels);
  for (int i = 0; i < 32; ++i)
    if (ReadSong(song, buffer.data(), buffer.size()) > buffer.size()) abort();
  CloseSong(song);
  return 0;
}
