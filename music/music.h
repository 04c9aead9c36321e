// The theme song, played round and round from start-up to shutdown.
#pragma once

struct TSong;      // the song being played, private to music/
struct TSongInfo;  // its format (music/musicfile.h)

extern TSong* Music;  // the theme song; nil when audio or the file failed
extern TSongInfo MusicInfo;  // its format, as the file gave it
extern const char* const MusicFile;

// The theme repeats without end; b stops and starts it. Failures are logged
// and leave Music nil, and the game goes on silent.
void StartMusic();
void PlayMusic();
void StopMusic();
void FreeMusic();
