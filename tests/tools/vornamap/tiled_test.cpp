// vornamap to-tiled and from-tiled on small fixtures: what the Tiled map
// holds, every layer format Tiled writes read back, and each refusal placed
// in its file with nothing written.
#include <sys/stat.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>

#include "tests/tools/vornamap/vornamap_support.h"
#include "shell/Files.h"
#include "toolkit/DataFiles.h"
#include "world/file/TileCodes.h"

namespace {

// The fixture world, Tiled's top row first: the map file's lines.
const int Width = 3, Height = 2;
// Row by row, three codes to a row. 48 starts the second row, and 111 is the last tile of the 112
// that to-tiled writes, so the fixture also touches the tileset's upper end.
const std::vector<int> Codes = {5, 6, 7, 48, 9, 111};
// The same six codes as text, with a comma after the last value of a row too. Tests compare
// from-tiled's output with this string byte for byte, so it fixes the output format as well as the
// input. Keep it in step with Codes.
const char* const MapFile = "5,6,7,\n48,9,111,\n";

// Lays gids out as Tiled's base64 layers hold them: four bytes a cell, lowest byte first. Gid 6
// becomes 06 00 00 00, and the six fixture cells make 24 bytes.
std::string Bytes(const std::vector<uint32_t>& gids) {
  std::string bytes;
  for (uint32_t g : gids)
    for (int i = 0; i < 4; ++i) bytes += char(g >> (8 * i));
  return bytes;
}

// Packs the whole string in one deflate call. Window bits of 15 give a zlib header, and adding 16
// makes zlib write a gzip wrapper instead, so one function serves both of Tiled's compression
// names.
std::string Deflate(const std::string& bytes, bool gzip) {
  z_stream s{};
  EXPECT_EQ(deflateInit2(&s, 9, Z_DEFLATED, gzip ? 16 + 15 : 15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound needs the initialised stream. The output must hold the whole result, because the
  // single Z_FINISH call below is expected to end the stream.
  std::string out(deflateBound(&s, bytes.size()) + 32, '\0');
  // zlib declares its input pointer without const unless told otherwise. deflate does not write
  // through it, so the cast leaves the caller's string as it was.
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  s.avail_in = uInt(bytes.size());
  s.next_out = reinterpret_cast<Bytef*>(&out[0]);
  s.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
  // The buffer was sized for the worst case; total_out is what was really written. Without the
  // cut, trailing zero bytes would follow the packed data.
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

std::string Zstd(const std::string& bytes) {
  std::string out(ZSTD_compressBound(bytes.size()), '\0');
  // The compressor fills a buffer of the largest possible size and returns the length it used,
  // which then trims the string.
  out.resize(ZSTD_compress(&out[0], out.size(), bytes.data(), bytes.size(), 3));
  return out;
}

// Writes the cells as Tiled does: a comma after each value but the last, and a line break after
// each row. Gids 6,7,8,49,10,112 at width 3 give "\n6,7,8,\n49,10,112\n". The test for the last
// cell comes first, since that cell also ends a row and must not get the comma.
std::string Csv(const std::vector<uint32_t>& gids, int width) {
  std::string text = "\n";
  for (size_t i = 0; i < gids.size(); ++i)
    text += std::to_string(gids[i]) + (i + 1 == gids.size() ? "\n" : (i + 1) % size_t(width) ? "," : ",\n");
  return text;
}

// A gid is the code plus the tileset's firstgid. With firstgid 1 the codes become 6,7,8,49,10,112;
// with 40 they become 45,46,47,88,49,151.
std::vector<uint32_t> Gids(int firstGid) {
  std::vector<uint32_t> gids;
  for (int code : Codes) gids.push_back(uint32_t(code + firstGid));
  return gids;
}

// The data goes in unescaped, so callers can pass chunks, tile elements or an entity reference as
// well as text. The data element opens on the layer's second line at column 3, which is where many
// expected error places point.
std::string Layer(const std::string& name, const std::string& dataAttributes, const std::string& data,
                  int w = Width, int h = Height) {
  return " <layer id=\"1\" name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\">\n  <data" + dataAttributes + ">" + data + "</data>\n </layer>\n";
}

// The layer is declared Width x Height however many gids are given. The case with too few cells
// relies on that mismatch.
std::string CsvLayer(const std::vector<uint32_t>& gids, const std::string& name = "world") {
  return Layer(name, " encoding=\"csv\"", Csv(gids, Width));
}

// The source is a bare file name, so it is looked for beside in.tmx, where TiledDir has had
// to-tiled write it. The element takes one line and starts at column 2.
std::string External(int firstGid) {
  return " <tileset firstgid=\"" + std::to_string(firstGid) + "\" source=\"world-tiles.tsx\"/>\n";
}

// The body starts on the third line of the result, after the XML declaration and the map tag.
// Expected error places are counted from there, so a line break added here shifts them.
std::string Map(const std::string& body, const std::string& attributes = "") {
  // An XML element may not carry the same attribute twice, so the default size is dropped when the
  // caller brings its own. A caller that gives a width must therefore give the height too.
  const std::string size = attributes.find("width=") == std::string::npos
                               ? " width=\"" + std::to_string(Width) + "\" height=\"" + std::to_string(Height) + "\""
                               : "";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
         "renderorder=\"right-down\"" + size + " tilewidth=\"4\" tileheight=\"4\"" + attributes + ">\n" + body + "</map>\n";
}

// A folder holding the world tileset as to-tiled writes it, made from the
// fixture world and an atlas of flat colours.
struct TiledDir {
  TempDir Dir;
  TiledDir() {
    WriteAtlas(Dir.File(DataFileName(TDataMaker::WorldAtlas)));
    WriteFile(Dir.File("map.txt"), MapFile);
    // The atlas and map are in place before this run, which leaves world.tmx, world-tiles.tsx and
    // world-tiles.png in Dir. A constructor cannot use ASSERT, so a failed run is reported and the
    // test goes on.
    Ran ran = Vornamap("to-tiled " + Dir.File("map.txt") + " " + Dir.File("world.tmx"));
    EXPECT_EQ(ran.Code, 0) << ran.Err;
  }
  // The tileset's element from the .tsx, with the firstgid an embedded one has.
  std::string Embedded(int firstGid) const {
    std::string tsx = ReadFile(Dir.File("world-tiles.tsx"));
    // An XML declaration may stand only at the start of a document, so it is cut off before the
    // element is put inside a map.
    tsx = tsx.substr(tsx.find("<tileset"));
    // 8 is the length of "<tileset", so the attribute lands right behind the tag name.
    return tsx.insert(8, " firstgid=\"" + std::to_string(firstGid) + "\"");
  }
  Ran FromTiled(const std::string& tmx) const {
    WriteFile(Dir.File("in.tmx"), tmx);
    // Tests call this many times on one folder. Removing the last result first means that an
    // out.txt found afterwards came from this run. On the first call there is nothing to remove,
    // and the failure is ignored.
    unlink(Dir.File("out.txt").c_str());
    return Vornamap("from-tiled " + Dir.File("in.tmx") + " " + Dir.File("out.txt"));
  }
};

}  // namespace

TEST(VornamapTiled, ToTiledWritesTheFileAsTiledsRowsWithTheAtlasAsItsTileset) {
  TiledDir tiled;
  const std::string tmx = ReadFile(tiled.Dir.File("world.tmx"));
  // The file's first line is Tiled's top row; gid = code + 1.
  EXPECT_NE(tmx.find("<data encoding=\"csv\">\n6,7,8,\n49,10,112\n</data>"), std::string::npos) << tmx;
  EXPECT_NE(tmx.find("orientation=\"orthogonal\""), std::string::npos);
  EXPECT_NE(tmx.find("width=\"3\" height=\"2\" tilewidth=\"4\" tileheight=\"4\""), std::string::npos) << tmx;
  EXPECT_NE(tmx.find("<layer id=\"1\" name=\"map\""), std::string::npos) << "the layer is named for the world";
  const std::string tsx = ReadFile(tiled.Dir.File("world-tiles.tsx"));
  // 112 tiles at 16 a row make 7 rows, for codes 0 to 111.
  EXPECT_NE(tsx.find("name=\"world tiles\" tilewidth=\"4\" tileheight=\"4\" tilecount=\"112\" columns=\"16\""),
            std::string::npos) << tsx;
  // The names and walkable flags come from the game's own functions, so this checks that the
  // tileset agrees with them, not what they say.
  for (int code : {5, 8, 68, 111}) {
    std::string tile = "<tile id=\"" + std::to_string(code) + "\">\n  <properties>\n   <property name=\"tile name\" value=\"" +
                       TileName(code) + "\" />\n   <property name=\"walkable\" type=\"bool\" value=\"" +
                       (IsPassableCode(code) ? "true" : "false") + "\" />";
    EXPECT_NE(tsx.find(tile), std::string::npos) << tile;
  }
  // Tile N of the picture is code N's atlas picture; the atlas's last row,
  // which no code shows, is left out.
  TPicture tiles = ReadPicture(tiled.Dir.File("world-tiles.png"));
  // 16 columns of 4 pixels make 64, and 7 rows of 4 make 28. These are ASSERTs because the pixel
  // reads below would run outside a smaller picture.
  ASSERT_EQ(tiles.Width, 64);
  ASSERT_EQ(tiles.Height, 28);
  for (int code : {0, 17, 48, 111}) {
    // The sample lies one pixel right and two down inside the tile, so a picture shifted by a
    // whole tile shows up. Code 17 is column 1, row 1, which gives pixel (5, 6).
    const uint8_t* p = tiles.At((code % 16) * 4 + 1, (code / 16) * 4 + 2);
    TRgb want = AtlasColour(code);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{want.R, want.G, want.B, 255})) << code;
  }
  // Cells outside the small world get no marker; a world that holds them does.
  EXPECT_EQ(tmx.find("<object "), std::string::npos);
  WriteFile(tiled.Dir.File("big.txt"), GridText(140, 45, 5, [](int, int, int fill) { return fill; }));
  ASSERT_EQ(Vornamap("to-tiled " + tiled.Dir.File("big.txt") + " " + tiled.Dir.File("big.tmx")).Code, 0);
  const std::string big = ReadFile(tiled.Dir.File("big.tmx"));
  // Tiled places a tile object by its bottom left corner: x is 116 * 4 = 464 and y is (40 + 1) * 4
  // = 164. In the same way row 3 below gives y 16.
  EXPECT_NE(big.find("name=\"hero start\" gid=\"106\" x=\"464\" y=\"164\""), std::string::npos) << "(116, 5) is row 40";
  EXPECT_NE(big.find("name=\"still monster\" gid=\"112\" x=\"532\" y=\"16\""), std::string::npos) << "(133, 42) is row 3";
}

TEST(VornamapTiled, ToTiledRefusesCodesWithoutATileAndWarnsOfAnUnevenFile) {
  TiledDir tiled;
  WriteFile(tiled.Dir.File("dark.txt"), "5,5,\n5,200,\n");
  Ran dark = Vornamap("to-tiled " + tiled.Dir.File("dark.txt") + " " + tiled.Dir.File("dark.tmx"));
  EXPECT_EQ(dark.Code, 1);
  EXPECT_NE(dark.Err.find("dark.txt:2: error: cell (1, 1) has code 200, which draws nothing and has no tile"),
            std::string::npos) << dark.Err;
  EXPECT_FALSE(FileExists(tiled.Dir.File("dark.tmx")));
  // A short line is padded by the game: Tiled gets that, said once.
  WriteFile(tiled.Dir.File("uneven.txt"), "5,\n5,6,\n");
  Ran uneven = Vornamap("to-tiled " + tiled.Dir.File("uneven.txt") + " " + tiled.Dir.File("uneven.tmx"));
  EXPECT_EQ(uneven.Code, 0);
  EXPECT_NE(uneven.Err.find("warning: Tiled gets the world as the game reads it, 2 x 2 values"), std::string::npos);
  // The way back shows what the padding was: the cell missing from the first line returns as 0.
  ASSERT_EQ(Vornamap("from-tiled " + tiled.Dir.File("uneven.tmx") + " " + tiled.Dir.File("back.txt")).Code, 0);
  EXPECT_EQ(ReadFile(tiled.Dir.File("back.txt")), "5,0,\n5,6,\n");
  // Exit code 2 stands for a wrong command line, apart from the 1 given for input that is refused.
  EXPECT_EQ(Vornamap("to-tiled " + tiled.Dir.File("uneven.txt")).Code, 2) << "the Tiled map to write is needed";
}

TEST(VornamapTiled, FromTiledReadsEveryLayerFormatAndTilesetTiledWrites) {
  TiledDir tiled;
  const std::string bytes = Bytes(Gids(1));
  const std::string base64 = " encoding=\"base64\"";
  // 13 columns by 3 rows of 4-pixel tiles make 39, which take gids 1 to 39. The world's tileset
  // can then start at 40.
  const std::string grass = " <tileset firstgid=\"1\" name=\"grass\" tilewidth=\"4\" tileheight=\"4\" tilecount=\"39\" "
                            "columns=\"13\"><image source=\"grass.png\" width=\"52\" height=\"12\"/></tileset>\n";
  std::vector<uint32_t> chunk(16 * 16, 0);
  // The chunk is 16 cells wide but the world only 3, so each row's cells are spread out: cell 4 is
  // row 1, column 1, and goes to index 17. The other cells stay 0, which means empty.
  for (int i = 0; i < 6; ++i) chunk[size_t(i / Width * 16 + i % Width)] = Gids(1)[size_t(i)];
  std::string tiles;
  for (uint32_t g : Gids(1)) tiles += "<tile gid=\"" + std::to_string(g) + "\"/>";
  // The cases hold the same world in different forms, so one expected text serves them all. The
  // infinite map keeps the 3 x 2 size in its map tag while its layer says 32 x 16, and its second
  // chunk lies outside but is empty, so it does no harm.
  const struct {
    const char* Name;
    std::string Tmx;
  } cases[] = {
      {"csv, external tileset", Map(External(1) + CsvLayer(Gids(1)))},
      {"csv, embedded tileset", Map(tiled.Embedded(1) + CsvLayer(Gids(1)))},
      {"base64", Map(External(1) + Layer("w", base64, Base64(bytes)))},
      {"base64 zlib", Map(External(1) + Layer("w", base64 + " compression=\"zlib\"", "\n   " + Base64(Deflate(bytes, false)) + "\n  "))},
      {"base64 gzip", Map(External(1) + Layer("w", base64 + " compression=\"gzip\"", Base64(Deflate(bytes, true))))},
      {"base64 zstd", Map(External(1) + Layer("w", base64 + " compression=\"zstd\"", Base64(Zstd(bytes))))},
      {"a tile element a cell", Map(External(1) + Layer("w", "", tiles))},
      {"another tileset first", Map(grass + External(40) + CsvLayer(Gids(40)))},
      {"in a group, beside empty and object layers",
       Map(External(1) + CsvLayer(std::vector<uint32_t>(6, 0), "empty") + "<objectgroup id=\"3\" name=\"o\"/>\n" +
           "<group id=\"4\" name=\"g\"><group id=\"5\" name=\"h\">" + CsvLayer(Gids(1)) + "</group></group>\n")},
      {"infinite, in a chunk", Map(External(1) + Layer("w", " encoding=\"csv\"", "<chunk x=\"0\" y=\"0\" width=\"16\" height=\"16\">" +
                                                          Csv(chunk, 16) + "</chunk><chunk x=\"-16\" y=\"0\" width=\"16\" height=\"16\">" +
                                                          Csv(std::vector<uint32_t>(256, 0), 16) + "</chunk>", 32, 16),
                                   " infinite=\"1\"")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Ran ran = tiled.FromTiled(c.Tmx);
    EXPECT_EQ(ran.Code, 0) << ran.Err << c.Tmx;
    EXPECT_EQ(ReadFile(tiled.Dir.File("out.txt")), MapFile);
  }
}

TEST(VornamapTiled, FromTiledRefusesWhatCannotBecomeAWorldWithItsPlace) {
  TiledDir tiled;
  std::vector<uint32_t> gids = Gids(1);
  // Gives the good map with one cell replaced. Cells count along the rows, so 4 is Tiled's cell
  // (1, 1) and 5 is (2, 1).
  auto with = [&](size_t cell, uint32_t gid) {
    std::vector<uint32_t> changed = gids;
    changed[cell] = gid;
    return Map(External(1) + CsvLayer(changed));
  };
  std::string deep = "<group/>";
  // Twenty wrappers around the inner group make 21 levels, past the limit of 16.
  for (int i = 0; i < 20; ++i) deep = "<group>" + deep + "</group>";
  // Entity j would stand for 10^9 copies of "6,".
  std::string laughs = "<!DOCTYPE map [<!ENTITY a \"6,\">";
  // Each entity holds ten references to the letter before it: b is ten a's, c a hundred, and so on
  // up to j.
  for (char c = 'b'; c <= 'j'; ++c) {
    laughs += std::string("<!ENTITY ") + c + " \"";
    for (int k = 0; k < 10; ++k) laughs += std::string("&") + char(c - 1) + ";";
    laughs += "\">";
  }
  laughs += "]>\n";
  // 16 MiB of one repeated byte packs down to some kilobytes, yet six cells need only 24 bytes.
  // The reader has to stop at the layer's size, not trust the packed length.
  const std::string bomb = Base64(Deflate(std::string(16 << 20, '\x06'), false));
  // Places follow from the helpers. External is the file's third line, a layer after it the fourth
  // and its data the fifth. A CSV layer takes six lines, so a second one starts on the tenth: 10:2
  // for 'trees'. Flipped gids carry Tiled's flags in the top bits: 0x80000007 is gid 7 with the
  // highest bit set, 2147483655 in decimal.
  const struct {
    const char* Name;
    std::string Tmx;
    std::string Said;  // after the file's name
  } cases[] = {
      {"larger than the grid", Map(External(1), " width=\"257\" height=\"2\""), "in.tmx:2:1: error: the map is 257 x 2 tiles; the world holds 1 to 256 a side"},
      {"not orthogonal", "<map orientation=\"isometric\" width=\"3\" height=\"2\"/>", "in.tmx:1:1: error: the map is 'isometric'"},
      {"two layers with tiles", Map(External(1) + CsvLayer(gids, "ground") + CsvLayer(gids, "trees")),
       "in.tmx:10:2: error: the layers 'ground' and 'trees' both hold tiles"},
      {"a chunk outside the map", Map(External(1) + Layer("w", " encoding=\"csv\"", "<chunk x=\"0\" y=\"2\" width=\"3\" height=\"1\">6,6,6</chunk>"), " infinite=\"1\""),
       "in.tmx:5:24: error: the chunk has a tile at Tiled's cell (0, 2), outside the map's 3 x 2"},
      {"another tileset's tile", Map(External(1) + " <tileset firstgid=\"200\" name=\"grass\" tilecount=\"4\" columns=\"2\"/>\n" + CsvLayer({5, 6, 7, 200, 9, 111})),
       "in.tmx:6:3: error: Tiled's cell (0, 1) has a tile of the tileset 'grass', not of the world's 'world tiles'"},
      {"the world's tileset, saved without its picture",
       Map(" <tileset firstgid=\"1\" name=\"world tiles\" tilewidth=\"4\" tileheight=\"4\" tilecount=\"0\" columns=\"16\"/>\n" +
           CsvLayer(gids)),
       "in.tmx:5:3: error: Tiled's cell (0, 0) has a tile of 'world tiles' as Tiled saved it, 0 tiles, 16 a row"},
      {"a flipped tile", with(1, 0x80000007u), "in.tmx:5:3: error: Tiled's cell (1, 0) is flipped or rotated (gid 2147483655)"},
      {"a rotated tile", with(2, 0x20000008u), "Tiled's cell (2, 0) is flipped or rotated"},
      {"an empty cell", with(4, 0), "in.tmx:5:3: error: Tiled's cell (1, 1) is empty; every cell of the world needs a tile"},
      {"past the tileset", with(5, 113), "Tiled's cell (2, 1) has gid 113, past the world tileset's last tile"},
      {"too few cells", Map(External(1) + CsvLayer({6, 7, 8})), "in.tmx:5:3: error: the data holds 3 cells where the layer has 3 x 2"},
      {"a word in the CSV", Map(External(1) + Layer("w", " encoding=\"csv\"", "6,7,8,\nnine,10,11")),
       "in.tmx:5:3: error: the CSV data holds 'nine,10,11' where a tile number belongs"},
      {"a billion laughs", laughs + Map(External(1) + Layer("w", " encoding=\"csv\"", "&j;")), "where a tile number belongs"},
      {"groups nested deep", Map(External(1) + deep), "error: layer groups nest more than 16 deep"},
      {"a zlib bomb", Map(External(1) + Layer("w", " encoding=\"base64\" compression=\"zlib\"", bomb)),
       "error: the data unpacks to more than the layer's 6 cells"},
      {"broken zlib", Map(External(1) + Layer("w", " encoding=\"base64\" compression=\"zlib\"", Base64("not zlib"))), "error: the zlib data is broken"},
      {"no such tileset", Map(" <tileset firstgid=\"1\" source=\"gone.tsx\"/>\n" + CsvLayer(gids)), "in.tmx:3:2: error: cannot read the tileset"},
      {"the world's last tile in the flip bits", Map(External(268435345) + CsvLayer(gids)),
       "in.tmx:3:2: error: the tileset's firstgid 268435345 puts its last tile at gid 268435456, where Tiled's flip bits "
       "begin (the last plain gid is 268435455)"},
      {"a firstgid with the flip bit", Map(External(268435456) + CsvLayer(gids)),
       "in.tmx:3:2: error: the tileset's firstgid is no whole number from 1 to 268435455"},
      {"not XML", "5,6,7,\n48,9,111,\n", "in.tmx:3:1: error: not well-formed XML: No document element found"},
      {"no tile layer", Map(External(1)), "error: the map has no tile layer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Ran ran = tiled.FromTiled(c.Tmx);
    EXPECT_EQ(ran.Code, 1);
    // The text is looked for anywhere in the output, so a case may leave out the place and give
    // the message alone.
    EXPECT_NE(ran.Err.find(c.Said), std::string::npos) << c.Said << "\n" << ran.Err;
    EXPECT_FALSE(FileExists(tiled.Dir.File("out.txt")));
  }
  // The world's last tile just below the flip bits is still a plain tile.
  std::vector<uint32_t> high;
  // 268435344 + 111 = 268435455, the last gid below 2^28. The refused case above starts one
  // higher, which pushes code 111 to 2^28 itself.
  for (int code : Codes) high.push_back(uint32_t(code + 268435344));
  Ran highest = tiled.FromTiled(Map(External(268435344) + CsvLayer(high)));
  EXPECT_EQ(highest.Code, 0) << highest.Err;
  EXPECT_EQ(ReadFile(tiled.Dir.File("out.txt")), MapFile);
  // A file larger than any world's map is refused before it is read.
  WriteFile(tiled.Dir.File("huge.tmx"), "");
  // truncate stretches the empty file to 40 MiB without writing any data, well past the 8 MiB
  // limit.
  ASSERT_EQ(truncate(tiled.Dir.File("huge.tmx").c_str(), 40L << 20), 0);
  Ran huge = Vornamap("from-tiled " + tiled.Dir.File("huge.tmx") + " " + tiled.Dir.File("out.txt"));
  EXPECT_EQ(huge.Code, 1);
  EXPECT_NE(huge.Err.find("huge.tmx: error: larger than 8 MiB"), std::string::npos) << huge.Err;
}

// A tileset's source may lie anywhere, as Tiled writes it when the maker put
// the tileset there; a file there that is not a tileset is named, and
// nothing of what it holds is said.
TEST(VornamapTiled, FromTiledSaysNothingOfAFileNamedAsATilesetButTheFact) {
  TiledDir tiled;
  TempDir elsewhere;
  WriteFile(elsewhere.File("secret.txt"), "alpha:x:1:\nbeta:x:2:\n<gamma>\n");
  WriteFile(elsewhere.File("notes.xml"), "<?xml version=\"1.0\"?>\n\n<memo owner=\"delta\">epsilon</memo>\n");
  // This one opens as a tileset and then breaks off, unlike the two files above, so its error may
  // be placed.
  WriteFile(elsewhere.File("broken.tsx"), "<?xml version=\"1.0\"?>\n<tileset name=\"world tiles\">\n<tile id=\"1\">\n");
  // Nothing writes to this pipe, so a plain open for reading would wait for ever.
  ASSERT_EQ(mkfifo(elsewhere.File("pipe.tsx").c_str(), 0600), 0);
  std::string tsx = ReadFile(tiled.Dir.File("world-tiles.tsx"));
  WriteFile(elsewhere.File("world-tiles.tsx"), tsx);
  auto from = [&](const std::string& source) {
    return tiled.FromTiled(Map(" <tileset firstgid=\"1\" source=\"" + source + "\"/>\n" + CsvLayer(Gids(1))));
  };
  // Going up from the root stays at the root, so more steps than the folder is deep still end
  // there. Path is absolute and brings its own slash.
  const std::string climbing = "../../../../../../../../.." + elsewhere.Path;  // from the map's folder, past the root
  for (const std::string& source : {elsewhere.File("secret.txt"), climbing + "/notes.xml"}) {
    SCOPED_TRACE(source);
    Ran ran = from(source);
    EXPECT_EQ(ran.Code, 1);
    // rfind with position 0 matches at the start alone, so nothing may be printed before this
    // message.
    EXPECT_EQ(ran.Err.rfind(tiled.Dir.File("in.tmx:3:2: error: the tileset '"), 0), 0u) << ran.Err;
    EXPECT_NE(ran.Err.find("' is not a Tiled tileset\n"), std::string::npos) << ran.Err;
    // A single line break means there is no second line on which detail could follow.
    EXPECT_EQ(std::count(ran.Err.begin(), ran.Err.end(), '\n'), 1) << ran.Err;
    // The first five words come from the two files; the last two would come from a parser's
    // message. The search heeds case, so the "xml" in a file's name does not count as "XML".
    for (const char* inside : {"alpha", "gamma", "memo", "delta", "epsilon", "XML", "element"})
      EXPECT_EQ(ran.Err.find(inside), std::string::npos) << inside << "\n" << ran.Err;
  }
  Ran pipe = from(elsewhere.File("pipe.tsx"));
  EXPECT_EQ(pipe.Code, 1);
  EXPECT_NE(pipe.Err.find("pipe.tsx: error: a named pipe, not a regular file: not read"), std::string::npos) << pipe.Err;
  // A tileset's own faults keep their place.
  Ran broken = from(elsewhere.File("broken.tsx"));
  EXPECT_EQ(broken.Code, 1);
  // The third line has 13 characters, so column 14 is just past its end, where the open tags are
  // left without a close.
  EXPECT_NE(broken.Err.find("broken.tsx:3:14: error: not well-formed XML"), std::string::npos) << broken.Err;
  // The same climbing path works when it leads to a real tileset: what the file is decides, not
  // where it lies.
  Ran far = from(climbing + "/world-tiles.tsx");
  EXPECT_EQ(far.Code, 0) << far.Err;
  EXPECT_EQ(ReadFile(tiled.Dir.File("out.txt")), MapFile);
}

// The tileset's files are written by to-tiled on its own beside the map: a
// link, a dangling link or a named pipe planted in their place is replaced,
// and what it led to stays as it was; a folder there is refused. The map the
// user named is written through its link, as cp does.
TEST(VornamapTiled, ToTiledReplacesWhatIsPlantedBesideAndWritesThroughTheNamedMap) {
  const struct {
    const char* Name;
    // Returning void lets the lambdas use ASSERT. A failed one leaves just the lambda, and the
    // case runs on with the failure recorded.
    std::function<void(const std::string& place, const std::string& elsewhere)> Plant;
  } cases[] = {
      {"links to a player's files",
       [](const std::string& place, const std::string& elsewhere) {
         WriteFile(elsewhere, "the player's own file\n");
         ASSERT_EQ(symlink(elsewhere.c_str(), place.c_str()), 0);
       }},
      {"dangling links", [](const std::string& place, const std::string& elsewhere) {
         ASSERT_EQ(symlink(elsewhere.c_str(), place.c_str()), 0);
       }},
      {"named pipes", [](const std::string& place, const std::string&) { ASSERT_EQ(mkfifo(place.c_str(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir, elsewhere;
    WriteAtlas(dir.File(DataFileName(TDataMaker::WorldAtlas)));
    WriteFile(dir.File("map.txt"), MapFile);
    for (const char* name : {"world-tiles.tsx", "world-tiles.png"}) c.Plant(dir.File(name), elsewhere.File(name));
    // Both targets go into one string, so a single comparison after the run catches a change to
    // either.
    const std::string before = ReadFile(elsewhere.File("world-tiles.tsx")) + ReadFile(elsewhere.File("world-tiles.png"));
    WriteFile(elsewhere.File("named.tmx"), "old\n");
    ASSERT_EQ(symlink(elsewhere.File("named.tmx").c_str(), dir.File("world.tmx").c_str()), 0);
    // Opening a pipe with nobody at the other end would hang. timeout ends the program after 20
    // seconds with a nonzero code, so the test fails instead of standing still.
    Ran ran = RunShell("timeout 20 " + std::string(VORNAMAP_PATH) + " to-tiled " + dir.File("map.txt") + " " +
                       dir.File("world.tmx"));
    ASSERT_EQ(ran.Code, 0) << ran.Err;
    EXPECT_EQ(ReadFile(elsewhere.File("world-tiles.tsx")) + ReadFile(elsewhere.File("world-tiles.png")), before);
    EXPECT_NE(ReadFile(elsewhere.File("named.tmx")).find("<map "), std::string::npos) << "not written through";
    EXPECT_NE(ReadFile(dir.File("world-tiles.tsx")).find("<tileset "), std::string::npos);
    EXPECT_EQ(ReadPicture(dir.File("world-tiles.png")).Width, 16 * 4);
    for (const char* name : {"world-tiles.tsx", "world-tiles.png"}) {
      // lstat looks at the entry itself. stat would follow a link left in place and report the
      // regular file behind it.
      struct stat st;
      ASSERT_EQ(lstat(dir.File(name).c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
    }
    // Reading back through the link shows that the written map and the replaced tileset fit
    // together.
    Ran back = Vornamap("from-tiled " + dir.File("world.tmx") + " " + dir.File("back.txt"));
    EXPECT_EQ(back.Code, 0) << back.Err;
    EXPECT_EQ(ReadFile(dir.File("back.txt")), MapFile);
  }
  TempDir dir;
  WriteAtlas(dir.File(DataFileName(TDataMaker::WorldAtlas)));
  WriteFile(dir.File("map.txt"), MapFile);
  // The map and atlas are good here, so the folder standing in the tileset's place is the one
  // thing that can stop the run.
  ASSERT_EQ(mkdir(dir.File("world-tiles.tsx").c_str(), 0755), 0);
  Ran folder = Vornamap("to-tiled " + dir.File("map.txt") + " " + dir.File("world.tmx"));
  EXPECT_EQ(folder.Code, 1);
  EXPECT_NE(folder.Err.find("world-tiles.tsx is a folder: not replaced"), std::string::npos) << folder.Err;
  // The refusal must leave no map behind, since it would name a tileset that could not be written.
  EXPECT_FALSE(FileExists(dir.File("world.tmx")));
}
