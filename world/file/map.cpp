// The map file: one row of comma-terminated tile codes per line, first line
// at the far end of the world. The file is read once, byte by byte, keeping
// only the field in hand, so its size never shows in memory or time beyond
// a single pass.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <memory>

#include "shell/Files.h"
#include "shell/Logger.h"
#include "shell/RegularFile.h"
#include "world/file/TileMap.h"

namespace {

// Blanks and control characters: every byte up to the space.
bool IsBlank(int c) { return c <= ' '; }

int HexDigit(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Longest field text kept for the error message; a longer field is shown
// cut short with "..." after it.
const size_t MaxShownField = 64;
const size_t MaxNoted = 24;

// One field converted strictly to a signed 32-bit integer as its bytes
// arrive: an optional sign, then decimal digits, or hexadecimal digits after
// "$", "x" or "0x". Hexadecimal takes the full 32 bits, so $FFFFFFFF is -1.
// Anything else fails. The line is trimmed before a field starts, so a
// field never begins with a blank.
class TField {
public:
  void Start(int32_t column) {
    *this = TField();
    Column = column;
  }

  void Add(int c) {
    if (Shown.size() < MaxShownField) Shown.push_back(static_cast<char>(c));
    else Cut = true, MoreAfterShown |= !IsBlank(c);
    if (Bad) return;
    ++Length;
    if (Length == 1 && (c == '+' || c == '-')) {
      Negative = c == '-';
    } else if (Base == 10 && Digits == 0 && (c == '$' || c == 'x' || c == 'X')) {
      Base = 16;
    } else if (Base == 10 && Digits == 1 && Magnitude == 0 && FirstDigitAt == Length - 1 && (c == 'x' || c == 'X')) {
      Base = 16;
      Digits = 0;
    } else {
      Digit(c);
    }
  }

  // The field's value when it converts; false otherwise.
  bool Value(int32_t& value) const {
    if (Bad || Digits == 0) return false;
    uint32_t bits = static_cast<uint32_t>(Magnitude);
    value = static_cast<int32_t>(Negative ? 0u - bits : bits);
    return true;
  }

  std::string Text() const { return Cut ? Shown + "..." : Shown; }
  // Shorter, for a note: without trailing blanks, cut short after MaxNoted.
  std::string NoteText() const {
    std::string text = Shown;
    while (!MoreAfterShown && !text.empty() && IsBlank(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text.size() > MaxNoted || MoreAfterShown ? text.substr(0, MaxNoted) + "..." : text;
  }
  int32_t Column = 0;

private:
  void Digit(int c) {
    int digit = HexDigit(c);
    if (digit < 0 || digit >= Base) {
      Bad = true;
      return;
    }
    if (Digits++ == 0) FirstDigitAt = Length;
    const uint64_t limit = Base == 16 ? 0xFFFFFFFFull : (Negative ? 2147483648ull : 2147483647ull);
    Magnitude = Magnitude * Base + digit;
    if (Magnitude > limit) Bad = true;
  }

  std::string Shown;
  bool Cut = false, MoreAfterShown = false, Bad = false, Negative = false;
  int Base = 10;
  size_t Length = 0, Digits = 0, FirstDigitAt = 0;
  uint64_t Magnitude = 0;
};

// Bytes of the file through a fixed buffer, each one also taken into the
// world's identity; no more than one past MaxMapFileBytes are read.
class TByteReader {
public:
  explicit TByteReader(FILE* file) : File(file) {}
  int Next() {
    if (At == Filled) {
      const int64_t left = MaxMapFileBytes + 1 - Total;
      Filled = left > 0 ? fread(Buffer, 1, std::min<int64_t>(sizeof Buffer, left), File) : 0;
      Total += int64_t(Filled);
      At = 0;
      Identity.Add(Buffer, Filled);
      if (Filled == 0) return EOF;
    }
    return Buffer[At++];
  }
  bool Failed() const { return ferror(File) != 0; }
  bool TooLong() const { return Total > MaxMapFileBytes; }
  TIdentityHash Identity;

private:
  FILE* File;
  unsigned char Buffer[65536];
  size_t At = 0, Filled = 0;
  int64_t Total = 0;
};

// The state of a read: where it is in the file and what it has found.
struct TRowReader {
  const std::string& FileName;
  TTileMap& Map;
  TMapReading& Reading;
  size_t MaxErrors;
  int32_t Line = 1, Column = 0;  // of the byte last read, from 1

  bool Fail(const std::string& message, int32_t column) {
    Reading.Errors.push_back({message, Line, column});
    return Reading.Errors.size() < MaxErrors;
  }

  // The comma closing a field: store its value in the line's row. False
  // when the line can take no more values.
  bool Store(const TField& field, bool& keepGoing) {
    if (Map.ColumnCount == MaxLineValues) {
      keepGoing = Fail(FormatMsg("map file : %s has a line of more than 256 values", FileName), field.Column);
      return false;
    }
    int32_t value;
    if (field.Value(value)) {
      Map.Tiles[Map.ColumnCount][Map.LineCount] = static_cast<uint8_t>(value & 0xFF);
      if (value < 0 || value > 255) Reading.Notes.OutOfRange.push_back({Line, field.Column, field.NoteText(), value});
    } else
      keepGoing = Fail(FormatMsg("'%s' is not a valid integer value", field.Text()), field.Column);
    Map.ColumnCount += 1;
    return true;
  }

  // One line from its first byte c up to its line feed or the file's end.
  // A carriage return is never part of the text. Returns the byte that
  // ended it.
  int ReadLine(TByteReader& bytes, int c, bool& keepGoing) {
    Map.ColumnCount = 0;
    TField field;
    bool inField = false, full = false;
    for (; c != EOF && c != '\n'; c = bytes.Next()) {
      if (Column < INT32_MAX) ++Column;  // a line may be longer than that
      if (c == '\r' || full) continue;
      if (!inField && IsBlank(c)) continue;
      if (!inField) field.Start(Column);
      inField = true;
      if (c != ',') {
        field.Add(c);
        continue;
      }
      full = !Store(field, keepGoing);
      if (!keepGoing) return c;
      inField = false;
    }
    Reading.LineValues.push_back(Map.ColumnCount);
    Reading.Notes.Ignored.push_back(inField ? TFileNote{Line, field.Column, field.NoteText(), 0} : TFileNote{Line, 0, "", 0});
    return c;
  }

  void ReadRows(TByteReader& bytes) {
    bool keepGoing = true;
    for (int c = bytes.Next(); c != EOF; c = bytes.Next()) {
      if (Map.LineCount == MaxMapLines) {
        Fail(FormatMsg("map file : %s has more than 256 lines", FileName), 1);
        return;
      }
      c = ReadLine(bytes, c, keepGoing);
      if (!keepGoing) return;
      Map.LineCount += 1;
      if (c == EOF) break;
      ++Line;
      Column = 0;
    }
    if (bytes.Failed()) Fail(FormatMsg("Error reading map file : %s", FileName), Column + 1);
  }

  // A file that grew past the bound while it was read; earlier reasons go.
  void RefuseTooLong() {
    Reading.Errors.assign(1, {TooLargeMessage(FileName), 0, 0});
  }

  static std::string TooLargeMessage(const std::string& fileName) {
    return FormatMsg("map file : %s is larger than ", fileName) + MaxMapFileText() +
           ", more than a world of 256 x 256 cells takes";
  }
};

// The file's first line becomes the far row: swap rows z and LineCount - z.
void ReverseRows(TTileMap& map) {
  for (int32_t z = 0; z < map.LineCount - z; ++z)
    for (int32_t x = 0; x <= map.ColumnCount; ++x) {
      uint8_t kept = map.Tiles[x][z];
      map.Tiles[x][z] = map.Tiles[x][map.LineCount - z];
      map.Tiles[x][map.LineCount - z] = kept;
    }
}

}  // namespace

std::string MaxMapFileText() { return std::to_string(MaxMapFileBytes >> 20) + " MiB"; }

TMapReading ReadMap(const std::string& fileName, TTileMap& map, size_t maxErrors, bool refuseLinks) {
  TMapReading reading;
  std::string why;
  FILE* file = OpenRegularStream(fileName, why, refuseLinks);
  if (!file) {
    // A pipe, a device or a folder is no map file: named, and never waited on.
    const bool absent = errno == ENOENT || errno == ENOTDIR || errno == EINVAL || (errno == ELOOP && !refuseLinks);
    reading.Errors.push_back(
        {absent ? FormatMsg("map file : %s not found", fileName) + (errno == EINVAL ? ": " + why : "")
                : FormatMsg("Error reseting map file : %s", fileName) + (errno == ELOOP ? ": " + why : ""),
         0, 0});
    return reading;
  }
  memset(&map, 0, sizeof map);
  struct stat before, after, named;
  const bool statted = fstat(fileno(file), &before) == 0;
  TRowReader rows{fileName, map, reading, maxErrors < 1 ? 1 : maxErrors};
  if (statted && before.st_size > MaxMapFileBytes) {
    // Refused unread: a sparse file of gigabytes would take seconds.
    fclose(file);
    rows.RefuseTooLong();
    return reading;
  }
  auto bytes = std::make_unique<TByteReader>(file);
  rows.ReadRows(*bytes);
  if (bytes->TooLong()) rows.RefuseTooLong();
  reading.Identity = bytes->Identity.Value;
  reading.Steady = statted && fstat(fileno(file), &after) == 0 && SameFileStamp(before, after, true) &&
                   stat(fileName.c_str(), &named) == 0 && SameFileStamp(before, named, true);
  fclose(file);
  if (reading.Errors.empty()) ReverseRows(map);
  return reading;
}

std::string ReadMapFile(const std::string& fileName, TTileMap& map, bool refuseLinks) {
  TMapReading reading = ReadMap(fileName, map, 1, refuseLinks);
  return reading.Errors.empty() ? "" : reading.Errors.front().Message;
}

TTileMap Map;
std::vector<int32_t> MapLineValues;
uint64_t MapIdentity = 0;

void KeepReadingOfShownWorld(const TMapReading& reading) {
  MapLineValues = reading.LineValues;
  MapIdentity = reading.Identity;
}
