/*
 * Reads TGA pictures into a TTgaPicture and expands them to 8-bit RGBA. ReadTga parses the 18-byte
 * header, refuses layouts it can't hold and headers that promise more than the file has left, and
 * only then allocates for the map and pixels. Pixels keep the file's depth and byte order, with
 * rows turned top first; TgaRgba converts them later, looking up palettes on the way.
 */
#include "toolkit/TgaFile.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

const int TopFirst = 0x20;  // descriptor bit: the first row is the top one
const int RightFirst = 0x10, Interleaved = 0xC0;  // layouts no picture of ours uses

struct THeader {
  int InfoBytes, Type, Width, Height, Bits, Descriptor;
  bool HasMap;
  int MapColours, MapBits;

  // Numbers of two bytes come low byte first: h[12] = 0x40 and h[13] = 0x01 give a width of 320.
  explicit THeader(const uint8_t* h)
      : InfoBytes(h[0]), Type(h[2]), Width(h[12] | h[13] << 8), Height(h[14] | h[15] << 8), Bits(h[16]),
        Descriptor(h[17]), HasMap(h[1] != 0), MapColours(h[5] | h[6] << 8), MapBits(h[7]) {}

  bool RunLength() const { return Type >= 9; }
  bool Indexed() const { return Type == 1 || Type == 9; }
  bool Grey() const { return Type == 3 || Type == 11; }
  int PixelBytes() const { return (Bits + 7) / 8; }
  // A true-colour picture may carry a map too; ReadTga must skip these bytes to reach the pixels.
  int64_t MapBytes() const { return HasMap ? int64_t(MapColours) * ((MapBits + 7) / 8) : 0; }

  bool Readable() const {
    if ((Descriptor & (RightFirst | Interleaved)) != 0) return false;
    if (Width < 1 || Height < 1 || Width > MaxPictureSide || Height > MaxPictureSide) return false;
    if (Indexed())
      return HasMap && Bits == 8 && MapColours <= 256 &&
             (MapBits == 15 || MapBits == 16 || MapBits == 24 || MapBits == 32);
    if (Grey()) return Bits == 8;
    return (Type == 2 || Type == 10) && (Bits == 15 || Bits == 16 || Bits == 24 || Bits == 32);
  }

  // The fewest bytes after the header that hold all it promises: every
  // run-length packet covers at most 128 pixels.
  int64_t LeastBytes() const {
    const int64_t pixels = int64_t(Width) * Height;
    // 130 pixels of 24 bits need at least 2 packets of 4 bytes, 8 in all, when run-length coded,
    // and 390 bytes when not.
    const int64_t data = RunLength() ? (pixels + 127) / 128 * (1 + PixelBytes()) : pixels * PixelBytes();
    return InfoBytes + MapBytes() + data;
  }
};

// The bytes from the file's current place to its end.
int64_t BytesLeft(FILE* file) {
  struct stat status;
  const long at = ftell(file);
  // -1 is below any LeastBytes, so ReadTga refuses pipes and other files whose size can't be
  // known.
  if (at < 0 || fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  return int64_t(status.st_size) - at;
}

bool ReadBytes(FILE* file, uint8_t* to, size_t n) { return fread(to, 1, n, file) == n; }

// The colours of the map as R, G, B, and its see-through colour: for a
// 32-bit map, the last whose alpha is under 128.
bool ReadPalette(FILE* file, const THeader& h, TTgaPicture& picture) {
  std::vector<uint8_t> map(size_t(h.MapBytes()));
  if (!ReadBytes(file, map.data(), map.size())) return false;
  const int step = (h.MapBits + 7) / 8;
  for (int i = 0; i < h.MapColours; ++i) {
    const uint8_t* p = &map[size_t(i) * step];
    if (step == 2) {
      const int c = p[0] | p[1] << 8;
      // Five bits a colour land in the top of each byte, so the brightest is 248; bit 15 is
      // ignored.
      picture.Palette.insert(picture.Palette.end(), {uint8_t((c >> 7) & 0xF8), uint8_t((c >> 2) & 0xF8), uint8_t(c << 3)});
    } else {
      picture.Palette.insert(picture.Palette.end(), {p[2], p[1], p[0]});
    }
    if (step == 4 && p[3] < 128) picture.SeeThrough = i;
  }
  return true;
}

// The pixels in file order, each packet repeating one pixel or giving up to
// 128 of them; a packet may run on into the next row.
bool ReadRuns(FILE* file, int bytes, std::vector<uint8_t>& pixels) {
  for (size_t at = 0; at < pixels.size();) {
    uint8_t packet;
    if (!ReadBytes(file, &packet, 1)) return false;
    // Cut to the room left, so a packet that promises too much can't write past the end: 0x85
    // means 6 pixels, but with 4 left only 4 are taken.
    const size_t n = std::min<size_t>((packet & 0x7F) + 1u, (pixels.size() - at) / bytes) * bytes;
    if (packet & 0x80) {
      if (!ReadBytes(file, &pixels[at], bytes)) return false;
      // Copying from one pixel back spreads the first pixel through the run.
      for (size_t k = bytes; k < n; ++k) pixels[at + k] = pixels[at + k - bytes];
    } else if (!ReadBytes(file, &pixels[at], n)) {
      return false;
    }
    at += n;
  }
  return true;
}

void FlipRows(std::vector<uint8_t>& pixels, size_t rowBytes, int height) {
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(pixels.begin() + y * rowBytes, pixels.begin() + (y + 1) * rowBytes,
                     pixels.begin() + (height - 1 - y) * rowBytes);
}

}  // namespace

bool ReadTga(FILE* file, TTgaPicture& picture) {
  uint8_t raw[18];
  if (!ReadBytes(file, raw, sizeof raw)) return false;
  const THeader h(raw);
  // Must come before the buffers are sized, which rely on these checked numbers.
  if (!h.Readable() || BytesLeft(file) < h.LeastBytes()) return false;
  if (fseek(file, h.InfoBytes, SEEK_CUR) != 0) return false;
  TTgaPicture read;
  read.Width = h.Width;
  read.Height = h.Height;
  read.Bits = h.Bits;
  if (h.Indexed()) {
    if (!ReadPalette(file, h, read)) return false;
  } else if (fseek(file, long(h.MapBytes()), SEEK_CUR) != 0) {
    return false;
  }
  // A grey ramp as palette lets TgaRgba treat grey pixels as indexed ones.
  if (h.Grey())
    for (int i = 0; i < 256; ++i) read.Palette.insert(read.Palette.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
  const size_t rowBytes = size_t(h.Width) * h.PixelBytes();
  read.Pixels.resize(rowBytes * h.Height);
  const bool whole = h.RunLength() ? ReadRuns(file, h.PixelBytes(), read.Pixels)
                                   : ReadBytes(file, read.Pixels.data(), read.Pixels.size());
  if (!whole) return false;
  if (!(h.Descriptor & TopFirst)) FlipRows(read.Pixels, rowBytes, h.Height);
  // Only a complete read reaches the caller's picture; a failed one leaves it as it was.
  picture = std::move(read);
  return true;
}

std::vector<uint8_t> TgaRgba(const TTgaPicture& picture) {
  const size_t count = size_t(picture.Width) * picture.Height;
  const int bytes = picture.BytesPerPixel();
  std::vector<uint8_t> out(count * 4);
  // Stops early if Pixels is short; the rest stays transparent black.
  for (size_t i = 0; i < count && (i + 1) * bytes <= picture.Pixels.size(); ++i) {
    const uint8_t* p = &picture.Pixels[i * bytes];
    uint8_t* o = &out[i * 4];
    o[3] = 255;
    if (bytes >= 3) {
      o[0] = p[2], o[1] = p[1], o[2] = p[0];
      if (bytes == 4) o[3] = p[3];
    } else if (bytes == 2) {
      const int c = p[0] | p[1] << 8;
      const int r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
      // Repeating the top bits fills the whole range: 31 becomes 255, 16 becomes 132.
      o[0] = uint8_t(r << 3 | r >> 2), o[1] = uint8_t(g << 3 | g >> 2), o[2] = uint8_t(b << 3 | b >> 2);
    } else {
      const size_t at = size_t(p[0]) * 3;
      // An index beyond the palette stays black but opaque.
      if (at + 2 < picture.Palette.size()) o[0] = picture.Palette[at], o[1] = picture.Palette[at + 1], o[2] = picture.Palette[at + 2];
      if (p[0] == picture.SeeThrough) o[3] = 0;
    }
  }
  return out;
}
