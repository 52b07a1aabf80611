// Tiled maps: TMX import into the game's map file, and export back to TMX.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "asset/commands.h"
#include "asset/files.h"
#include "asset/layerdata.h"
#include "asset/sheets.h"
#include "asset/tsx.h"
#include "asset/tmx.h"
#include "asset/xmlmap.h"
#include "asset_fixtures.h"
#include "level/tiles.h"
#include "players/player.h"
#include "runtime/datafile.h"
#include "runtime/paths.h"
#include "support/headless.h"

static std::string Text(int64_t value)
{
   return std::to_string(value);
}

// A map element of width x height cells around the given tilesets and layers.
static std::string TmxMap(int width, int height, const std::string &inside,
                          const std::string &kind = "orientation=\"orthogonal\" infinite=\"0\"",
                          const std::string &tiles = "tilewidth=\"16\" tileheight=\"16\"")
{
   return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" " + kind +
          " renderorder=\"right-down\" width=\"" + Text(width) + "\" height=\"" + Text(height) +
          "\" " + tiles + ">\n" + inside + "</map>\n";
}

// An embedded picture tileset: 16x16 tiles, 16 across a 256-pixel image.
static std::string Tileset(int firstgid, int tilecount, const std::string &name = "")
{
   std::string count = tilecount < 0 ? "" : " tilecount=\"" + Text(tilecount) + "\"";
   return " <tileset firstgid=\"" + Text(firstgid) + "\" name=\"" + (name.empty() ? "set" + Text(firstgid) : name) +
          "\" tilewidth=\"16\" tileheight=\"16\"" + count + " columns=\"16\">\n"
          "  <image source=\"tiles.png\" width=\"256\" height=\"256\"/>\n </tileset>\n";
}

static std::string CollisionTileset(int firstgid)
{
   return Tileset(firstgid, 256, "collision");
}

static std::string ExternalTileset(int firstgid, const std::string &source)
{
   return " <tileset firstgid=\"" + Text(firstgid) + "\" source=\"" + source + "\"/>\n";
}

// A layer holding data text as written, with the data element's attributes.
static std::string RawLayer(const std::string &name, int width, int height,
                            const std::string &attributes, const std::string &text)
{
   return " <layer name=\"" + name + "\" width=\"" + Text(width) + "\" height=\"" + Text(height) +
          "\">\n  <data " + attributes + ">" + text + "</data>\n </layer>\n";
}

// GIDs as Tiled's CSV, one line per row.
static std::string Csv(const std::vector<uint32_t> &gids, int width)
{
   std::string text = "\n";
   for (size_t i = 0; i < gids.size(); i++)
      text += Text(gids[i]) + (i + 1 < gids.size() ? "," : "") + ((i + 1) % width == 0 ? "\n" : "");
   return text;
}

static std::string CsvLayer(const std::string &name, int width, int height, const std::vector<uint32_t> &gids)
{
   return RawLayer(name, width, height, "encoding=\"csv\"", Csv(gids, width));
}

// The collision layer "C" of a map whose tests are about its picture layer.
static std::string ClearLayer(int width, int height)
{
   return CsvLayer("C", width, height, std::vector<uint32_t>(size_t(width) * height, 0));
}

static std::string Base64Layer(const std::string &name, int width, int height,
                               const std::vector<uint32_t> &gids, const std::string &compression)
{
   std::string attributes = "encoding=\"base64\"";
   if (!compression.empty())
      attributes += " compression=\"" + compression + "\"";
   return RawLayer(name, width, height, attributes, "\n   " + Base64(Pack(compression, GidBytes(gids))) + "\n  ");
}

// Writes text as name in a fresh directory of its own; its path.
static std::string WriteTmx(const std::string &dir, const std::string &text)
{
   std::string path = dir + "/level.tmx";
   WriteText(path, text);
   return path;
}

// Both picture planes from layer, the collision plane from "C".
static TmxLayerNames PicturesFrom(const std::string &layer)
{
   TmxLayerNames names;
   names.back = names.front = layer;
   names.collision = "C";
   return names;
}

// The 3x2 map of the encoding tests: the picture tilesets from GID 1 and the
// collision values from GID 257, each plane with its first and last values.
static const std::vector<uint32_t> BackGids = {1, 2, 3, 0, 256, 5};
static const std::vector<uint32_t> SlopeGids = {0, 258, 257, 258, 0, 258};
static const std::vector<uint32_t> FrontGids = {7, 0, 0, 0, 0, 100};
static const MapFile ThreeByTwo = {3, 2, {0, 1, 2, 0, 255, 4}, {0, 1, 0, 1, 0, 1}, {6, 0, 0, 0, 0, 99}};

TEST(TmxImport, EveryEncodingGivesTheSameMap)
{
   struct { const char *encoding, *compression; } cases[] = {
      {"csv", ""}, {"base64", ""}, {"base64", "zlib"}, {"base64", "gzip"}, {"base64", "zstd"},
   };
   for (const auto &c : cases) {
      if (std::string(c.compression) == "zstd" && !HasZstd())
         continue;
      auto layer = [&](const char *name, const std::vector<uint32_t> &gids) {
         return std::string(c.encoding) == "csv" ? CsvLayer(name, 3, 2, gids) : Base64Layer(name, 3, 2, gids, c.compression);
      };
      std::string tmx = WriteTmx(MakeDir("encoding"), TmxMap(3, 2, Tileset(1, 256) + CollisionTileset(257) +
                                 layer("back", BackGids) + layer("collision", SlopeGids) + layer("front", FrontGids)));
      MapFile map;
      ASSERT_EQ(ReadTmxMap(tmx.c_str(), TmxLayerNames(), map), "") << c.encoding << " " << c.compression;
      EXPECT_EQ(EncodeMapFile(map), EncodeMapFile(ThreeByTwo)) << c.encoding << " " << c.compression;
   }
}

// Layers are found by name wherever they stand, inside group layers too, and
// one picture layer may serve both picture planes.
TEST(TmxImport, LayersAreMatchedByNameInAnyOrderAndInGroups)
{
   std::string inside = Tileset(1, 256) + CollisionTileset(257) + CsvLayer("front", 3, 2, FrontGids) +
                        " <group name=\"solid\">\n" + CsvLayer("walls", 3, 2, SlopeGids) + " </group>\n" +
                        CsvLayer("back", 3, 2, BackGids);
   std::string tmx = WriteTmx(MakeDir("groups"), TmxMap(3, 2, inside));
   TmxLayerNames names;
   names.collision = "walls";
   MapFile map;
   ASSERT_EQ(ReadTmxMap(tmx.c_str(), names, map), "");
   EXPECT_EQ(EncodeMapFile(map), EncodeMapFile(ThreeByTwo));
   names.front = "back";
   ASSERT_EQ(ReadTmxMap(tmx.c_str(), names, map), "");
   EXPECT_EQ(map.foreground, ThreeByTwo.entity);
}

// A cell's value is its GID less the first GID of the tileset with the
// greatest first GID at or below it, whether the tileset is in the map or
// in a TSX named relative to it.
TEST(TmxImport, ValuesCountFromTheFirstGidOfTheirTileset)
{
   struct Case {
      const char *name;
      std::string tilesets;
      std::vector<std::pair<std::string, std::string>> files;   // path in the map's directory, text
      std::vector<uint32_t> gids;
      std::vector<unsigned char> values;
   };
   std::vector<Case> cases = {
      {"external tileset beside the map", ExternalTileset(1, "tiles.tsx"), {{"tiles.tsx", TsxText("t", 256)}},
       {0, 1, 256}, {0, 0, 255}},
      {"external tileset in a folder, named relative to the map", ExternalTileset(1, "sets/a.tsx"),
       {{"sets/a.tsx", TsxText("a", 300)}}, {17, 2, 1}, {16, 1, 0}},
      {"embedded tileset from GID 5", Tileset(5, 10), {}, {5, 0, 14}, {0, 0, 9}},
      {"embedded tileset without a tile count", Tileset(1, -1), {}, {256, 200, 1}, {255, 199, 0}},
      {"tilesets listed out of order", ExternalTileset(257, "c.tsx") + Tileset(1, 256),
       {{"c.tsx", TsxText("collision", 256)}}, {2, 256, 1}, {1, 255, 0}},
   };
   for (const Case &c : cases) {
      std::string dir = MakeDir("tilesets");
      for (const auto &file : c.files) {
         EXPECT_EQ(MakeParentDirs(dir + "/" + file.first), "");
         WriteText(dir + "/" + file.first, file.second);
      }
      std::string tmx = WriteTmx(dir, TmxMap(3, 1, c.tilesets + CsvLayer("L", 3, 1, c.gids) + ClearLayer(3, 1)));
      MapFile map;
      ASSERT_EQ(ReadTmxMap(tmx.c_str(), PicturesFrom("L"), map), "") << c.name;
      EXPECT_EQ(map.entity, c.values) << c.name;
   }
}

// One fault of a TMX and the words that must name it.
struct TmxFault {
   const char *name;
   std::string text;             // the .tmx
   std::string pattern;          // regular expression on the message after "path: "
   std::string file = "";        // a file written beside the map, "name=text"
};

// A map of one row of width cells: the tilesets and layers inside, and a
// clear collision layer.
static std::string Row(const std::string &inside, int width = 2)
{
   return TmxMap(width, 1, inside + ClearLayer(width, 1));
}

static std::string Cells(const std::string &attributes, const std::string &text, int width = 2)
{
   return Row(Tileset(1, -1) + RawLayer("L", width, 1, attributes, text), width);
}

static std::string GidCells(uint32_t second)
{
   return Cells("encoding=\"csv\"", "1," + Text(second));
}

static std::string PackedCells(const std::string &compression, std::vector<unsigned char> packed)
{
   return Cells("encoding=\"base64\" compression=\"" + compression + "\"", Base64(packed));
}

static std::vector<unsigned char> Cut(std::vector<unsigned char> bytes)
{
   bytes.resize(bytes.size() - 3);
   return bytes;
}

// The map of the tileset faults: the tileset given, picture layer L and
// collision layer C each with one tile of it.
static std::string TilesetRow(const std::string &tilesets, uint32_t picture, uint32_t collision)
{
   return TmxMap(2, 1, tilesets + CsvLayer("L", 2, 1, {picture, 0}) + CsvLayer("C", 2, 1, {0, collision}));
}

static std::string EmbeddedSet(const std::string &attributes, const std::string &image = "<image source=\"t.png\" width=\"256\" height=\"256\"/>")
{
   return " <tileset firstgid=\"1\" name=\"s\" " + attributes + ">" + image + "</tileset>\n";
}

// Runs each case: one fault, one line, naming the file first.
static void ExpectEachFault(const std::vector<TmxFault> &cases)
{
   for (const TmxFault &c : cases) {
      std::string dir = MakeDir("fault");
      if (!c.file.empty())
         WriteText(dir + "/" + c.file.substr(0, c.file.find('=')), c.file.substr(c.file.find('=') + 1));
      std::string tmx = WriteTmx(dir, c.text);
      MapFile map;
      std::string error = ReadTmxMap(tmx.c_str(), PicturesFrom("L"), map);
      EXPECT_EQ(error.rfind(tmx + ": ", 0), 0u) << c.name << ": " << error;
      EXPECT_TRUE(HasMatch(error, c.pattern)) << c.name << ": " << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": " << error;
   }
}

// ---------------------------------------------------------------------------
// Each fault of the file's form gives one message that names the file and
// then the property, or the layer and the cell (column, row).
// ---------------------------------------------------------------------------
TEST(TmxImport, EachFaultNamesTheFileAndWhere)
{
   std::vector<unsigned char> two = GidBytes({1, 2});
   std::vector<TmxFault> cases = {
      {"not XML", "<map orientation=\"orthogonal\"", "malformed XML at line 1, column [0-9]+: "},
      {"not a map", "<tileset/>", "no <map> element"},
      {"isometric", TmxMap(2, 1, CsvLayer("L", 2, 1, {0, 0}) + ClearLayer(2, 1), "orientation=\"isometric\""), "orientation=\"isometric\": only orthogonal"},
      {"hexagonal", TmxMap(2, 1, CsvLayer("L", 2, 1, {0, 0}) + ClearLayer(2, 1), "orientation=\"hexagonal\""), "orientation=\"hexagonal\""},
      {"infinite", TmxMap(2, 1, CsvLayer("L", 2, 1, {0, 0}) + ClearLayer(2, 1), "orientation=\"orthogonal\" infinite=\"1\""), "the map is infinite: only fixed-size"},
      {"flip across", GidCells(0x80000001u), "layer \"L\" cell \\(1, 0\\): GID 2147483649 \\(0x80000001\\) has flip or rotation bits"},
      {"flip down", GidCells(0x40000002u), "layer \"L\" cell \\(1, 0\\): GID .*0x40000002.* flip"},
      {"flip diagonal", GidCells(0x20000003u), "cell \\(1, 0\\): GID .*0x20000003.* flip"},
      {"hexagonal rotation", GidCells(0x10000004u), "cell \\(1, 0\\): GID .*0x10000004.* flip"},
      {"value past 255", GidCells(258), "layer \"L\" cell \\(1, 0\\): tile 257 of tileset \"set1\" \\(GID 258\\) is past 255"},
      {"GID before every tileset", Row(Tileset(5, -1) + RawLayer("L", 2, 1, "encoding=\"csv\"", "5,3")),
       "cell \\(1, 0\\): GID 3 lies in no tileset"},
      {"GID past its tileset's tiles", Row(Tileset(1, 4) + CollisionTileset(9) + RawLayer("L", 2, 1, "encoding=\"csv\"", "6,0")),
       "cell \\(0, 0\\): tile 5 of tileset \"set1\" \\(GID 6\\) is past its 4 tiles"},
      {"missing layer", Row(Tileset(1, -1)), "no tile layer named \"L\"; the map's tile layers are \"C\"$"},
      {"two layers of one name", Row(RawLayer("L", 2, 1, "encoding=\"csv\"", "0,0") + RawLayer("L", 2, 1, "encoding=\"csv\"", "0,0")),
       "2 tile layers are named \"L\""},
      {"layer of another size", Row(RawLayer("L", 2, 2, "encoding=\"csv\"", "1,1,1,1")), "layer \"L\" is 2x2 cells, the map is 2x1"},
      {"too few CSV cells", Cells("encoding=\"csv\"", "1"), "layer \"L\": data holds 1 cells, the layer has 2"},
      {"too many CSV cells", Cells("encoding=\"csv\"", "1,2,3"), "data holds more than 2 cells"},
      {"CSV past the layer's cells is not read", Cells("encoding=\"csv\"", "1,2,3,x"), "data holds more than 2 cells"},
      {"layer size not a number", Row(" <layer name=\"L\" width=\"two\" height=\"1\"><data encoding=\"csv\">0,0</data></layer>\n"),
       "layer \"L\" width=\"two\" height=\"1\" is not the map's size of 2x1 cells"},
      {"non-number in CSV", Cells("encoding=\"csv\"", "1,2,x", 3), "layer \"L\" cell \\(2, 0\\): \"x\" is not a GID"},
      {"negative number in CSV", Cells("encoding=\"csv\"", "-1,2"), "cell \\(0, 0\\): \"-1\" is not a GID"},
      {"number past 32 bits", Cells("encoding=\"csv\"", "1,4294967296"), "cell \\(1, 0\\): \"4294967296\" is not a GID"},
      {"empty CSV cell", Cells("encoding=\"csv\"", "1,,2", 3), "cell \\(1, 0\\): an empty cell"},
      {"bad base64", Cells("encoding=\"base64\"", "AQAA!AAA"), "layer \"L\": bad base64 data: '!'"},
      {"base64 cut inside a group", Cells("encoding=\"base64\"", "AQAAAAIAAA"), "bad base64 data: it stops inside"},
      {"base64 after the padding", Cells("encoding=\"base64\"", "AQ==AAAA"), "bad base64 data"},
      {"too few raw cells", Cells("encoding=\"base64\"", Base64(GidBytes({1}))), "data holds 1 cells, the layer has 2"},
      {"part of a cell", Cells("encoding=\"base64\"", Base64({1, 0, 0, 0, 2, 0})), "data is 6 bytes, not whole 4-byte cells"},
      {"bad zlib", PackedCells("zlib", {1, 2, 3, 4, 5, 6}), "layer \"L\": bad zlib data"},
      {"zlib cut short", PackedCells("zlib", Cut(Pack("zlib", two))), "bad zlib data: the stream is cut short"},
      {"bad gzip", PackedCells("gzip", Pack("zlib", two)), "bad gzip data"},
      {"gzip cut short", PackedCells("gzip", Cut(Pack("gzip", two))), "bad gzip data"},
      {"zlib of too many cells", PackedCells("zlib", Pack("zlib", GidBytes({1, 1, 1}))), "data holds more than 2 cells"},
      {"unknown compression", PackedCells("lzma", two), "compression \"lzma\" is not supported"},
      {"XML tile elements", Cells("", "<tile gid=\"1\"/><tile gid=\"1\"/>"), "data encoding \"\" is not supported"},
      {"missing tileset file", Row(ExternalTileset(1, "../nothere.tsx") + RawLayer("L", 2, 1, "encoding=\"csv\"", "1,1")),
       "tileset \"../nothere.tsx\": .*nothere.tsx: cannot open"},
      {"malformed tileset file", Row(ExternalTileset(1, "bad.tsx") + RawLayer("L", 2, 1, "encoding=\"csv\"", "1,1")),
       "tileset \"bad.tsx\" .*malformed XML", "bad.tsx=<tileset"},
      {"bad first GID", Row(" <tileset firstgid=\"one\" name=\"a\"/>\n" + RawLayer("L", 2, 1, "encoding=\"csv\"", "0,0")),
       "tileset \"a\": firstgid=\"one\" is not a GID"},
   };
   if (HasZstd()) {
      cases.push_back({"bad zstd", PackedCells("zstd", {9, 9, 9, 9, 9, 9}), "layer \"L\": bad zstd data"});
      cases.push_back({"zstd cut short", PackedCells("zstd", Cut(Pack("zstd", two))), "bad zstd data"});
   }
   ExpectEachFault(cases);
}

// ---------------------------------------------------------------------------
// The level maker's mistakes that would convert into a wrong level: tiles
// of another size, a tile sheet laid out otherwise than the game's, tiles
// of the wrong tileset in a layer.
// ---------------------------------------------------------------------------
TEST(TmxImport, LevelMakersMistakesAreFaults)
{
   std::string pictures = Tileset(1, 256, "tiles"), solid = CollisionTileset(257);
   std::vector<TmxFault> cases = {
      {"map of 32x32 tiles", TmxMap(2, 1, pictures + solid + CsvLayer("L", 2, 1, {1, 0}) + ClearLayer(2, 1), "orientation=\"orthogonal\"",
                                   "tilewidth=\"32\" tileheight=\"32\""),
       "map tilewidth=\"32\" tileheight=\"32\": a cell of the game is a 16x16 tile$"},
      {"tileset of 32x32 tiles", TilesetRow(EmbeddedSet("tilewidth=\"32\" tileheight=\"32\" columns=\"16\"") + solid, 1, 258),
       "tileset \"s\": tilewidth=\"32\" tileheight=\"32\": the game's tiles are 16x16$"},
      {"collision tileset of 8x8 tiles", TilesetRow(pictures + ExternalTileset(257, "c.tsx"), 1, 258),
       "tileset \"c.tsx\": tilewidth=\"8\" tileheight=\"8\"", "c.tsx=<tileset name=\"collision\" tilewidth=\"8\" tileheight=\"8\"/>"},
      {"image 8 tiles wide", TilesetRow(EmbeddedSet("tilewidth=\"16\" tileheight=\"16\" columns=\"8\"") + solid, 1, 258),
       "tileset \"s\": columns=\"8\": its image must be 16 tiles wide"},
      {"image 128 pixels wide", TilesetRow(EmbeddedSet("tilewidth=\"16\" tileheight=\"16\"", "<image source=\"t.png\" width=\"128\" height=\"256\"/>") + solid, 1, 258),
       "tileset \"s\": its image is 128 pixels wide: it must be 16 tiles"},
      {"spaced image", TilesetRow(EmbeddedSet("tilewidth=\"16\" tileheight=\"16\" spacing=\"1\" margin=\"0\" columns=\"16\"") + solid, 1, 258),
       "tileset \"s\": margin=\"0\" spacing=\"1\": the tiles of its image must touch"},
      {"collection of pictures", TilesetRow(EmbeddedSet("tilewidth=\"16\" tileheight=\"16\" columns=\"0\"", "<tile id=\"0\"><image source=\"a.png\"/></tile>") + solid, 1, 258),
       "tileset \"s\": a collection of pictures"},
      {"second picture tileset", TilesetRow(pictures + solid + Tileset(513, 16, "more"), 513, 258),
       "tileset \"more\": a second picture tileset \\(the first is tileset \"tiles\"\\)"},
      {"second collision tileset", TilesetRow(pictures + solid + CollisionTileset(513), 1, 258),
       "tileset \"collision\": a second collision tileset"},
      {"picture tile in the collision layer", TilesetRow(pictures + solid, 1, 5),
       "layer \"C\" cell \\(1, 0\\): tile 4 of tileset \"tiles\" \\(GID 5\\) is a picture tile: the collision layer takes"},
      {"collision tile in a picture layer", TilesetRow(pictures + solid, 258, 258),
       "layer \"L\" cell \\(0, 0\\): tile 1 of tileset \"collision\" \\(GID 258\\) is a collision tile: picture layers take picture tiles"},
      {"picture tile of a tileset file named otherwise", TilesetRow(ExternalTileset(1, "ground.tsx") + solid, 1, 3),
       "layer \"C\" cell \\(1, 0\\): tile 2 of tileset \"tiles\" \\(GID 3\\) is a picture tile",
       "ground.tsx=" + TsxText("tiles", 256)},
      {"every cell wrong, first named", TmxMap(3, 1, pictures + solid + CsvLayer("L", 3, 1, {1, 0, 0}) + CsvLayer("C", 3, 1, {0, 5, 6})),
       "layer \"C\" cell \\(1, 0\\): tile 4 of tileset \"tiles\" \\(GID 5\\) is a picture tile.* \\(and 1 more cells\\)$"},
   };
   ExpectEachFault(cases);
}

// ---------------------------------------------------------------------------
// Sizes past what the game or the reader can hold are refused before any
// arithmetic can wrap; text of the file quoted into a fault is escaped, so
// every fault stays one printable line; nesting has no depth limit.
// ---------------------------------------------------------------------------
TEST(TmxImport, HostileFilesGiveOnePrintableLine)
{
   auto sized = [](const std::string &w, const std::string &h) {
      return "<map orientation=\"orthogonal\" width=\"" + w + "\" height=\"" + h + "\" tilewidth=\"16\" tileheight=\"16\">" +
             CsvLayer("L", 1, 1, {0}) + ClearLayer(1, 1) + "</map>";
   };
   std::vector<TmxFault> cases = {
      {"ten-digit sides", sized("9999999999", "9999999999"), "the map of 9999999999x9999999999 cells is too large"},
      {"sides whose product wraps to 0", sized("4294967296", "4294967296"), "too large"},
      {"a side past 32 bits", sized("2147483648", "1"), "the map of 2147483648x1 cells is too large"},
      {"a width whose pixels do not fit an int", sized("67108864", "1"), "the map of 67108864x1 cells is too large"},
      {"thirteen digits", sized("1000000000000", "1"), "map width=\"1000000000000\" is not a positive number"},
      {"escape sequence and line break in a cell", Cells("encoding=\"csv\"", "1,\x1b[31mx\ny", 2),
       "cell \\(1, 0\\): \"\\\\x1B\\[31mx\\\\x0Ay\" is not a GID"},
      {"control characters in a layer's name", Row(CsvLayer("a\x1b]0;x\x07\x7f", 2, 1, {0, 0})),
       "tile layers are \"a\\\\x1B\\]0;x\\\\x07\\\\x7F\", \"C\"$"},
      {"broken UTF-8 and a C1 control", Row(CsvLayer("\xc3\x28\xc2\x9b!", 2, 1, {0, 0})), "\"\\\\xC3\\(\\\\xC2\\\\x9B!\""},
      {"a backslash stays readable", Row(CsvLayer("a\\x41", 2, 1, {0, 0})), "\"a\\\\\\\\x41\""},
   };
   ExpectEachFault(cases);
   std::string deep = Tileset(1, 256) + ClearLayer(2, 1);
   for (int i = 0; i < 60000; i++)
      deep += "<group>";
   deep += CsvLayer("L", 2, 1, {1, 2});
   for (int i = 0; i < 60000; i++)
      deep += "</group>";
   std::string tmx = WriteTmx(MakeDir("deep"), TmxMap(2, 1, deep));
   MapFile map;
   ASSERT_EQ(ReadTmxMap(tmx.c_str(), PicturesFrom("L"), map), "");
   EXPECT_EQ(map.entity, (std::vector<unsigned char>{0, 1}));
}

// ---------------------------------------------------------------------------
// A map or tileset file is one document: text, a second root or a NUL after
// it (as a half-overwritten save leaves) is a fault of that file, in XML and
// in JSON alike; whitespace and XML comments around it are not.
// ---------------------------------------------------------------------------
TEST(TiledImport, NothingButWhitespaceFollowsTheDocument)
{
   const std::string layers = CsvLayer("L", 2, 1, {1, 256}) + ClearLayer(2, 1);
   const std::string tmx = TmxMap(2, 1, ExternalTileset(1, "t.tsx") + CollisionTileset(257) + layers);
   const std::string tmj =
      "{\"type\":\"map\",\"orientation\":\"orthogonal\",\"width\":2,\"height\":1,\"tilewidth\":16,"
      "\"tileheight\":16,\"tilesets\":[{\"firstgid\":1,\"source\":\"t.tsj\"},{\"firstgid\":257,"
      "\"name\":\"collision\",\"tilewidth\":16,\"tileheight\":16,\"image\":\"c.png\"}],\"layers\":["
      "{\"type\":\"tilelayer\",\"name\":\"L\",\"width\":2,\"height\":1,\"data\":[1,256]},"
      "{\"type\":\"tilelayer\",\"name\":\"C\",\"width\":2,\"height\":1,\"data\":[0,0]}]}";
   const std::string tsx = TsxText("t", 256);
   const std::string tsj = "{\"type\":\"tileset\",\"name\":\"t\",\"tilewidth\":16,\"tileheight\":16,"
                           "\"tilecount\":256,\"columns\":16,\"image\":\"t.png\",\"imagewidth\":256}";
   const std::string nul("\0<x>junk</x>", 12);
   enum Where { MAP, TILESET };
   struct Case {
      const char *name;
      bool json;
      Where where;
      std::string after;     // appended to that file
      std::string pattern;   // the fault after the map's path, "" when it converts; @ stands for the place of the junk
   };
   const std::vector<Case> cases = {
      {"XML: whitespace", false, MAP, "\n \t\r\n", ""},
      {"XML: a comment", false, MAP, "<!-- saved -->\n", ""},
      {"XML: text", false, MAP, "junk\n", "malformed XML at @: text outside the root element$"},
      {"XML: a second map", false, MAP, "<map width=\"9\"/>", "malformed XML at @: a second root element <map>$"},
      {"XML: character data", false, MAP, "<![CDATA[x]]>", "malformed XML at @: text outside the root element$"},
      {"XML: a NUL and more", false, MAP, nul, "malformed XML at @: a NUL character$"},
      {"TSX: text", false, TILESET, "junk", "tileset \"t.tsx\" \\(.*t.tsx\\): malformed XML at @: text outside"},
      {"TSX: a second tileset", false, TILESET, "<tileset/>", "tileset \"t.tsx\" \\(.*t.tsx\\): malformed XML at @: a second root element <tileset>$"},
      {"TSX: a NUL and more", false, TILESET, nul, "tileset \"t.tsx\" \\(.*t.tsx\\): malformed XML at @: a NUL character$"},
      {"JSON: whitespace", true, MAP, "\n \t\r\n", ""},
      {"JSON: text", true, MAP, "junk", "malformed JSON at byte @: syntax error"},
      {"JSON: a second map", true, MAP, "{}", "malformed JSON at byte @: syntax error"},
      {"JSON: a NUL and more", true, MAP, nul, "malformed JSON at byte @: a NUL byte$"},
      {"JSON tileset: a NUL and more", true, TILESET, nul, "tileset \"t.tsj\" \\(.*t.tsj\\): malformed JSON at byte @: a NUL byte$"},
   };
   for (const Case &c : cases) {
      std::string dir = MakeDir("junk");
      std::string map = c.json ? tmj : tmx, tileset = c.json ? tsj : tsx;
      std::string &changed = c.where == MAP ? map : tileset;
      // A parser that reports a byte counts it from 0, the first byte after the document;
      // JSON's names the byte it stopped at, one further. XML's faults name the line
      // and column of the junk: the document ends with a line break.
      std::string at = c.json ? Text(int64_t(changed.size()) + (c.after[0] != '\0'))
                              : "line " + Text(std::count(changed.begin(), changed.end(), '\n') + 1) +
                                   ", column 1";
      changed += c.after;
      std::string path = dir + (c.json ? "/level.tmj" : "/level.tmx");
      WriteText(path, map);
      WriteText(dir + (c.json ? "/t.tsj" : "/t.tsx"), tileset);
      MapFile read;
      std::string error = ReadTmxMap(path.c_str(), PicturesFrom("L"), read);
      if (c.pattern.empty()) {
         EXPECT_EQ(error, "") << c.name;
         EXPECT_EQ(read.entity, (std::vector<unsigned char>{0, 255})) << c.name;
         continue;
      }
      std::string pattern = c.pattern;
      pattern.replace(pattern.find('@'), 1, at);
      EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << c.name << ": " << error;
      EXPECT_TRUE(HasMatch(error, pattern)) << c.name << ": " << error << " (expected " << pattern << ")";
      EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": " << error;
   }
}

// ---------------------------------------------------------------------------
// A fault of the XML names its line and its column in characters, counted
// from 1 as an editor counts them, in every encoding the parser takes: a
// byte order mark is no column, a character of several bytes is one.
// ---------------------------------------------------------------------------
static std::vector<unsigned char> Utf16(const std::u16string &text, bool littleendian)
{
   std::vector<unsigned char> bytes;
   for (char16_t unit : u"\uFEFF" + text) {
      bytes.push_back((unsigned char)(littleendian ? unit & 0xFF : unit >> 8));
      bytes.push_back((unsigned char)(littleendian ? unit >> 8 : unit & 0xFF));
   }
   return bytes;
}

static std::vector<unsigned char> Bytes(const std::string &text)
{
   return std::vector<unsigned char>(text.begin(), text.end());
}

TEST(TmxImport, AnXmlFaultNamesItsLineAndColumn)
{
   const std::string attribute = ": Error parsing element attribute";
   struct Case {
      const char *name;
      std::vector<unsigned char> text;
      std::string fault;
   };
   const Case cases[] = {
      {"on the first line", Bytes("<map b=x/>"), "line 1, column 8" + attribute},
      {"after a byte order mark", Bytes("\xEF\xBB\xBF<map b=x/>"), "line 1, column 8" + attribute},
      {"on the second line", Bytes("<map>\n <layer name=x/>\n</map>\n"), "line 2, column 14" + attribute},
      {"after a line ending in CR LF", Bytes("<map>\r\n <a b=x/>\r\n</map>"), "line 2, column 7" + attribute},
      {"after UTF-8 characters of two bytes", Bytes("<map>\n <a c=\"\xC3\xA9\xC3\xA9\" b=x/>\n</map>"),
       "line 2, column 14" + attribute},
      {"in Latin-1", Bytes("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<map>\n <a c=\"\xE9\xE9\" b=x/>\n</map>"),
       "line 3, column 14" + attribute},
      {"in UTF-16LE", Utf16(u"<map>\n <a c=\"\u00E9\U0001F600\" b=x/>\n</map>", true), "line 2, column 14" + attribute},
      {"in UTF-16BE", Utf16(u"<map>\n <a c=\"\u00E9\u20AC\" b=x/>\n</map>", false), "line 2, column 14" + attribute},
      {"a second root in UTF-16LE", Utf16(u"<map/>\n\u00E9<map/>", true), "line 2, column 1: text outside the root element"},
      {"a NUL in UTF-16LE", Utf16(std::u16string(u"<map/>\n  \0<x/>", 12), true), "line 2, column 3: a NUL character"},
      {"no element", Bytes("<!-- a -->\n<!-- b -->"), "line 2, column 11: No document element found"},
   };
   for (const Case &c : cases) {
      TiledMap tiled;
      EXPECT_EQ(ReadXmlMap(c.text, tiled), "malformed XML at " + c.fault) << c.name;
   }
}

// ---------------------------------------------------------------------------
// A file far larger than any map the converter takes is refused by its size
// alone, before it is read; sparse files make such sizes cost no disk. A
// tileset file named by several tilesets of the map is read once.
// ---------------------------------------------------------------------------
TEST(TiledImport, AFileLargerThanAnyMapIsRefusedUnread)
{
   const std::string most = " \\(at most " + Text(TILED_FILE_LIMIT) + " bytes\\)";
   struct Case {
      const char *name;
      bool tileset;             // the large file is the map's tileset, else the map itself
      int64_t size;
      std::string pattern;      // the fault after the map's path
   };
   const Case cases[] = {
      {"a map of 2 GiB", false, int64_t(2) << 30,
       "^the file is 2147483648 bytes, more than a Tiled file of the largest map the converter takes" + most + "$"},
      {"a tileset one byte past the bound", true, int64_t(TILED_FILE_LIMIT) + 1,
       "^tileset \"big.tsx\": .*big.tsx: the file is " + Text(int64_t(TILED_FILE_LIMIT) + 1) + " bytes, more than" +
          "[^\n]*" + most + "$"},
   };
   for (const Case &c : cases) {
      std::string dir = MakeDir("large");
      std::string big = dir + (c.tileset ? "/big.tsx" : "/level.tmx");
      std::string tmx = dir + "/level.tmx";
      if (c.tileset)
         WriteText(tmx, Row(ExternalTileset(1, "big.tsx") + ExternalTileset(300, "./big.tsx") +
                            CsvLayer("L", 2, 1, {0, 0})));
      WriteText(big, "");
      std::filesystem::resize_file(big, uintmax_t(c.size));
      MapFile map;
      std::vector<std::string> read;
      std::string error = ReadTmxMap(tmx.c_str(), PicturesFrom("L"), map, &read);
      ASSERT_EQ(error.rfind(tmx + ": ", 0), 0u) << c.name << ": " << error;
      std::string first = error.substr(tmx.size() + 2, error.find('\n') - tmx.size() - 2);
      EXPECT_TRUE(HasMatch(first, c.pattern)) << c.name << ": " << error;
      EXPECT_EQ(read.size(), c.tileset ? 1u : 0u) << c.name;
   }
}

// Printable UTF-8 (a level maker's own language) is kept as it stands;
// what could break the line or steer the terminal is escaped.
TEST(TmxImport, PrintableTextIsKeptAsItStands)
{
   struct { const char *text, *escaped; } cases[] = {
      {"höhle/洞窟 ok", "höhle/洞窟 ok"},
      {"a\nb\x1b", "a\\x0Ab\\x1B"},
      {"a\\b", "a\\\\b"},
      {"\xe2\x80\xa8\xe2\x80\xae", "\\xE2\\x80\\xA8\\xE2\\x80\\xAE"},   // line separator, direction override
      {"\xe0\x80\xaf\xed\xa0\x80", "\\xE0\\x80\\xAF\\xED\\xA0\\x80"},   // overlong, surrogate
   };
   for (const auto &c : cases)
      EXPECT_EQ(EscapeText(c.text), c.escaped);
}

// ---------------------------------------------------------------------------
// A map with many faults reports each on its own line, naming the file, up
// to twenty, then how many more there are.
// ---------------------------------------------------------------------------
TEST(TmxImport, EveryFaultIsReportedOnItsOwnLine)
{
   std::string several = TmxMap(31, 31, EmbeddedSet("tilewidth=\"64\" tileheight=\"64\" columns=\"16\""), "orientation=\"orthogonal\"",
                                "tilewidth=\"31\" tileheight=\"31\"");
   std::string dir = MakeDir("several");
   std::string tmx = WriteTmx(dir, several);
   MapFile map;
   std::string error = ReadTmxMap(tmx.c_str(), PicturesFrom("L"), map);
   std::vector<std::string> expected = {
      "map tilewidth=\"31\" tileheight=\"31\": a cell of the game is a 16x16 tile",
      "tileset \"s\": tilewidth=\"64\" tileheight=\"64\": the game's tiles are 16x16",
      "no tile layer named \"L\"; the map has no tile layers",
      "no tile layer named \"C\"; the map has no tile layers",
   };
   std::string lines;
   for (const std::string &line : expected)
      lines += (lines.empty() ? "" : "\n") + tmx + ": " + line;
   EXPECT_EQ(error, lines);

   std::string many;
   for (int i = 0; i < 24; i++)
      many += " <tileset firstgid=\"x" + Text(i) + "\" name=\"t" + Text(i) + "\"/>\n";
   tmx = WriteTmx(dir, Row(many + CsvLayer("L", 2, 1, {0, 0})));
   error = ReadTmxMap(tmx.c_str(), PicturesFrom("L"), map);
   EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 20) << error;
   EXPECT_TRUE(HasMatch(error, "^" + tmx + ": tileset \"t0\": firstgid=\"x0\" is not a GID\n")) << error;
   EXPECT_TRUE(HasMatch(error, "\n" + tmx + ": tileset \"t19\": [^\n]*\n" + tmx + ": and 4 more faults$")) << error;
}

TEST(TmxExport, MapSurvivesTmxAndBackByteForByte)
{
   struct { int width, height; } sizes[] = {{16, 16}, {5, 3}, {1, 7}, {7, 1}, {1, 1}};
   for (const auto &size : sizes) {
      std::string dir = MakeDir("trip");
      WriteGameTilesets(dir);
      MapFile map = MakeLevel(size.width, size.height);
      std::vector<unsigned char> bytes = EncodeMapFile(map);
      bytes.insert(bytes.end(), {1, 2, 3});   // past the third plane: not part of the map
      std::string in = dir + "/in.map", tmx = dir + "/trip.tmx", out = dir + "/out.map";
      ASSERT_EQ(WriteDataFile(in, bytes), "");
      ASSERT_EQ(ConvertMapToTmx(in.c_str(), tmx.c_str(), "tiles.tsx", "collision.tsx"), "");
      ASSERT_EQ(ConvertTmxToMap(tmx.c_str(), out.c_str(), TmxLayerNames()), "");
      EXPECT_EQ(ReadBytes(out), EncodeMapFile(map)) << size.width << "x" << size.height;
   }
}

// What Tiled and the level makers see: the map's kind, the two tilesets
// under the given names, and the three layers as CSV rows.
TEST(TmxExport, WritesAnOrthogonalMapWithCsvLayersAndTheNamedTilesets)
{
   MapFile map = {3, 2, {0, 1, 2, 3, 4, 255}, {1, 0, 0, 1, 2, 255}, {0, 0, 9, 0, 0, 0}};
   pugi::xml_document doc;
   ASSERT_TRUE(doc.load_string(EncodeTmxMap(map, "art/t.tsx", "c&s.tsx").c_str()));
   pugi::xml_node root = doc.child("map");
   EXPECT_STREQ(root.attribute("orientation").value(), "orthogonal");
   EXPECT_STREQ(root.attribute("renderorder").value(), "right-down");
   EXPECT_STREQ(root.attribute("infinite").value(), "0");
   EXPECT_EQ(root.attribute("width").as_int(), 3);
   EXPECT_EQ(root.attribute("height").as_int(), 2);
   EXPECT_EQ(root.attribute("tilewidth").as_int(), 16);
   EXPECT_EQ(root.attribute("tileheight").as_int(), 16);
   std::vector<std::string> tilesets;
   for (pugi::xml_node t : root.children("tileset"))
      tilesets.push_back(std::string(t.attribute("firstgid").value()) + " " + t.attribute("source").value());
   EXPECT_EQ(tilesets, (std::vector<std::string>{"1 art/t.tsx", "257 c&s.tsx"}));
   struct { const char *name, *opacity, *csv; } layers[] = {
      {"back", "", "\n0,2,3,\n4,5,256\n"},
      {"collision", "0.5", "\n258,0,0,\n258,259,512\n"},
      {"front", "", "\n0,0,10,\n0,0,0\n"},
   };
   pugi::xml_node layer = root.child("layer");
   for (const auto &expected : layers) {
      ASSERT_TRUE(layer) << expected.name;
      EXPECT_STREQ(layer.attribute("name").value(), expected.name);
      EXPECT_STREQ(layer.attribute("opacity").value(), expected.opacity);
      EXPECT_STREQ(layer.child("data").attribute("encoding").value(), "csv");
      EXPECT_EQ(std::string(layer.child("data").child_value()), expected.csv) << expected.name;
      layer = layer.next_sibling("layer");
   }
   EXPECT_FALSE(layer);
   // and a point where the game starts, whatever the map, for Tiled to show
   pugi::xml_node start = root.child("objectgroup").child("object");
   EXPECT_STREQ(start.attribute("name").value(), "start");
   EXPECT_EQ(start.attribute("x").as_int() * 2, TOVARICK_START_X);
   EXPECT_EQ(start.attribute("y").as_int() * 2, TOVARICK_START_Y);
   EXPECT_TRUE(start.child("point"));
   EXPECT_FALSE(start.next_sibling("object"));
}

// The tilesets the map names are written beside it when they are missing,
// with their pictures: the game's tiles from the tile set beside the map
// and a drawing of the collision values. Files already there are kept.
TEST(TmxExport, WritesTheTilesetsItNamesWithTheirPictures)
{
   std::string data = MakeDir("export-data"), out = MakeDir("export-out");
   std::vector<unsigned char> rgb(TILE_FILE_BYTES);
   for (size_t i = 0; i < rgb.size(); i++)
      rgb[i] = (unsigned char)(i * 7 / 3);
   ASSERT_EQ(WriteDataFile(data + "/level0.tle", rgb), "");
   ASSERT_EQ(WriteDataFile(data + "/level1.map", EncodeMapFile(MakeLevel(4, 2))), "");
   ASSERT_EQ(ConvertMapToTmx((data + "/level1.map").c_str(), (out + "/level.tmx").c_str(), "art/tiles.tsx", "collision.tsx"), "");
   struct { const char *file, *name, *image; } tilesets[] = {
      {"/art/tiles.tsx", "tiles", "tiles.png"}, {"/collision.tsx", "collision", "collision.png"},
   };
   for (const auto &t : tilesets) {
      std::vector<unsigned char> text = ReadBytes(out + t.file);
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_string(std::string(text.begin(), text.end()).c_str())) << t.file;
      pugi::xml_node root = doc.child("tileset");
      EXPECT_STREQ(root.attribute("name").value(), t.name);
      EXPECT_EQ(root.attribute("tilewidth").as_int() * 100 + root.attribute("tileheight").as_int(), 1616) << t.file;
      EXPECT_EQ(root.attribute("tilecount").as_int(), 256) << t.file;
      EXPECT_EQ(root.attribute("columns").as_int(), 16) << t.file;
      EXPECT_STREQ(root.child("image").attribute("source").value(), t.image) << t.file;
   }
   RgbaImage expected, written;
   TileSetToSheet(rgb, expected);
   ASSERT_EQ(ReadPngFile((out + "/art/tiles.png").c_str(), written), "");
   EXPECT_EQ(written.rgba, expected.rgba);
   ASSERT_EQ(ReadPngFile((out + "/collision.png").c_str(), written), "");
   EXPECT_EQ(written.rgba, DrawCollisionSheet().rgba);
   MapFile back;
   ASSERT_EQ(ReadTmxMap((out + "/level.tmx").c_str(), TmxLayerNames(), back), "");
   EXPECT_EQ(EncodeMapFile(back), EncodeMapFile(MakeLevel(4, 2)));

   WriteText(out + "/collision.tsx", TsxText("collision", 2));
   std::filesystem::remove(out + "/art/tiles.png");
   std::filesystem::remove(data + "/level0.tle");
   ASSERT_EQ(ConvertMapToTmx((data + "/level1.map").c_str(), (out + "/again.tmx").c_str(), "art/tiles.tsx", "collision.tsx"), "");
   std::vector<unsigned char> kept = ReadBytes(out + "/collision.tsx");
   EXPECT_EQ(std::string(kept.begin(), kept.end()), TsxText("collision", 2));
   EXPECT_TRUE(ReadBytes(out + "/art/tiles.png").empty());

   std::string error = ConvertMapToTmx((data + "/level1.map").c_str(), (out + "/new.tmx").c_str(), "new.tsx", "collision.tsx");
   EXPECT_TRUE(HasMatch(error, "^" + out + "/new.tsx: not written, its picture cannot be made: .*level0.tle: cannot open")) << error;
   EXPECT_TRUE(ReadBytes(out + "/new.tmx").empty());
   EXPECT_TRUE(ReadBytes(out + "/new.tsx").empty());
}

// ---------------------------------------------------------------------------
// What map2tmx writes, opened and saved again by Tiled itself (as TMX and
// as JSON), converts back to the same map: Tiled found every tile, so the
// collision tileset keeps its first GID.
// ---------------------------------------------------------------------------
TEST(TmxExport, TiledSavesTheExportAsItWasWritten)
{
   if (!HasTiled())
      GTEST_SKIP() << "Tiled is not installed";
   std::string dir = MakeDir("tiled-trip");
   std::vector<unsigned char> rgb(TILE_FILE_BYTES, 40);
   ASSERT_EQ(WriteDataFile(dir + "/level0.tle", rgb), "");
   MapFile level = MakeLevel(16, 16);
   ASSERT_EQ(WriteDataFile(dir + "/level1.map", EncodeMapFile(level)), "");
   std::string tmx = dir + "/level.tmx";
   ASSERT_EQ(ConvertMapToTmx((dir + "/level1.map").c_str(), tmx.c_str(), "tiles.tsx", "collision.tsx"), "");
   for (const char *format : {"tmx", "json"}) {
      std::string saved = dir + "/saved." + format, back = dir + "/back-" + format + ".map";
      ASSERT_EQ(RunTiled(std::string("--export-map ") + format + " " + tmx + " " + saved), 0) << format;
      ASSERT_EQ(ConvertTmxToMap(saved.c_str(), back.c_str(), TmxLayerNames()), "") << format;
      EXPECT_EQ(ReadBytes(back), EncodeMapFile(level)) << format;
      TiledMap tiled;
      ASSERT_EQ(ReadTiledMap(saved.c_str(), tiled), "") << format;
      ASSERT_EQ(tiled.tilesets.size(), 2u) << format;
      EXPECT_EQ(tiled.tilesets[1].firstgid.text, "257") << format;
   }
}

// The game takes every collision value, 1 solid and the others passable, and
// so do check, map2tmx and tmx2map: a map whose planes hold every byte value
// comes back from Tiled's form byte for byte.
TEST(TmxExport, EveryCollisionValueMakesTheRoundTrip)
{
   std::string data = WriteGoodDataDir("round-trip"), dir = MakeDir("round-trip-tmx");
   std::string map = DataPathIn(data, LevelMapPath);
   ToolRun check = RunTool({"check", data});
   ASSERT_EQ(check.status, EXIT_OK) << check.err;
   ToolRun exported = RunTool({"map2tmx", map, dir + "/level.tmx"});
   ASSERT_EQ(exported.status, EXIT_OK) << exported.err;
   ToolRun imported = RunTool({"tmx2map", dir + "/level.tmx", dir + "/back.map"});
   ASSERT_EQ(imported.status, EXIT_OK) << imported.err;
   std::vector<unsigned char> before = ReadBytes(map);
   EXPECT_EQ(std::set<unsigned char>(before.begin() + 8 + 300, before.begin() + 8 + 600).size(), 256u)
      << "the collision plane holds every value";
   EXPECT_EQ(ReadBytes(dir + "/back.map"), before);
}

TEST(TmxExport, RefusesABrokenMapFile)
{
   std::string in = WriteTempFile("cut.map", {3, 0, 0, 0, 2, 0, 0, 0, 1, 2, 3});
   std::string out = TempPath("cut.tmx");
   std::string error = ConvertMapToTmx(in.c_str(), out.c_str(), "tiles.tsx", "collision.tsx");
   EXPECT_EQ(error.rfind(in + ": ", 0), 0u) << error;
   EXPECT_TRUE(HasMatch(error, "needs 26")) << error;
}

// What map2tmx cannot export as a TMX that tmx2map takes back is refused on
// one printable line naming the file, and nothing is written: a map of more
// cells than tmx2map reads (its planes are never read: the file is sparse),
// and a file whose name would break the line.
TEST(TmxExport, RefusesWhatTmx2mapWouldNotTakeOnOneLine)
{
   std::string dir = MakeDir("export-refused");
   std::vector<unsigned char> header;
   AppendInt32LE(header, 8193);
   AppendInt32LE(header, 8193);
   std::string large = dir + "/large.map";
   ASSERT_EQ(WriteDataFile(large, header), "");
   std::filesystem::resize_file(large, 8 + 3 * uint64_t(8193) * 8193);
   struct Case {
      std::string map;
      std::string fault;
   };
   const Case cases[] = {
      {large, large + ": map size 8193x8193 is too large for Tiled: 67125249 cells, tmx2map takes at most 67108864\n"},
      {dir + "/no\nsuch\x1b[31m.map", dir + "/no\\x0Asuch\\x1B[31m.map: cannot open: No such file or directory\n"},
   };
   for (const Case &c : cases) {
      ToolRun run = RunTool({"map2tmx", c.map, dir + "/out.tmx"});
      EXPECT_EQ(run.status, EXIT_FAULT) << c.fault;
      EXPECT_EQ(run.err, c.fault);
   }
   std::vector<std::string> files;
   for (const auto &entry : std::filesystem::directory_iterator(dir))
      files.push_back(entry.path().filename().string());
   EXPECT_EQ(files, std::vector<std::string>{"large.map"});
}

// ---------------------------------------------------------------------------
// A piece of input of any size that a fault quotes (a tileset's source, a
// layer's name, a section's needs, a template's path) is cut to its first
// bytes and marked as cut, so every line stays short.
// ---------------------------------------------------------------------------
TEST(TmxImport, AQuotedPieceOfInputIsCutShort)
{
   StartHeadless();
   const std::string huge(1 << 20, 'n');
   const std::string layers = CsvLayer("back", 2, 2, {0, 0, 0, 0}) + CsvLayer("collision", 2, 2, {0, 0, 0, 0}) +
                              CsvLayer("front", 2, 2, {0, 0, 0, 0});
   const std::string tilesets = Tileset(1, 256, "tiles") + CollisionTileset(257);
   const std::string objects = " <objectgroup name=\"objects\">\n  <object id=\"1\" name=\"s\" type=\"section\" x=\"0\" "
                               "y=\"0\" width=\"16\" height=\"16\">\n   <properties><property name=\"needs\" value=\"" +
                               huge + "\"/></properties>\n  </object>\n </objectgroup>\n";
   const struct {
      const char *what;
      std::string text;
      std::vector<std::string> command;   // the tool's words after the map's path, or none for tmx2map
   } cases[] = {
      {"a tileset's source", TmxMap(2, 2, ExternalTileset(1, huge + ".tsx") + CollisionTileset(257) + layers), {}},
      {"a layer's name", TmxMap(2, 2, tilesets + CsvLayer(huge, 2, 2, {0, 0, 0, 0})), {}},
      {"a section's needs", TmxMap(2, 2, tilesets + layers + objects), {"--sections"}},
      {"a template's path", TmxMap(2, 2, tilesets + layers + " <objectgroup name=\"objects\">\n  <object id=\"1\" template=\"" +
                                                      huge + ".tx\" x=\"0\" y=\"0\"/>\n </objectgroup>\n"), {}},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.what);
      std::string map = WriteTmx(MakeDir("quoted"), c.text);
      std::vector<std::string> words = {"tmx2map", map, TempPath("quoted.map")};
      if (!c.command.empty() || std::string(c.what) == "a template's path") {
         words = {"reach", map};
         words.insert(words.end(), c.command.begin(), c.command.end());
      }
      ToolRun run = RunTool(words);
      EXPECT_NE(run.status, 0);
      EXPECT_NE(run.err.find("nnn...\""), std::string::npos) << run.err.substr(0, 300);
      std::istringstream lines(run.err);
      for (std::string line; std::getline(lines, line);)
         EXPECT_LT(line.size(), 400u) << line.substr(0, 300);
   }
}
