/*
 * Reads an XML file into a TXmlFile, keeping its raw bytes beside the parsed tree so that a
 * message about a node can name a line and column. LoadXml fills both; At turns a node into a byte
 * offset and AtOffset counts lines through Bytes up to it, so neither finds a place in a file that
 * was not loaded. ReadCount stands apart and needs only a node.
 */
#include "tools/vornamap/TmxXml.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/vornamap/SideFile.h"

TTmxMessage TXmlFile::AtOffset(long offset, const std::string& text) const {
  TTmxMessage message{Name, 0, 0, text};
  // Line and column stay 0, meaning the file as a whole. An offset equal to the size is accepted,
  // since parsing may fail at the very end.
  if (offset < 0 || offset > long(Bytes.size())) return message;
  message.Line = 1, message.Column = 1;
  for (long i = 0; i < offset; ++i) {
    if (Bytes[i] == '\n') ++message.Line, message.Column = 1;
    else ++message.Column;
  }
  return message;
}

TTmxMessage TXmlFile::At(const pugi::xml_node& node, const std::string& text) const {
  if (!node) return AtOffset(-1, text);
  // An element's offset is that of its name, one past its '<'.
  return AtOffset(long(node.offset_debug()) - (node.type() == pugi::node_element ? 1 : 0), text);
}

bool LoadXml(const std::string& fileName, TXmlFile& file, TTmxMessage& error, long maxBytes) {
  file.Name = fileName;
  // Line and column 0 hold for each failure before parsing, when there is no place to name yet.
  error = {fileName, 0, 0, ""};
  FILE* in = OpenInputFile(fileName, error.Text);
  if (!in) return false;
  struct stat status;
  long size = fstat(fileno(in), &status) == 0 ? long(status.st_size) : maxBytes;
  file.Bytes.resize(size_t(std::min(size, maxBytes)) + 1);  // one more tells a file that grew past the bound
  size_t got = fread(file.Bytes.data(), 1, file.Bytes.size(), in);
  // Asked before fclose, after which the stream may not be touched.
  bool failed = ferror(in) != 0;
  fclose(in);
  file.Bytes.resize(got);
  file.Bytes.shrink_to_fit();
  if (failed) {
    error.Text = "cannot read the file";
    return false;
  }
  if (long(got) > maxBytes) {
    error.Text = "larger than " + std::to_string(maxBytes >> 20) + " MiB, more than a world needs";
    return false;
  }
  // load_buffer parses a copy of its own, so Bytes keeps the file's text unaltered for AtOffset to
  // count through.
  pugi::xml_parse_result parsed = file.Doc.load_buffer(file.Bytes.data(), file.Bytes.size());
  if (parsed) return true;
  error = file.AtOffset(long(parsed.offset), std::string("not well-formed XML: ") + parsed.description());
  return false;
}

bool ReadCount(const pugi::xml_node& node, const char* name, long max, long& value, long fallback) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) {
    value = fallback;
    return fallback >= 0;
  }
  const char* text = attribute.value();
  if (*text < '0' || *text > '9') return false;
  value = 0;
  // The bound is checked at each digit, so a long run of digits stops early: with max 255, "256"
  // goes 2, 25, 256 and fails. On failure value may hold a partial number.
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    if (value > max) return false;
  }
  return *text == '\0';
}
