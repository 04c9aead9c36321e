// The theme song: decoded once into memory and played round and round from
// SDL's audio callback, so the song repeats without a gap at its seam.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/musicfile.h"
#include "shell/Logger.h"
#include "shell/Switches.h"

SMPEG* Music = nullptr;
SMPEG_Info MusicInfo;
const char* const MusicFile = "themesong1.mp3";

namespace {

// A longer song is played up to here and looped from there (about three
// minutes of CD audio): the decoded song lives in memory.
const size_t MaxThemeBytes = 32u << 20;

std::string SongBytes;        // the checked file; the decoder reads from it
std::vector<Uint8> Theme;     // the decoded song, in the format the device was opened with
size_t ThemeAt = 0;           // the next byte to play; touched by the audio thread only
bool AudioOpen = false;

void PlayTheme(void*, Uint8* stream, int len) {
  size_t want = static_cast<size_t>(len);
  while (want > 0) {
    size_t n = std::min(want, Theme.size() - ThemeAt);
    memcpy(stream, Theme.data() + ThemeAt, n);
    stream += n;
    want -= n;
    ThemeAt = (ThemeAt + n) % Theme.size();
  }
}

void CloseAudio() {
  if (AudioOpen) SDL_CloseAudio();
  AudioOpen = false;
}

// The sound library complains on standard error when there is no sound card;
// the game's own log line says what a player needs to know.
template <typename Call>
int WithoutStderr(Call call) {
  fflush(stderr);
  int saved = dup(STDERR_FILENO), null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
  int result = call();
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  return result;
}

void MusicFailed(const std::string& cause) {
  Log.LogError(FormatMsg("Couldn't initialize SDL : %s", cause), "[MyInitalize]");
}

// The decoder's own error text, when it has a printable one.
std::string DecoderError(SMPEG* stream) {
  const char* text = SMPEG_error(stream);
  if (!text || !*text) return "";
  for (const char* c = text; *c; ++c)
    if (static_cast<unsigned char>(*c) < 32 || static_cast<unsigned char>(*c) > 126) return "";
  return text;
}

// The decoder on the checked bytes and the device opened in its format; the
// reason when either fails.
std::string OpenMusic(SDL_AudioSpec& audio) {
  if (!ReadSmallRegularFile(MusicFile, MusicFileLimit, SongBytes) ||
      !IsMpegAudio(reinterpret_cast<const uint8_t*>(SongBytes.data()), SongBytes.size()))
    return MusicFile;
  Music = SMPEG_new_data(&SongBytes[0], static_cast<int>(SongBytes.size()), &MusicInfo, 0);
  if (!Music) return MusicFile;
  if (SMPEG_error(Music)) {
    std::string text = DecoderError(Music);
    return text.empty() ? MusicFile : text;
  }
  SMPEG_enableaudio(Music, 1);
  SMPEG_enablevideo(Music, 0);
  SMPEG_setvolume(Music, 100);
  if (!SMPEG_wantedSpec(Music, &audio)) return MusicFile;
  audio.callback = PlayTheme;
  // A null obtained format makes SDL convert to whatever the device takes.
  if (WithoutStderr([&] { return SDL_OpenAudio(&audio, nullptr); }) < 0) return SDL_GetError();
  AudioOpen = true;
  // The audio thread reads the song from memory that static destruction
  // frees: whatever way the process ends, the device stops first.
  static const bool closesAtExit = atexit(CloseAudio) == 0;
  (void)closesAtExit;
  SMPEG_actualSpec(Music, &audio);
  return "";
}

// The decoder mixes into its buffer at the open device's format, so it runs
// after SDL_OpenAudio. It decodes in a thread of its own and hands over
// nothing until that thread has caught up; a decoder that stalls for two
// seconds ends the song there.
void DecodeTheme() {
  Theme.clear();
  SMPEG_play(Music);
  Uint8 buffer[16384];
  for (Uint32 lastSound = SDL_GetTicks(); Theme.size() < MaxThemeBytes;) {
    memset(buffer, 0, sizeof buffer);
    int n = SMPEG_playAudio(Music, buffer, sizeof buffer);
    if (n > 0) {
      Theme.insert(Theme.end(), buffer, buffer + n);
      lastSound = SDL_GetTicks();
    } else if (SMPEG_status(Music) != SMPEG_PLAYING || SDL_GetTicks() - lastSound > 2000) {
      break;
    } else {
      SDL_Delay(1);
    }
  }
  SMPEG_stop(Music);
}

}  // namespace

void StartMusic() {
  if (WithoutStderr([] { return SDL_Init(SDL_INIT_AUDIO); }) < 0) {
    MusicFailed(SDL_GetError());
    return;
  }
  SDL_AudioSpec audio;
  std::string cause = OpenMusic(audio);
  if (cause.empty()) {
    DecodeTheme();
    const size_t frame = (audio.format & 0xFF) / 8 * audio.channels;
    Theme.resize(frame ? Theme.size() / frame * frame : 0);
    Theme.shrink_to_fit();
    if (Theme.empty()) cause = MusicFile;  // frames that decode to nothing
  }
  if (!cause.empty()) {
    FreeMusic();
    MusicFailed(cause);
    return;
  }
  if (MusicOn) PlayMusic();
}

void PlayMusic() {
  if (Music) SDL_PauseAudio(0);
}

void StopMusic() {
  if (Music) SDL_PauseAudio(1);
}

void FreeMusic() {
  CloseAudio();
  if (Music) SMPEG_delete(Music);
  Music = nullptr;
  SongBytes.clear();
  std::vector<Uint8>().swap(Theme);
  ThemeAt = 0;
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
