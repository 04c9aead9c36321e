// The parts of the TMX reader: XML files loaded within bounds, with the
// place of each element, and a layer's cells decoded from its data.
#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/vornamap/Tmx.h"

// Several times a map of 256 x 256 cells as Tiled writes it, even one
// <tile> element a cell (1.5 MiB), yet the parsed nodes of a file of tiny
// elements stay near 150 MiB.
const long MaxXmlBytes = 8L << 20;

struct TXmlFile {
  std::string Name;
  std::vector<char> Bytes;
  pugi::xml_document Doc;

  // A message placed at the element, or at the file when it has no place.
  TTmxMessage At(const pugi::xml_node& node, const std::string& text) const;
  TTmxMessage AtOffset(long offset, const std::string& text) const;
};

// Reads and parses the file; false with the reason when it is missing,
// larger than maxBytes or not well-formed XML. Entities other than XML's
// five are left as they stand, never expanded, and a DOCTYPE is skipped.
bool LoadXml(const std::string& fileName, TXmlFile& file, TTmxMessage& error, long maxBytes);

// An attribute as a whole number from 0 to max; false when it is missing
// (and has no fallback), signed, fractional or larger.
bool ReadCount(const pugi::xml_node& node, const char* name, long max, long& value, long fallback = -1);

// Base64 as Tiled writes it, whitespace allowed; false on any other byte.
bool DecodeBase64(const char* text, std::vector<uint8_t>& bytes);

// The gids of a block of width x height cells, row by row, from a <data>
// element (or one of its <chunk>s, as content) in data's encoding and
// compression. Decompressed bytes are bounded by the cells asked for.
bool DecodeCells(const TXmlFile& file, const pugi::xml_node& data, const pugi::xml_node& content, long width,
                 long height, std::vector<uint32_t>& gids, TTmxMessage& error);
