// The song file's reader and its decoder.
#include "music/musicfile.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/RegularFile.h"

namespace {

// Frames that must follow one another from the first one on before a file
// counts as MPEG audio: stray bytes pass as one frame header now and then,
// as four in a row practically never.
const int FramesToTrust = 4;

// The file as the decoder sees it: read with pread up to the size it had
// when it was opened, so a file that grows is not followed.
struct TSongFile {
  int Fd = -1;
  int64_t Size = 0, At = 0, Read = 0;
};

mpg123_ssize_t ReadFile(void* handle, void* buffer, size_t bytes) {
  TSongFile& file = *static_cast<TSongFile*>(handle);
  const int64_t left = file.Size - file.At;
  if (left <= 0) return 0;
  if (static_cast<int64_t>(bytes) > left) bytes = static_cast<size_t>(left);
  ssize_t n;
  do n = pread(file.Fd, buffer, bytes, file.At);
  while (n < 0 && errno == EINTR);
  if (n < 0) return -1;
  file.At += n;
  file.Read += n;
  return n;
}

off_t SeekFile(void* handle, off_t offset, int whence) {
  TSongFile& file = *static_cast<TSongFile*>(handle);
  const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.At : whence == SEEK_END ? file.Size : -1;
  // As lseek does, a place past the end is taken, and reads there find nothing.
  if (base < 0 || offset < -base || offset > MusicFileLimit) return -1;
  file.At = base + offset;
  return static_cast<off_t>(file.At);
}

// Opens a regular file without waiting on a pipe or a device: its size, or
// the reason it cannot be the song.
std::string OpenSongFile(const char* name, TSongFile& file) {
  const TRegularFile opened = OpenRegularToRead(name);
  if (!opened.Kind.empty()) return "not a regular file";
  file.Fd = opened.Fd;
  if (file.Fd < 0) return strerror(opened.Error);
  struct stat status;
  if (fstat(file.Fd, &status) != 0) return strerror(errno);
  if (!S_ISREG(status.st_mode)) return "not a regular file";
  if (status.st_size > MusicFileLimit) return "larger than 256 MiB";
  file.Size = status.st_size;
  return "";
}

}  // namespace

struct TSong {
  mpg123_handle* Decoder = nullptr;
  TSongFile File;
  long Rate = 0;          // the format the device was opened for
  int Channels = 0;
  bool PassHeard = true;  // the pass under way has given sound
  bool Broken = false;    // a whole pass gave nothing: silence from here on
};

namespace {

// 16-bit samples at the stream's own rate and channels, the delay and padding
// the encoder recorded left out, and a change of stream within the file (a
// second song glued on) taken as the end.
std::string SetUpDecoder(TSong& song) {
  int error = MPG123_OK;
  song.Decoder = mpg123_new(nullptr, &error);
  if (!song.Decoder) return mpg123_plain_strerror(error);
  mpg123_handle* decoder = song.Decoder;
  const long flags = MPG123_QUIET | MPG123_GAPLESS | MPG123_SKIP_ID3V2 | MPG123_NO_FRANKENSTEIN;
  const long* rates;
  size_t rateCount;
  mpg123_rates(&rates, &rateCount);
  bool ok = mpg123_param(decoder, MPG123_ADD_FLAGS, flags, 0) == MPG123_OK && mpg123_format_none(decoder) == MPG123_OK;
  for (size_t i = 0; ok && i < rateCount; ++i)
    ok = mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK;
  ok = ok && mpg123_replace_reader_handle(decoder, ReadFile, SeekFile, nullptr) == MPG123_OK &&
       mpg123_open_handle(decoder, &song.File) == MPG123_OK;
  return ok ? "" : mpg123_strerror(decoder);
}

// The decoder's words, without the error number it ends them with.
std::string NoMpegAudio(mpg123_handle* decoder) {
  std::string text = mpg123_plain_strerror(mpg123_errcode(decoder));
  text = text.substr(0, text.find(" (code "));
  return "no MPEG audio (" + text + ")";
}

// Decodes the first frames: each must start where the one before ended, and
// together they must give sound. A song of fewer frames must have two.
std::string CheckFirstFrames(TSong& song) {
  mpg123_handle* decoder = song.Decoder;
  int frames = 0;
  int64_t nextFrame = -1;
  size_t sound = 0;
  for (int calls = 0; frames < FramesToTrust && calls < 2 * FramesToTrust; ++calls) {
    off_t number;
    unsigned char* audio;
    size_t bytes = 0;
    const int result = mpg123_decode_frame(decoder, &number, &audio, &bytes);
    if (result == MPG123_NEW_FORMAT) continue;
    if (result == MPG123_DONE) break;
    if (result != MPG123_OK) return NoMpegAudio(decoder);
    mpg123_frameinfo2 frame;
    if (mpg123_info2(decoder, &frame) != MPG123_OK) return NoMpegAudio(decoder);
    const int64_t at = mpg123_framepos(decoder);
    if (nextFrame >= 0 && at != nextFrame) return "no MPEG audio (stray bytes between its first frames)";
    nextFrame = at + frame.framesize;
    sound += bytes;
    ++frames;
  }
  if (frames < 2) return "no MPEG audio";
  if (sound == 0) return "no sound in its first frames";
  return "";
}

// Back to the song's first sample. Opening the stream again, rather than
// seeking, clears what the decoder's filters hold from the frames before, so
// that every pass is the same to the last bit.
bool Rewind(TSong& song) {
  mpg123_close(song.Decoder);
  song.File.At = 0;
  return mpg123_open_handle(song.Decoder, &song.File) == MPG123_OK;
}

void Describe(TSong& song, TSongInfo& info) {
  int encoding = 0;
  mpg123_getformat(song.Decoder, &info.Rate, &info.Channels, &encoding);
  mpg123_frameinfo2 frame;
  if (mpg123_info2(song.Decoder, &frame) == MPG123_OK) {
    info.Version = frame.version + 1;
    info.Layer = frame.layer;
  }
  long delay = -1, padding = -1;
  double unused;
  mpg123_getstate(song.Decoder, MPG123_ENC_DELAY, &delay, &unused);
  mpg123_getstate(song.Decoder, MPG123_ENC_PADDING, &padding, &unused);
  info.Gapless = delay >= 0 && padding >= 0;
}

bool SameFormat(TSong& song) {
  long rate = 0;
  int channels = 0, encoding = 0;
  return mpg123_getformat(song.Decoder, &rate, &channels, &encoding) == MPG123_OK && rate == song.Rate &&
         channels == song.Channels;
}

}  // namespace

TSong* OpenSong(const char* name, TSongInfo& info, std::string& reason) {
  TSong* song = new TSong;
  reason = OpenSongFile(name, song->File);
  if (reason.empty()) reason = SetUpDecoder(*song);
  if (reason.empty()) reason = CheckFirstFrames(*song);
  if (reason.empty()) {
    Describe(*song, info);
    song->Rate = info.Rate;
    song->Channels = info.Channels;
    if (!Rewind(*song)) reason = mpg123_strerror(song->Decoder);
  }
  if (reason.empty()) return song;
  reason = std::string(name) + ": " + reason;
  CloseSong(song);
  return nullptr;
}

size_t ReadSong(TSong* song, uint8_t* out, size_t bytes) {
  size_t filled = 0;
  // Reads in a row that gave nothing, and passes begun: a stuck decoder or a
  // song of a few samples must not hold the audio thread past its buffer.
  int idle = 0, passes = 0;
  while (filled < bytes && !song->Broken && idle < 4 && passes < 64) {
    size_t done = 0;
    const int result = mpg123_read(song->Decoder, out + filled, bytes - filled, &done);
    filled += done;
    idle = done ? 0 : idle + 1;
    if (done) song->PassHeard = true;
    if (result == MPG123_OK) continue;
    if (result == MPG123_NEW_FORMAT) {
      // Each pass announces its format; only a file written over while it
      // plays has another one.
      if (!SameFormat(*song)) song->Broken = true;
      continue;
    }
    // The end of the song, or a part the decoder cannot read: back to its start.
    if (!song->PassHeard || !Rewind(*song)) song->Broken = true;
    song->PassHeard = false;
    ++passes;
  }
  memset(out + filled, 0, bytes - filled);
  return filled;
}

void CloseSong(TSong* song) {
  if (!song) return;
  if (song->Decoder) mpg123_delete(song->Decoder);
  if (song->File.Fd >= 0) close(song->File.Fd);
  delete song;
}

int64_t SongBytesRead(const TSong* song) { return song->File.Read; }
