// vornamap to-tiled: the world as a Tiled map, the file's first line as
// Tiled's top row, with the atlas beside it as Tiled's tileset, and
// from-tiled: a map Tiled saved back into a map file.
#include <pugixml.hpp>

#include <cstdio>
#include <sstream>

#include "tools/vornamap/TiledBase.h"
#include "tools/vornamap/TiledSession.h"
#include "tools/vornamap/Tmx.h"
#include "tools/vornamap/Vornamap.h"

namespace {

// Cells named one by one before the rest are summed up in a count.
const size_t MaxListed = 20;
const long MaxCompared = 16L << 20;  // a map file longer than this is surely not in the writer's form

std::string XmlText(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, " ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

// The node returned is a handle into doc, so doc must outlive it.
pugi::xml_node Root(pugi::xml_document& doc, const char* name) {
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = doc.append_child(name);
  root.append_attribute("version") = "1.8";
  root.append_attribute("tiledversion") = "1.8.2";
  return root;
}

// The slash stays, so a file name can be added directly: "maps/a.tmx" gives "maps/", and "a.tmx"
// gives "", the current folder.
std::string Folder(const std::string& file) {
  size_t slash = file.rfind('/');
  return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

// One tile a code 0 to 111 in code order, 16 a row: the atlas without its
// last row, whose pictures no code shows, so Tiled counts 112 tiles too.
std::string TilesetXml(int tileW, int tileH) {
  pugi::xml_document doc;
  pugi::xml_node set = Root(doc, "tileset");
  set.append_attribute("name") = TilesetName;
  set.append_attribute("tilewidth") = tileW;
  set.append_attribute("tileheight") = tileH;
  set.append_attribute("tilecount") = TileCodeCount;
  set.append_attribute("columns") = TilesetColumns;
  pugi::xml_node image = set.append_child("image");
  image.append_attribute("source") = TilesetImage;
  image.append_attribute("width") = tileW * TilesetColumns;
  // 112 codes at 16 a row make 7 rows of tiles. TilesetPicture computes the same size, and the two
  // must agree or Tiled cuts the image differently.
  image.append_attribute("height") = tileH * (TileCodeCount / TilesetColumns);
  for (int code = 0; code < TileCodeCount; ++code) {
    pugi::xml_node properties = set.append_child("tile");
    properties.append_attribute("id") = code;
    // From here the variable is the "properties" element inside the tile, no longer the tile.
    properties = properties.append_child("properties");
    pugi::xml_node name = properties.append_child("property");
    name.append_attribute("name") = "tile name";  // Tiled's CSV export would write a "name" in place of the id
    name.append_attribute("value") = TileName(code);
    pugi::xml_node walkable = properties.append_child("property");
    walkable.append_attribute("name") = "walkable";
    walkable.append_attribute("type") = "bool";
    walkable.append_attribute("value") = IsPassableCode(code) ? "true" : "false";
  }
  return XmlText(doc);
}

// Copies the atlas's top left part pixel by pixel. The atlas must be at least as large as the
// result, as nothing here checks it.
TPicture TilesetPicture(const TPicture& atlas, int tileW, int tileH) {
  TPicture tiles(tileW * TilesetColumns, tileH * (TileCodeCount / TilesetColumns));
  for (int y = 0; y < tiles.Height; ++y)
    for (int x = 0; x < tiles.Width; ++x)
      for (int i = 0; i < 4; ++i) tiles.At(x, y)[i] = atlas.At(x, y)[i];
  return tiles;
}

// The hero's start and the still monster as tile objects, for the maker
// to see; from-tiled does not read them, as the game keeps both places.
void AddMarkers(pugi::xml_node map, const TTileMap& grid, int tileW, int tileH) {
  pugi::xml_node group = map.append_child("objectgroup");
  group.append_attribute("id") = 2;
  group.append_attribute("name") = "markers";
  group.append_attribute("locked") = 1;
  const struct {
    const char* Name;
    TCell Cell;
    int Code;
  } markers[] = {{"hero start", HeroStartCell, codes::HeroUp}, {"still monster", StillMonsterCell, codes::MonsterMark}};
  int id = 0;
  for (const auto& m : markers) {
    // X counts from 0 but Z from 1, so the bounds differ. A marker outside a small map is left out
    // before an id is taken, which keeps the ids consecutive.
    if (m.Cell.X < 0 || m.Cell.X >= grid.ColumnCount || m.Cell.Z < 1 || m.Cell.Z > grid.LineCount) continue;
    pugi::xml_node object = group.append_child("object");
    object.append_attribute("id") = ++id;
    object.append_attribute("name") = m.Name;
    object.append_attribute("gid") = m.Code + 1;
    object.append_attribute("x") = m.Cell.X * tileW;
    // Z grows upwards while Tiled's y grows downwards. With 10 lines, Z 10 gives y = 1 * tileH,
    // the bottom edge of the top row, and Z 1 gives 10 * tileH, the bottom of the map.
    object.append_attribute("y") = (grid.LineCount - m.Cell.Z + 1) * tileH;  // a tile object stands on its bottom edge
    object.append_attribute("width") = tileW;
    object.append_attribute("height") = tileH;
  }
  // Changes the attribute MapXml has already added. If it were absent, pugixml would drop the
  // assignment without a word.
  map.attribute("nextobjectid") = id + 1;
}

// A name without a folder works too, as npos + 1 is 0. "worlds/a.b.map" gives "a.b", while ".map"
// keeps its whole name rather than becoming empty.
std::string LayerName(const std::string& mapFile) {
  std::string name = mapFile.substr(mapFile.rfind('/') + 1);
  size_t dot = name.rfind('.');
  return dot == 0 || dot == std::string::npos ? name : name.substr(0, dot);
}

// rows must hold at least one row, as the width is taken from the first; ToTiledCommand turns away
// an empty map before this.
std::string MapXml(const std::string& mapFile, const std::vector<std::vector<int>>& rows, const TTileMap& grid,
                   int tileW, int tileH, const std::string& base) {
  pugi::xml_document doc;
  pugi::xml_node map = Root(doc, "map");
  const int width = int(rows[0].size()), height = int(rows.size());
  // nextlayerid is 3 because the tile layer below takes id 1 and the group from AddMarkers takes
  // id 2.
  const std::pair<const char*, int> numbers[] = {{"width", width}, {"height", height}, {"tilewidth", tileW},
                                                 {"tileheight", tileH}, {"infinite", 0}, {"nextlayerid", 3}};
  map.append_attribute("orientation") = "orthogonal";
  map.append_attribute("renderorder") = "right-down";
  for (const auto& n : numbers) map.append_attribute(n.first) = n.second;
  map.append_attribute("nextobjectid") = 1;
  pugi::xml_node properties = map.append_child("properties");
  // The base is empty when the file is too large to carry, and then the property is left out.
  if (!base.empty()) {
    pugi::xml_node property = properties.append_child("property");
    property.append_attribute("name") = BaseProperty;
    property.append_attribute("value") = base.c_str();
  }
  pugi::xml_node origin = properties.append_child("property");
  origin.append_attribute("name") = OriginProperty;
  origin.append_attribute("value") = NewOrigin(mapFile).c_str();
  pugi::xml_node tileset = map.append_child("tileset");
  // Tiled reads 0 as an empty cell, so code c is stored as c + 1, here in the layer and in the
  // markers' gid alike.
  tileset.append_attribute("firstgid") = 1;
  tileset.append_attribute("source") = TilesetFile;
  pugi::xml_node layer = map.append_child("layer");
  layer.append_attribute("id") = 1;
  layer.append_attribute("name") = LayerName(mapFile).c_str();
  layer.append_attribute("width") = width;
  layer.append_attribute("height") = height;
  pugi::xml_node data = layer.append_child("data");
  data.append_attribute("encoding") = "csv";
  std::string csv = "\n";
  for (size_t k = 0; k < rows.size(); ++k) {
    // A comma follows each value but the very last, even at a row's end: rows {0, 1} and {2, 3}
    // become "1,2," and "3,4".
    for (size_t x = 0; x < rows[k].size(); ++x)
      csv += std::to_string(rows[k][x] + 1) + (x + 1 < rows[k].size() || k + 1 < rows.size() ? "," : "");
    csv += "\n";
  }
  data.append_child(pugi::node_pcdata).set_value(csv.c_str());
  AddMarkers(map, grid, tileW, tileH);
  return XmlText(doc);
}

// Gives the file's bytes, or an empty text if it cannot be opened. Reading stops once the text is
// longer than MaxCompared, so a result past that bound may be cut short and the caller must test
// the size before relying on it.
std::string FileText(const std::string& fileName) {
  std::string text, reason;
  FILE* file = OpenInputFile(fileName, reason);
  if (!file) return text;
  char buffer[65536];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, file)) > 0 && long(text.size()) <= MaxCompared;)
    text.append(buffer, got);
  fclose(file);
  return text;
}

// The grid's rows as the map writer would write them, the file's first line
// first; false after naming the cells Tiled has no tile for.
bool GridRows(const std::string& fileName, const TTileMap& map, std::vector<std::vector<int>>& rows) {
  size_t wrong = 0;
  // Row LineCount holds the file's first line, so counting down gives Tiled's order from the top.
  for (int z = map.LineCount; z >= 1; --z) {
    rows.emplace_back();
    for (int x = 0; x < map.ColumnCount; ++x) {
      int code = map.Tiles[x][z];
      rows.back().push_back(code);
      // The count rises only for a code without a tile, and goes on rising past the limit: 25 such
      // cells give 20 lines and then "5 more".
      if (code < TileCodeCount || ++wrong > MaxListed) continue;
      fprintf(stderr, "%s:%d: error: cell (%d, %d) has code %d, which draws nothing and has no tile in Tiled\n",
              fileName.c_str(), FileLineOfRow(map, z), x, z, code);
    }
  }
  if (wrong > MaxListed) fprintf(stderr, "%s: error: %zu more cells have no tile\n", fileName.c_str(), wrong - MaxListed);
  return wrong == 0;
}

}  // namespace

int ToTiledCommand(const std::string& fileName, const std::string& out, const std::string& atlasFile) {
  static TTileMap map;
  TMapReading reading;
  if (!ReadMapOrSay(fileName, map, reading)) return 1;
  if (map.ColumnCount == 0 || map.LineCount == 0) {
    fprintf(stderr, "%s: error: the map has no values for Tiled to show\n", fileName.c_str());
    return 1;
  }
  std::vector<std::vector<int>> rows;
  // The map, its codes and the atlas are all checked before the first output is written, so a
  // refusal up to there leaves existing files alone.
  if (!GridRows(fileName, map, rows)) return 1;
  TPicture atlas;
  if (!LoadAtlas(FindAtlas(fileName, atlasFile), atlas)) return 1;
  const std::string text = FileText(fileName);
  // ReadMap and FileText read the file separately. Equal identities show that the grid and the
  // text come from the same bytes, which matters because the text becomes the base for a later
  // merge while the grid becomes the layer. A text past the bound may be cut short, so it is not
  // compared.
  if (long(text.size()) <= MaxCompared && IdentityOf(text) != reading.Identity) {
    fprintf(stderr, "%s: error: the file changed while it was read; run again once it is written\n", fileName.c_str());
    return 1;
  }
  // A difference here is no error: the layer still holds the right codes, but spelling the writer
  // would not produce is lost on the way back.
  if (MapText(rows) != text)
    fprintf(stderr,
            "%s: warning: Tiled gets the world as the game reads it, %d x %d values, and from-tiled writes that back "
            "in place of this file's text (vornamap check tells where the two differ)\n",
            fileName.c_str(), map.ColumnCount, map.LineCount);
  // The tile size follows from the atlas, so one of another resolution works too. Division drops
  // any pixels left over at the right and bottom.
  const int tileW = atlas.Width / AtlasColumns, tileH = atlas.Height / AtlasRows;
  std::string error;
  // Each step runs only if the one before succeeded, and the map comes last, so it is not written
  // unless the image and tileset it refers to are in place. A later failure does not remove the
  // earlier files.
  bool written = WritePng(Folder(out) + TilesetImage, TilesetPicture(atlas, tileW, tileH), error, TOutput::Side) &&
                 WriteSideText(Folder(out) + TilesetFile, TilesetXml(tileW, tileH), error) &&
                 WriteTextFile(out, MapXml(fileName, rows, map, tileW, tileH, BaseValue(fileName, text)), error);
  if (written) return 0;
  fprintf(stderr, "vornamap: %s\n", error.c_str());
  return 1;
}

// Nothing is written unless the whole Tiled map reads without error. WriteTiledWorld then merges
// with what out holds by now, using the base and origin that to-tiled stored in the map, and its
// result is the exit code.
int FromTiledCommand(const std::string& in, const std::string& out) {
  TTmxWorld world;
  std::vector<TTmxMessage> errors;
  if (!ReadTmx(in, world, errors)) {
    for (const TTmxMessage& e : errors)
      if (e.Line > 0) fprintf(stderr, "%s:%d:%d: error: %s\n", e.File.c_str(), e.Line, e.Column, e.Text.c_str());
      else fprintf(stderr, "%s: error: %s\n", e.File.c_str(), e.Text.c_str());
    return 1;
  }
  return WriteTiledWorld(world, out);
}
