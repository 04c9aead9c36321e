#include "tools/vornamap/FileNotes.h"

#include <cstdint>
#include <cstdio>

#include "tools/vornamap/SideFile.h"

namespace {

const size_t MaxShown = 24;
const size_t MaxKept = 4096;  // enough for any field the game takes once its run of leading zeros is cut

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A field the game's reader accepted: a sign, then decimal digits, or
// hexadecimal after "$", "x" or "0x" taking the full 32 bits.
int64_t FieldValue(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) base = 16, ++i;
  else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) base = 16, i += 2;
  uint64_t magnitude = 0;
  for (; i < text.size() && HexDigit(text[i]) >= 0 && magnitude <= 0xFFFFFFFFull; ++i)
    magnitude = magnitude * uint64_t(base) + uint64_t(HexDigit(text[i]));
  if (base == 16) return int32_t(negative ? 0u - uint32_t(magnitude) : uint32_t(magnitude));
  return negative ? -int64_t(magnitude) : int64_t(magnitude);
}

// Only zeros so far after the sign and a hexadecimal mark: one more adds
// nothing to the value, and what is kept already fills what a warning shows.
bool ZeroRunToCut(const std::string& text) {
  if (text.size() <= MaxShown) return false;
  size_t i = text[0] == '+' || text[0] == '-';
  if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') ++i;
  else if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) i += 2;
  return text.find_first_not_of('0', i) == std::string::npos;
}

std::string Shown(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return text.size() > MaxShown ? text.substr(0, MaxShown) + "..." : text;
}

}  // namespace

TFileNotes ReadFileNotes(const std::string& fileName) {
  TFileNotes notes;
  std::string reason;
  FILE* file = OpenInputFile(fileName, reason);
  if (!file) return notes;
  TFileNote field;
  bool inField = false;
  int line = 1, column = 0;
  auto endLine = [&] {
    notes.Ignored.push_back(inField ? TFileNote{line, field.Column, Shown(field.Text), 0} : TFileNote{line, 0, "", 0});
    inField = false;
  };
  for (int c = getc(file); c != EOF; c = getc(file)) {
    if (c == '\n') {
      endLine();
      ++line, column = 0;
      continue;
    }
    if (column < INT32_MAX) ++column;
    if (c == '\r' || (!inField && c <= ' ')) continue;
    if (!inField) field = {line, column, "", 0};
    inField = true;
    if (c != ',') {
      if (field.Text.size() < MaxKept && !(c == '0' && ZeroRunToCut(field.Text))) field.Text.push_back(char(c));
      continue;
    }
    inField = false;
    field.Value = FieldValue(field.Text);
    if (field.Value < 0 || field.Value > 255) {
      field.Text = Shown(field.Text);
      notes.OutOfRange.push_back(field);
    }
  }
  if (column > 0) endLine();
  fclose(file);
  return notes;
}
