// The theme song: decoded a frame at a time in SDL's audio callback and
// played round and round, the last sample of a pass followed by the first of
// the next.
#include "music/music.h"

#include <SDL/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "music/musicfile.h"
#include "shell/Logger.h"
#include "shell/Switches.h"
#include "toolkit/DataFiles.h"

TSong* Music = nullptr;
TSongInfo MusicInfo;
const char* const MusicFile = DataFileName(TDataMaker::ThemeSong);

namespace {

bool AudioOpen = false;

// Runs on SDL's audio thread, which alone touches the song while the device
// is open.
void PlayTheme(void* song, Uint8* stream, int len) {
  ReadSong(static_cast<TSong*>(song), stream, static_cast<size_t>(len));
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

// A machine without a sound device is no fault: the game plays on silent,
// and one plain note says so.
void NoSound(const std::string& cause) {
  Log.LogStatus("no sound: " + cause + "; the game plays on without its music", "[MyInitalize]");
}

// About a tenth of a second of samples, a power of two as SDL wants.
Uint16 BufferSamples(long rate) {
  Uint16 samples = 256;
  while (samples < 8192 && samples * 2 <= rate / 8) samples *= 2;
  return samples;
}

// The device at the song's own rate and channels; a null obtained format
// makes SDL convert to whatever the device takes. SDL's reason on failure.
std::string OpenDevice() {
  SDL_AudioSpec audio = {};
  audio.freq = static_cast<int>(MusicInfo.Rate);
  audio.format = AUDIO_S16SYS;
  audio.channels = static_cast<Uint8>(MusicInfo.Channels);
  audio.samples = BufferSamples(MusicInfo.Rate);
  audio.callback = PlayTheme;
  audio.userdata = Music;
  if (WithoutStderr([&] { return SDL_OpenAudio(&audio, nullptr); }) < 0) return SDL_GetError();
  AudioOpen = true;
  // The audio thread reads the song that static destruction would free:
  // whatever way the process ends, the device stops first.
  static const bool closesAtExit = atexit(CloseAudio) == 0;
  (void)closesAtExit;
  return "";
}

}  // namespace

void StartMusic() {
  if (WithoutStderr([] { return SDL_Init(SDL_INIT_AUDIO); }) < 0) {
    NoSound(SDL_GetError());
    return;
  }
  std::string cause;
  MusicInfo = TSongInfo();
  Music = OpenSong(MusicFile, MusicInfo, cause);
  if (!Music) {
    FreeMusic();
    MusicFailed(cause);
    return;
  }
  cause = OpenDevice();
  if (!cause.empty()) {
    FreeMusic();
    NoSound(cause);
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
  CloseSong(Music);
  Music = nullptr;
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
