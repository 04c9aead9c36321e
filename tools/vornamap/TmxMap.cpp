// from-tiled's reading of a TMX map: the map element, its tilesets, and the
// one tile layer with tiles in it, each gid turned into a tile code.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tools/vornamap/TmxXml.h"
#include "world/file/TileCodes.h"
#include "world/file/TileMap.h"

namespace {

const long MaxSide = MaxMapLines;  // the lines and values a map file may hold
static_assert(MaxMapLines == MaxLineValues, "a world's side is one bound");
const long MaxFirstGid = 1L << 28;
// 2^28 - 1 is the largest number that leaves the four bits of FlipBits clear.
const long LastPlainGid = (1L << 28) - 1;  // Tiled's flip and rotation bits begin above it
const long MaxTsxBytes = 4L << 20;
const size_t MaxTilesets = 16;
const size_t MaxTileLayers = 64;  // each may unpack to 256 KiB: bounded work
const int MaxGroupDepth = 16;
const long MaxChunkCells = 1L << 20;  // of all chunks of a layer together
const size_t MaxListed = 20;
const uint32_t FlipBits = 0xF0000000u;

// A tileset of the map, numbered from FirstGid. Ours is set when name, tile count and columns
// match the world's tileset, so that a tile's id can serve as its code.
struct TTileset {
  long FirstGid, TileCount, Columns;
  std::string Name;
  bool Ours;
};

std::string Quoted(const std::string& text) { return "'" + text.substr(0, 40) + (text.size() > 40 ? "...'" : "'"); }

std::string Beside(const std::string& file, const std::string& source) {
  size_t slash = file.rfind('/');
  if (source.empty() || source[0] == '/' || slash == std::string::npos) return source;
  return file.substr(0, slash + 1) + source;
}

// Chunks may start left of or above the map, so negative values are allowed. The bound keeps later
// sums with a chunk's width or height far from overflow. A missing attribute reads as empty text
// and fails.
bool ReadSigned(const pugi::xml_node& node, const char* name, long& value) {
  const char* text = node.attribute(name).value();
  char* end = nullptr;
  errno = 0;
  value = strtol(text, &end, 10);
  return *text && !*end && errno == 0 && labs(value) <= MaxFirstGid;
}

// Holds the state of one reading. Layers are handles into the document in Map, so Map must stay
// loaded while they are used. The size must be read before any layer is decoded, and the tilesets
// before gids become codes.
struct TTmxReader {
  std::vector<TTmxMessage>& Errors;
  TXmlFile Map;
  long Width = 0, Height = 0;
  bool Infinite = false;
  std::vector<TTileset> Tilesets;
  std::vector<pugi::xml_node> Layers;

  // Returns false so that a caller can report and give up in one statement.
  bool Fail(const TTmxMessage& message) {
    Errors.push_back(message);
    return false;
  }
  bool Fail(const pugi::xml_node& node, const std::string& text) { return Fail(Map.At(node, text)); }

  bool ReadSize(const pugi::xml_node& map) {
    const char* names[2] = {"width", "height"};
    long* sides[2] = {&Width, &Height};
    for (int i = 0; i < 2; ++i) {
      if (ReadCount(map, names[i], MaxSide, *sides[i]) && *sides[i] >= 1) continue;
      std::string given = map.attribute(names[i]).value();
      long big;
      // Reading again with a wider bound tells a whole number of unfit size, 0 included, from text
      // that is no such number, so each gets its own message.
      if (ReadCount(map, names[i], MaxFirstGid, big))
        return Fail(map, std::string("the map is ") + map.attribute("width").value() + " x " +
                             map.attribute("height").value() + " tiles; the world holds 1 to " + std::to_string(MaxSide) + " a side");
      return Fail(map, std::string("the map's ") + names[i] + " " + Quoted(given) + " is no whole number from 1 to " + std::to_string(MaxSide));
    }
    return true;
  }

  // The file a tileset's source names, wherever it lies: of a file that is
  // not a tileset nothing is said but that, neither its lines nor its text.
  bool ReadExternal(const pugi::xml_node& node, TXmlFile& external) {
    TTmxMessage error;
    const std::string path = Beside(Map.Name, node.attribute("source").value());
    const bool loaded = LoadXml(path, external, error, MaxTsxBytes);
    // The root is looked at even when loading failed: a message from the parser is passed on when
    // the root is a tileset or no bytes were read, and otherwise withheld.
    const bool tileset = strcmp(external.Doc.document_element().name(), "tileset") == 0;
    if (loaded && tileset) return true;
    if (!tileset && !external.Bytes.empty())
      return Fail(node, "the tileset " + Quoted(path) + " is not a Tiled tileset");
    Fail(node, "cannot read the tileset " + Quoted(path));
    return Fail(error);
  }

  bool ReadTileset(const pugi::xml_node& node) {
    if (Tilesets.size() == MaxTilesets)
      return Fail(node, "more than " + std::to_string(MaxTilesets) + " tilesets; the world uses one");
    long firstGid;
    if (!ReadCount(node, "firstgid", LastPlainGid, firstGid) || firstGid < 1)
      return Fail(node, "the tileset's firstgid is no whole number from 1 to " + std::to_string(LastPlainGid));
    pugi::xml_node sheet = node;
    TXmlFile external;
    if (node.attribute("source") && !ReadExternal(node, external)) return false;
    // The firstgid belongs to the map's element, while name, count and columns come from the
    // external file's root when there is one. That document lives until this method returns, so
    // what is kept from it is copied.
    if (node.attribute("source")) sheet = external.Doc.document_element();
    long count, columns;
    bool counted = ReadCount(sheet, "tilecount", MaxFirstGid, count, 0) && ReadCount(sheet, "columns", MaxFirstGid, columns, 0);
    // A firstgid of 1 with 112 tiles ends at gid 112. A count of 0 or one that cannot be read is
    // taken as one tile, so that the range check still covers firstgid itself.
    const long lastGid = firstGid + (counted ? std::max(count, 1L) : 1L) - 1;
    if (lastGid > LastPlainGid)
      return Fail(node, "the tileset's firstgid " + std::to_string(firstGid) + " puts its last tile at gid " +
                            std::to_string(lastGid) + ", where Tiled's flip bits begin (the last plain gid is " +
                            std::to_string(LastPlainGid) + "): give it a smaller firstgid");
    std::string name = sheet.attribute("name").value();
    // A foreign tileset is kept as well and is no error by itself; CellProblem refuses it when a
    // cell uses it.
    Tilesets.push_back({firstGid, count, columns, name,
                        counted && name == TilesetName && count == TileCodeCount && columns == TilesetColumns});
    return true;
  }

  // Gathers layers in document order, going into groups. Read starts at depth 0, so 16 nested
  // groups pass and a seventeenth is refused, which bounds the recursion.
  bool CollectLayers(const pugi::xml_node& parent, int depth) {
    for (pugi::xml_node child : parent.children()) {
      if (strcmp(child.name(), "layer") == 0) {
        if (Layers.size() == MaxTileLayers)
          return Fail(child, "more than " + std::to_string(MaxTileLayers) + " tile layers; the world takes one");
        Layers.push_back(child);
      } else if (strcmp(child.name(), "group") == 0) {
        if (depth == MaxGroupDepth)
          return Fail(child, "layer groups nest more than " + std::to_string(MaxGroupDepth) + " deep");
        if (!CollectLayers(child, depth + 1)) return false;
      }
    }
    return true;
  }

  // An infinite map's chunks laid on the map's own width x height; a chunk
  // cell with a tile outside it is refused.
  bool ChunkCells(const pugi::xml_node& data, std::vector<uint32_t>& gids) {
    // Cells that no chunk covers stay 0 and are later refused as empty by ToCodes.
    gids.assign(size_t(Width * Height), 0);
    long total = 0;
    std::vector<uint32_t> block;
    for (pugi::xml_node chunk = data.child("chunk"); chunk; chunk = chunk.next_sibling("chunk")) {
      long x, y, w, h;
      if (!ReadSigned(chunk, "x", x) || !ReadSigned(chunk, "y", y) || !ReadCount(chunk, "width", MaxSide, w) ||
          !ReadCount(chunk, "height", MaxSide, h))
        return Fail(chunk, "the chunk's x, y, width or height is out of bounds");
      // Checked before the chunk is decoded, so that many chunks, even overlapping ones, cannot
      // pile up work without end.
      if ((total += w * h) > MaxChunkCells)
        return Fail(chunk, "the layer's chunks hold more than " + std::to_string(MaxChunkCells) + " cells");
      TTmxMessage error;
      if (!DecodeCells(Map, data, chunk, w, h, block, error)) return Fail(error);
      for (long i = 0; i < w * h; ++i) {
        // Chunks may reach past the map's edge with empty cells, so a 0 is skipped before the
        // bounds are tested. It also leaves a tile that an earlier chunk put there.
        if (block[size_t(i)] == 0) continue;
        // Cell 20 of a chunk at x 16, y 0 and 16 wide lands at column 16 + 4 = 20, row 0 + 1 = 1.
        long cx = x + i % w, cy = y + i / w;
        if (cx < 0 || cy < 0 || cx >= Width || cy >= Height)
          return Fail(chunk, "the chunk has a tile at Tiled's cell (" + std::to_string(cx) + ", " + std::to_string(cy) +
                                 "), outside the map's " + std::to_string(Width) + " x " + std::to_string(Height));
        gids[size_t(cy * Width + cx)] = block[size_t(i)];
      }
    }
    return true;
  }

  // Fills gids with Width x Height values in rows from the top, whichever way the map stores them.
  // ToCodes works out a cell's place from its index, so a layer of another size is refused even if
  // its cell count were the same.
  bool LayerCells(const pugi::xml_node& layer, std::vector<uint32_t>& gids) {
    pugi::xml_node data = layer.child("data");
    if (!data) return Fail(layer, "the tile layer has no <data>");
    if (Infinite) return ChunkCells(data, gids);
    long w, h;
    if (!ReadCount(layer, "width", MaxSide, w, Width) || !ReadCount(layer, "height", MaxSide, h, Height) ||
        w != Width || h != Height)
      return Fail(layer, "the layer is not the map's " + std::to_string(Width) + " x " + std::to_string(Height));
    TTmxMessage error;
    return DecodeCells(Map, data, data, Width, Height, gids, error) || Fail(error);
  }

  // Why the gid cannot become a tile code; empty when code was set.
  std::string CellProblem(uint32_t gid, uint8_t& code) const {
    // The flip bits are tested first, because with them set the number would lie beyond every
    // tileset's range.
    if (gid & FlipBits) return "is flipped or rotated (gid " + std::to_string(gid) + "); the game shows each tile one way";
    if (gid == 0) return "is empty; every cell of the world needs a tile";
    // The owner is the tileset with the highest FirstGid not above the gid, whatever order the map
    // lists them in: with tilesets at 1 and 113, gid 112 belongs to the first and 113 to the
    // second.
    const TTileset* owner = nullptr;
    for (const TTileset& t : Tilesets)
      if (t.FirstGid <= long(gid) && (!owner || t.FirstGid > owner->FirstGid)) owner = &t;
    if (!owner) return "has gid " + std::to_string(gid) + ", of no tileset";
    if (!owner->Ours && owner->Name == TilesetName)
      return "has a tile of " + Quoted(TilesetName) + " as Tiled saved it, " + std::to_string(owner->TileCount) +
             " tiles, " + std::to_string(owner->Columns) + " a row, where the world's has 112, 16 a row (was " +
             TilesetImage + " beside the map?)";
    if (!owner->Ours)
      return "has a tile of the tileset " + Quoted(owner->Name) + ", not of the world's " + Quoted(TilesetName) +
             " (112 tiles, 16 a row, from vornamap to-tiled)";
    // With FirstGid 1, gid 40 gives id 39, which is the tile code. Gid 113 gives id 112, past a
    // tileset of 112 tiles, unless another tileset starts there and owns it.
    long id = long(gid) - owner->FirstGid;
    if (id >= owner->TileCount) return "has gid " + std::to_string(gid) + ", past the world tileset's last tile";
    code = uint8_t(id);
    return "";
  }

  // Goes through the whole layer instead of stopping at the first bad cell, so that one run lists
  // many. A bad cell keeps code 0, so Codes may be used only when this returns true.
  bool ToCodes(const pugi::xml_node& layer, const std::vector<uint32_t>& gids, TTmxWorld& world) {
    world.Width = int(Width), world.Height = int(Height);
    world.LayerName = layer.attribute("name").value();
    world.Codes.assign(gids.size(), 0);
    size_t wrong = 0;
    pugi::xml_node data = layer.child("data");
    for (size_t i = 0; i < gids.size(); ++i) {
      std::string problem = CellProblem(gids[i], world.Codes[i]);
      // The count goes on after the list is full: of 25 bad cells 20 are listed and the line below
      // the loop reports 5 more.
      if (problem.empty() || ++wrong > MaxListed) continue;
      Errors.push_back(Map.At(data, "Tiled's cell (" + std::to_string(i % size_t(Width)) + ", " +
                                        std::to_string(i / size_t(Width)) + ") " + problem));
    }
    if (wrong > MaxListed) Fail(data, std::to_string(wrong - MaxListed) + " more cells cannot become the world's");
    return wrong == 0;
  }

  // Tiled writes a property's value with a line break as the element's text.
  static void ReadBase(const pugi::xml_node& map, TTmxWorld& world) {
    pugi::xml_node base = map.child("properties").find_child_by_attribute("property", "name", BaseProperty);
    // Told apart from an empty Base, since the property may be there with nothing in it.
    world.HasBase = bool(base);
    world.Base = base.attribute("value") ? base.attribute("value").value() : base.child_value();
    pugi::xml_node origin = map.child("properties").find_child_by_attribute("property", "name", OriginProperty);
    // Without the property this is a null node, whose attribute reads as empty text in pugixml.
    world.Origin = origin.attribute("value").value();
  }

  bool Read(const std::string& fileName, TTmxWorld& world) {
    TTmxMessage error;
    if (!LoadXml(fileName, Map, error, MaxXmlBytes)) return Fail(error);
    pugi::xml_node map = Map.Doc.document_element();
    if (strcmp(map.name(), "map") != 0)
      return Fail(map, "not a Tiled map: its root element is <" + std::string(map.name()) + ">, not <map>");
    std::string orientation = map.attribute("orientation").value();
    if (orientation != "orthogonal")
      return Fail(map, "the map is " + Quoted(orientation) + "; the world's grid is orthogonal");
    Infinite = strcmp(map.attribute("infinite").value(), "1") == 0;
    if (!ReadSize(map)) return false;
    for (pugi::xml_node node = map.child("tileset"); node; node = node.next_sibling("tileset"))
      if (!ReadTileset(node)) return false;
    if (!CollectLayers(map, 0)) return false;
    std::vector<uint32_t> gids, taken;
    pugi::xml_node takenLayer;
    // Each layer is decoded, even one that turns out empty, so a damaged layer refuses the map
    // although it holds no tile. A single nonzero gid, a flipped one too, makes a layer count as
    // holding tiles.
    for (const pugi::xml_node& layer : Layers) {
      if (!LayerCells(layer, gids)) return false;
      bool tiled = false;
      for (uint32_t gid : gids) tiled = tiled || gid != 0;
      if (!tiled) continue;
      if (takenLayer)
        return Fail(layer, "the layers " + Quoted(takenLayer.attribute("name").value()) + " and " +
                               Quoted(layer.attribute("name").value()) +
                               " both hold tiles; the world is one layer: merge them or delete one");
      takenLayer = layer;
      // The swap hands over the cells without copying; the next LayerCells call fills gids afresh.
      taken.swap(gids);
    }
    if (!takenLayer) return Fail(map, Layers.empty() ? "the map has no tile layer" : "no tile layer holds a tile");
    // Done ahead of the cells, so the base and origin are filled in even when ToCodes then refuses
    // the map.
    ReadBase(map, world);
    return ToCodes(takenLayer, taken, world);
  }
};

}  // namespace

// The braces set the reader's members by position, so they must follow the order of declaration in
// TTmxReader. After a failure world may be partly filled.
bool ReadTmx(const std::string& fileName, TTmxWorld& world, std::vector<TTmxMessage>& errors) {
  TTmxReader reader{errors, {}, 0, 0, false, {}, {}};
  return reader.Read(fileName, world);
}
