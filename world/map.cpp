// The map file: one row of comma-terminated tile codes per line, first line
// at the far end of the world.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "world/VornaTiles.h"

namespace {

bool FileExists(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Blanks and control characters: every byte up to the space.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Trim(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strict text to signed 32-bit integer (the line is already trimmed, so a
// field never starts with a blank): an optional sign, then decimal
// digits, or hexadecimal digits after "$", "x" or "0x". Hexadecimal takes
// the full 32 bits, so $FFFFFFFF is -1. Anything else fails.
bool ToInteger(const std::string& field, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  int base = 10;
  if (i < field.size() && (field[i] == '$' || field[i] == 'x' || field[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < field.size() && field[i] == '0' && (field[i + 1] == 'x' || field[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == field.size()) return false;
  const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
  uint64_t magnitude = 0;
  for (; i < field.size(); ++i) {
    int digit = HexDigit(field[i]);
    if (digit < 0 || digit >= base) return false;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return false;
  }
  uint32_t bits = static_cast<uint32_t>(magnitude);
  value = static_cast<int32_t>(negative ? 0u - bits : bits);
  return true;
}

// Reads one line without its line break and without any carriage return.
// False at the end of the file or on a read error.
bool ReadLine(FILE* file, std::string& line) {
  line.clear();
  bool any = false;
  int c;
  while ((c = fgetc(file)) != EOF) {
    if (c == '\n') return true;
    if (c != '\r') line.push_back(static_cast<char>(c));
    any = true;
  }
  return any && !ferror(file);
}

// Parses one line into row z; returns the failure text or "".
std::string ReadRow(const std::string& fileName, std::string line, int32_t z, TTileMap& map) {
  map.ColumnCount = 0;
  size_t comma;
  while ((comma = line.find(',')) != std::string::npos) {
    line = Trim(line);
    comma = line.find(',');
    if (map.ColumnCount == MaxLineValues)
      return FormatMsg("map file : %s has a line of more than 256 values", fileName);
    std::string field = line.substr(0, comma);
    int32_t value;
    if (!ToInteger(field, value)) return FormatMsg("'%s' is not a valid integer value", field);
    map.Tiles[map.ColumnCount][z] = static_cast<uint8_t>(value & 0xFF);
    line.erase(0, comma + 1);
    map.ColumnCount += 1;
  }
  return "";
}

// The file's first line becomes the far row: swap rows z and LineCount - z.
void ReverseRows(TTileMap& map) {
  for (int32_t z = 0; z < map.LineCount - z; ++z)
    for (int32_t x = 0; x <= map.ColumnCount; ++x) {
      uint8_t kept = map.Tiles[x][z];
      map.Tiles[x][z] = map.Tiles[x][map.LineCount - z];
      map.Tiles[x][map.LineCount - z] = kept;
    }
}

std::string ReadRows(const std::string& fileName, FILE* file, TTileMap& map) {
  std::string line;
  while (ReadLine(file, line)) {
    if (map.LineCount == MaxMapLines) return FormatMsg("map file : %s has more than 256 lines", fileName);
    std::string failure = ReadRow(fileName, line, map.LineCount, map);
    if (!failure.empty()) return failure;
    map.LineCount += 1;
  }
  if (ferror(file)) return FormatMsg("Error reading map file : %s", fileName);
  return "";
}

}  // namespace

std::string ReadMapFile(const std::string& fileName, TTileMap& map) {
  if (!FileExists(fileName)) return FormatMsg("map file : %s not found", fileName);
  FILE* file = fopen(fileName.c_str(), "rb");
  if (!file) return FormatMsg("Error reseting map file : %s", fileName);
  memset(&map, 0, sizeof map);
  std::string failure = ReadRows(fileName, file, map);
  fclose(file);
  if (failure.empty()) ReverseRows(map);
  return failure;
}

void LoadMap(const std::string& fileName) {
  std::string failure = ReadMapFile(fileName, Map);
  if (failure.empty()) return;
  Log.LogError(failure, "[LoadMap]");
  SDLSystem.QuitApplication();
}
