// A layer's cells from the forms Tiled writes: CSV, base64 of the 32-bit
// little-endian gids (raw, zlib, gzip or zstd), or a <tile> element a cell.
#include <zlib.h>
#include <zstd.h>

#include <cstring>

#include "tools/vornamap/TmxXml.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads at most one number more than cells, enough for DecodeCells to see that there are too many.
// Blank text succeeds with no gids and is refused there by its count. A comma at the end is an
// error, because a number must follow each comma.
bool ReadCsv(const char* text, size_t cells, std::vector<uint32_t>& gids, std::string& error) {
  for (const char* p = text;;) {
    while (IsSpace(*p)) ++p;
    if (*p == '\0' && gids.empty()) break;
    uint64_t gid = 0;
    const char* start = p;
    // The bound is tested before each multiplication, so the 64-bit gid cannot overflow however
    // many digits follow. 4294967296 leaves the loop one above the largest gid and is refused.
    for (; *p >= '0' && *p <= '9' && gid <= 0xFFFFFFFFull; ++p) gid = gid * 10 + (*p - '0');
    if (p == start || gid > 0xFFFFFFFFull) {
      error = "the CSV data holds '" + std::string(start, strnlen(start, 12)) + "' where a tile number belongs";
      return false;
    }
    gids.push_back(uint32_t(gid));
    if (gids.size() > cells) break;
    while (IsSpace(*p)) ++p;
    if (*p == '\0') break;
    if (*p++ != ',') {
      error = "the CSV data holds '" + std::string(p - 1, strnlen(p - 1, 12)) + "' where a comma belongs";
      return false;
    }
  }
  return true;
}

int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  return c == '+' ? 62 : c == '/' ? 63 : -1;
}

}  // namespace

// Appends to bytes without clearing them. White space may stand anywhere; after a '=' no digit may
// follow, and a third '=' falls through to Base64Digit and fails. Bits left over at the end are
// dropped.
bool DecodeBase64(const char* text, std::vector<uint8_t>& bytes) {
  uint32_t bits = 0;
  int held = 0, padding = 0;
  for (const char* p = text; *p; ++p) {
    if (IsSpace(*p)) continue;
    if (*p == '=' && ++padding <= 2) continue;
    int digit = Base64Digit(*p);
    if (digit < 0 || padding > 0) return false;
    bits = (bits << 6) | uint32_t(digit);
    held += 6;
    if (held >= 8) {
      held -= 8;
      // For "TQ==" the digits 19 and 16 make 1232 with 12 bits held; 4 stay held and 1232 >> 4
      // gives 77, the letter M. The cast cuts off bits already written out.
      bytes.push_back(uint8_t(bits >> held));
    }
  }
  return true;
}

namespace {

// Inflates at most limit bytes, and one more to tell that there were more.
bool Inflate(const std::vector<uint8_t>& in, bool gzip, size_t limit, std::vector<uint8_t>& out) {
  z_stream stream;
  memset(&stream, 0, sizeof stream);
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own.
  if (inflateInit2(&stream, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) return false;
  out.resize(limit + 1);
  stream.next_in = const_cast<Bytef*>(in.data());
  stream.avail_in = uInt(in.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  int result = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  // A full buffer counts as success here, so that the caller can say the data is too long rather
  // than broken. Input that ends early also gives Z_BUF_ERROR, but with room left in the output,
  // and fails.
  return result == Z_STREAM_END || (result == Z_BUF_ERROR && stream.avail_out == 0);
}

bool Unzstd(const std::vector<uint8_t>& in, size_t limit, std::vector<uint8_t>& out) {
  ZSTD_DCtx* context = ZSTD_createDCtx();
  if (!context) return false;
  ZSTD_DCtx_setParameter(context, ZSTD_d_windowLogMax, 23);  // a frame may ask for no more than 8 MiB
  out.resize(limit + 1);
  ZSTD_inBuffer source{in.data(), in.size(), 0};
  ZSTD_outBuffer target{out.data(), out.size(), 0};
  // Zero means a frame is complete and flushed, so the start value must be anything else.
  // Truncated input stops moving with left still above zero and is reported as broken.
  size_t left = 1;
  // A call may keep output back until called again: go on while it moves.
  for (size_t moved = 1; left != 0 && moved && target.pos < target.size;) {
    const size_t before = source.pos + target.pos;
    left = ZSTD_decompressStream(context, &target, &source);
    if (ZSTD_isError(left)) break;
    moved = source.pos + target.pos - before;
  }
  ZSTD_freeDCtx(context);
  out.resize(target.pos);
  return !ZSTD_isError(left) && (left == 0 || target.pos == target.size);
}

bool ReadBase64(const char* text, const std::string& compression, size_t cells, std::vector<uint32_t>& gids,
                std::string& error) {
  std::vector<uint8_t> packed, bytes;
  if (!DecodeBase64(text, packed)) {
    error = "the base64 data holds a character base64 has not";
    return false;
  }
  const size_t limit = cells * 4;
  bool unpacked = true;
  if (compression.empty()) bytes.swap(packed);
  else if (compression == "zlib" || compression == "gzip") unpacked = Inflate(packed, compression == "gzip", limit, bytes);
  else if (compression == "zstd") unpacked = Unzstd(packed, limit, bytes);
  else {
    error = "compression '" + compression + "' is none of zlib, gzip and zstd";
    return false;
  }
  if (!unpacked) {
    error = "the " + compression + " data is broken";
    return false;
  }
  if (bytes.size() > limit) {
    error = "the data unpacks to more than the layer's " + std::to_string(cells) + " cells";
    return false;
  }
  // The lowest byte comes first: 01 00 00 80 becomes 0x80000001. One to three bytes at the end
  // make no cell; as the limit is a multiple of 4, such data is short of cells and DecodeCells
  // refuses it.
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    gids.push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                   uint32_t(bytes[i + 3]) << 24);
  return true;
}

}  // namespace

// The encoding is taken from data and the cells from content: the same element in a plain map, a
// chunk inside data in an infinite one. On success gids holds exactly width x height values, row
// by row. The caller must have bounded both sides, as they set how much memory is reserved and
// unpacked.
bool DecodeCells(const TXmlFile& file, const pugi::xml_node& data, const pugi::xml_node& content, long width,
                 long height, std::vector<uint32_t>& gids, TTmxMessage& error) {
  const size_t cells = size_t(width) * size_t(height);
  const std::string encoding = data.attribute("encoding").value();
  const std::string compression = data.attribute("compression").value();
  std::string problem;
  gids.clear();
  gids.reserve(cells);
  if (encoding.empty() && compression.empty()) {
    for (pugi::xml_node tile = content.child("tile"); tile && gids.size() <= cells; tile = tile.next_sibling("tile")) {
      long gid;
      if (!ReadCount(tile, "gid", 0xFFFFFFFFL, gid, 0)) {
        error = file.At(tile, "the tile's gid is no whole number below 2^32");
        return false;
      }
      gids.push_back(uint32_t(gid));
    }
  } else if (encoding == "csv" && compression.empty()) {
    if (!ReadCsv(content.text().get(), cells, gids, problem)) {
      error = file.At(content, problem);
      return false;
    }
  } else if (encoding == "base64") {
    if (!ReadBase64(content.text().get(), compression, cells, gids, problem)) {
      error = file.At(content, problem);
      return false;
    }
  } else {
    error = file.At(data, "data encoded as '" + encoding + "'" + (compression.empty() ? "" : " with '" + compression + "'") +
                              ": Tiled writes csv or base64");
    return false;
  }
  if (gids.size() == cells) return true;
  // The readers give up once past the layer's size, so the true number is unknown then and the
  // message says just "more".
  error = file.At(content, "the data holds " + std::string(gids.size() > cells ? "more" : std::to_string(gids.size())) +
                               " cells where the layer has " + std::to_string(width) + " x " +
                               std::to_string(height));
  return false;
}
