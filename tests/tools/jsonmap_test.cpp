// Tiled's JSON maps and tilesets: read into the same model as their TMX and
// TSX forms, judged by the same checks, with the same faults.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "asset/tmx.h"
#include "asset_fixtures.h"
#include "support/headless.h"

// The folder of Tiled's own maps, or "" when this checkout has none beside it.
static std::string PeerMaps(void)
{
   std::string dir = SourcePath("../shared/peers/tiled/");
   // An empty result tells the caller to go without these maps, so a checkout that lacks the
   // folder still runs the rest of the test rather than failing it.
   return std::filesystem::is_directory(dir) ? dir : "";
}

// Compares presence as well as text, so a value that one form gives and the other leaves out is a
// difference even where both texts are empty. The text itself must agree, so a JSON number 16 has
// to be held as the same characters as the TMX attribute "16". The checks are EXPECT, so one
// mismatch does not hide those after it.
static void ExpectSameValue(const TiledValue &json, const TiledValue &xml, const std::string &what)
{
   EXPECT_EQ(json.given, xml.given) << what;
   EXPECT_EQ(json.text, xml.text) << what;
}

// ---------------------------------------------------------------------------
// ExpectSameModel
// What the JSON reader made of Tiled's JSON export against what the TMX
// reader made of the map it came from. Tiled works out a tileset's columns
// and tile count from its image when it finds the image, and an infinite
// map's layer size from its chunks: those are compared only where Tiled had
// the images (images) and the TMX gives them.
// ---------------------------------------------------------------------------
static void ExpectSameModel(const TiledMap &json, const TiledMap &xml, const std::string &name, bool images)
{
   EXPECT_EQ(json.orientation, xml.orientation) << name;
   EXPECT_EQ(json.infinite, xml.infinite) << name;
   ExpectSameValue(json.width, xml.width, name + " width");
   ExpectSameValue(json.height, xml.height, name + " height");
   ExpectSameValue(json.tilewidth, xml.tilewidth, name + " tilewidth");
   ExpectSameValue(json.tileheight, xml.tileheight, name + " tileheight");
   // The loop below indexes both lists by the TMX count, so unequal sizes must stop here. A failed
   // ASSERT returns from this helper only; the calling test goes on to its next map.
   ASSERT_EQ(json.tilesets.size(), xml.tilesets.size()) << name;
   for (size_t i = 0; i < xml.tilesets.size(); i++) {
      const TiledTileset &j = json.tilesets[i], &x = xml.tilesets[i];
      std::string what = name + " tileset " + std::to_string(i);
      ExpectSameValue(j.firstgid, x.firstgid, what + " firstgid");
      EXPECT_EQ(j.source, x.source) << what;
      EXPECT_EQ(j.fault, x.fault) << what;
      EXPECT_EQ(j.name, x.name) << what;
      EXPECT_EQ(j.image, x.image) << what;
      ExpectSameValue(j.tilewidth, x.tilewidth, what + " tilewidth");
      ExpectSameValue(j.tileheight, x.tileheight, what + " tileheight");
      // Pointers to members let one check serve five fields. A field the TMX leaves out is
      // skipped, so a value that only the JSON carries is not counted as a difference.
      for (auto field : {&TiledTileset::tilecount, &TiledTileset::columns, &TiledTileset::imagewidth,
                         &TiledTileset::margin, &TiledTileset::spacing}) {
         if (images && (x.*field).given)
            ExpectSameValue(j.*field, x.*field, what);
      }
   }
   ASSERT_EQ(json.layers.size(), xml.layers.size()) << name;
   for (size_t i = 0; i < xml.layers.size(); i++) {
      const TiledLayer &j = json.layers[i], &x = xml.layers[i];
      EXPECT_EQ(j.name, x.name) << name;
      // The sizes of an infinite map's layers are left out of the comparison, but their cells and
      // faults are still compared below.
      if (!xml.infinite) {
         ExpectSameValue(j.width, x.width, name + " " + x.name);
         ExpectSameValue(j.height, x.height, name + " " + x.name);
      }
      EXPECT_EQ(j.gids, x.gids) << name << " " << x.name;
      // A layer that neither reader can take still passes, provided both give the same fault in
      // the same words.
      EXPECT_EQ(j.fault, x.fault) << name << " " << x.name;
   }
}

// Copies the files into a fresh directory; its path.
static std::string CopyInto(const std::string &name, const std::vector<std::string> &files)
{
   std::string dir = MakeDir(name);
   // Each file keeps its own name but loses its folder, so files that name one another as
   // neighbours still find each other in the copy. copy_file throws when the target exists or the
   // source is a folder, so the list must hold plain files with distinct names.
   for (const std::string &file : files)
      std::filesystem::copy_file(file, dir + "/" + std::filesystem::path(file).filename().string());
   return dir;
}

// ---------------------------------------------------------------------------
// Tiled's own JSON export of the built-in level and of Tiled's example maps
// reads as the TMX it came from; the level converts to the same bytes,
// with its tilesets as TSX or as Tiled's JSON tilesets.
// ---------------------------------------------------------------------------
TEST(JsonImport, TiledsOwnExportReadsAsItsTmx)
{
   if (!HasTiled())
      GTEST_SKIP() << "Tiled is not installed";
   std::string assets = SourcePath("assets/");
   // The images come along because Tiled works out columns and tile counts from them while
   // exporting, and this map's tileset fields are compared in full later.
   std::string dir = CopyInto("export", {assets + "level1.tmx", assets + "tiles.tsx", assets + "collision.tsx",
                                         assets + "tiles.png", assets + "collision.png"});
   // The three exports must succeed before anything below, since the rewritten map names the .tsj
   // files that the next two lines make.
   ASSERT_EQ(RunTiled("--export-map json " + dir + "/level1.tmx " + dir + "/level1.tmj"), 0);
   ASSERT_EQ(RunTiled("--export-tileset json " + dir + "/tiles.tsx " + dir + "/tiles.tsj"), 0);
   ASSERT_EQ(RunTiled("--export-tileset json " + dir + "/collision.tsx " + dir + "/collision.tsj"), 0);
   std::vector<unsigned char> bytes = ReadBytes(dir + "/level1.tmj");
   std::string text(bytes.begin(), bytes.end());
   // The search takes in the closing quote, so only names that end in .tsx match, but just four
   // characters are replaced and the quote stays: tiles.tsx" becomes tiles.tsj". Each pass removes
   // one match, which is what ends the loop.
   for (size_t at; (at = text.find(".tsx\"")) != std::string::npos;)
      text.replace(at, 4, ".tsj");
   WriteText(dir + "/level1-tsj.json", text);
   for (const char *name : {"/level1.tmx", "/level1.tmj", "/level1-tsj.json"})
      ASSERT_EQ(ConvertTmxToMap((dir + name).c_str(), (dir + name + ".map").c_str(), TmxLayerNames()), "") << name;
   std::vector<unsigned char> expected = ReadBytes(dir + "/level1.tmx.map");
   // Without this, outputs that were all empty would compare equal and the two checks below would
   // pass on nothing.
   ASSERT_FALSE(expected.empty());
   EXPECT_EQ(ReadBytes(dir + "/level1.tmj.map"), expected);
   EXPECT_EQ(ReadBytes(dir + "/level1-tsj.json.map"), expected);

   // The built-in level must stay first: the last loop recognises it as maps[0] and only then asks
   // for the image-derived fields to be compared.
   std::vector<std::string> maps = {dir + "/level1.tmx"};
   std::string peers = PeerMaps();
   if (!peers.empty()) {
      std::vector<std::string> files;
      // Every entry is copied, not just the maps, so that tilesets lying beside them can be found.
      // The listing does not descend into subfolders.
      for (const auto &entry : std::filesystem::directory_iterator(peers))
         files.push_back(entry.path().string());
      std::string copy = CopyInto("peers", files);
      for (const std::string &file : files) {
         // The path kept is the copy's, so the exports written below land in the test's directory
         // and not among the peer maps.
         if (std::filesystem::path(file).extension() == ".tmx")
            maps.push_back(copy + "/" + std::filesystem::path(file).filename().string());
      }
   }
   for (const std::string &tmx : maps) {
      // Four characters are the length of ".tmx", which each path in the list ends in: level1.tmx
      // gives level1.export.json, clear of the level1.tmj exported above.
      std::string json = tmx.substr(0, tmx.size() - 4) + ".export.json";
      ASSERT_EQ(RunTiled("--export-map json " + tmx + " " + json), 0) << tmx;
      TiledMap fromxml, fromjson;
      ASSERT_EQ(ReadTiledMap(tmx.c_str(), fromxml), "") << tmx;
      ASSERT_EQ(ReadTiledMap(json.c_str(), fromjson), "") << json;
      ExpectSameModel(fromjson, fromxml, tmx, tmx == maps[0]);
   }
}

// A JSON map of 2x1 cells: the head's properties, the tilesets and layers.
static std::string JsonMap(const std::string &tilesets, const std::string &layers,
                           const std::string &head = "\"orientation\":\"orthogonal\",\"infinite\":false,"
                                                     "\"width\":2,\"height\":1")
{
   // The tile size stands outside head, so a case that replaces head must still give the
   // orientation, width and height itself.
   return "{\"type\":\"map\"," + head + ",\"tilewidth\":16,\"tileheight\":16,\"tilesets\":[" + tilesets +
          "],\"layers\":[" + layers + "]}";
}

static std::string JsonLayer(const std::string &name, const std::string &data, const std::string &more = "")
{
   // data is pasted in as raw JSON, so a caller can pass an array, a bare number or a string with
   // its own quotes. more follows it directly and must begin with a comma when not empty.
   return "{\"type\":\"tilelayer\",\"name\":\"" + name + "\",\"width\":2,\"height\":1,\"data\":" + data + more + "}";
}

static std::string JsonTileset(int firstgid, const std::string &name, int side = 16)
{
   std::string pixels = std::to_string(side);
   // Only the tile's sides follow the side argument. The count, columns and image width stay those
   // of 16 pixel tiles, 16 columns of 16 making 256.
   return "{\"firstgid\":" + std::to_string(firstgid) + ",\"name\":\"" + name + "\",\"tilewidth\":" + pixels +
          ",\"tileheight\":" + pixels + ",\"tilecount\":256,\"columns\":16,\"image\":\"t.png\",\"imagewidth\":256}";
}

// The first set has 256 tiles from GID 1, so it ends at GID 256 and the second must start at 257
// to leave neither gap nor overlap.
static const std::string Sets = JsonTileset(1, "tiles") + "," + JsonTileset(257, "collision");
// Both cells are 0, meaning no tile, so this layer meets the need for a collision layer without
// using any tileset.
static const std::string Clear = JsonLayer("C", "[0,0]");

static TmxLayerNames PicturesFrom(const std::string &layer)
{
   TmxLayerNames names;
   // One layer serves as both back and front, so a test map needs just that layer and "C".
   names.back = names.front = layer;
   names.collision = "C";
   return names;
}

// Every encoding Tiled writes in JSON, a JSON tileset file, and groups
// nested past any depth a recursive reader could take.
TEST(JsonImport, EveryFormOfCellsConverts)
{
   std::string packed = Base64(Pack("zlib", GidBytes({3, 256})));
   // The collision layer comes first, outside the groups, so the only thing to be found at the
   // bottom of the nesting is the layer "L".
   std::string deep = Clear + ",";
   for (int i = 0; i < 60000; i++)
      deep += "{\"type\":\"group\",\"layers\":[";
   // The layer sits in the innermost group, so it is found only by a reader that goes down through
   // all 60000. The closing loop must run as often as the opening one or the text is not JSON.
   deep += JsonLayer("L", "[3,256]");
   for (int i = 0; i < 60000; i++)
      deep += "]}";
   struct { const char *name; std::string json; } cases[] = {
      {"array of GIDs", JsonMap(Sets, JsonLayer("L", "[3,256]") + "," + Clear)},
      {"base64", JsonMap(Sets, JsonLayer("L", "\"" + Base64(GidBytes({3, 256})) + "\"", ",\"encoding\":\"base64\"") + "," + Clear)},
      {"base64 of zlib", JsonMap(Sets, JsonLayer("L", "\"" + packed + "\"", ",\"encoding\":\"base64\",\"compression\":\"zlib\"") + "," + Clear)},
      {"tileset file", JsonMap("{\"firstgid\":1,\"source\":\"sets/t.tsj\"}", JsonLayer("L", "[3,256]") + "," + Clear)},
      {"60000 nested groups", JsonMap(Sets, deep)},
   };
   for (const auto &c : cases) {
      std::string dir = MakeDir("json");
      std::filesystem::create_directories(dir + "/sets");
      // Written for each case, though only "tileset file" names it. It has no firstgid, which
      // belongs to the map's reference, and that reference is relative to the map's own folder.
      WriteText(dir + "/sets/t.tsj", "{\"type\":\"tileset\",\"name\":\"t\",\"tilewidth\":16,\"tileheight\":16,"
                                     "\"tilecount\":256,\"columns\":16,\"image\":\"t.png\",\"imagewidth\":256}");
      WriteText(dir + "/level.tmj", c.json);
      MapFile map;
      ASSERT_EQ(ReadTmxMap((dir + "/level.tmj").c_str(), PicturesFrom("L"), map), "") << c.name;
      // An entity is the GID less the tileset's firstgid of 1, so 3 gives 2 and 256 gives 255, the
      // largest value an unsigned char holds.
      EXPECT_EQ(map.entity, (std::vector<unsigned char>{2, 255})) << c.name;
      EXPECT_EQ(map.slope, (std::vector<unsigned char>{0, 0})) << c.name;
   }
}

// Faults of JSON's own form, and the checks of every map in JSON words.
TEST(JsonImport, EachFaultNamesTheFileAndWhere)
{
   // The patterns are regular expressions, hence the escaped brackets. Bytes count from 1: in
   // {"width": } the stray brace is the eleventh. The layer has 2 cells, so [1,1,1,"x"] is faulted
   // for its length and not for the text in it. 4294967296 is 2 to the 32nd, one past the largest
   // 32-bit GID, and as both sides of a map its product is 2 to the 64th, which wraps to 0 in 64
   // bits. GID 9 less firstgid 1 is tile 8.
   struct { const char *name; std::string json, pattern; } cases[] = {
      {"not JSON", "{\"width\": }", "malformed JSON at byte 11: syntax error"},
      {"a number past a double", "{\"width\": 1e999}", "malformed JSON: number overflow parsing '1e999'"},
      {"a tileset, not a map", "{\"type\":\"tileset\"}", "not a Tiled JSON map"},
      {"data not an array", JsonMap(Sets, JsonLayer("L", "5") + "," + Clear), "layer \"L\": \"data\" is 5, not an array of GIDs"},
      {"text in the cells", JsonMap(Sets, JsonLayer("L", "[1,\"x\"]") + "," + Clear), "layer \"L\" cell \\(1, 0\\): \"x\" is not a GID"},
      {"fraction in the cells", JsonMap(Sets, JsonLayer("L", "[1.5,1]") + "," + Clear), "cell \\(0, 0\\): \"1.5\" is not a GID"},
      {"negative cell", JsonMap(Sets, JsonLayer("L", "[1,-1]") + "," + Clear), "cell \\(1, 0\\): \"-1\" is not a GID"},
      {"cells past the layer's", JsonMap(Sets, JsonLayer("L", "[1,1,1,\"x\"]") + "," + Clear), "layer \"L\": data holds more than 2 cells"},
      {"cell past 32 bits", JsonMap(Sets, JsonLayer("L", "[1,4294967296]") + "," + Clear), "\"4294967296\" is not a GID"},
      {"escape in a cell", JsonMap(Sets, JsonLayer("L", "[1,\"\\u001b[2J\\n\"]") + "," + Clear), "\"\\\\x1B\\[2J\\\\x0A\" is not a GID"},
      {"infinite", JsonMap(Sets, JsonLayer("L", "[1,1]") + "," + Clear, "\"orientation\":\"orthogonal\",\"infinite\":true,\"width\":2,\"height\":1"),
       "the map is infinite"},
      {"width as text", JsonMap(Sets, JsonLayer("L", "[1,1]") + "," + Clear, "\"orientation\":\"orthogonal\",\"width\":\"abc\",\"height\":1"),
       "map width=\"abc\" is not a positive number"},
      {"ten-digit sides", JsonMap(Sets, JsonLayer("L", "[1,1]") + "," + Clear, "\"orientation\":\"orthogonal\",\"width\":4294967296,\"height\":4294967296"),
       "the map of 4294967296x4294967296 cells is too large"},
      {"chunks", JsonMap(Sets, "{\"type\":\"tilelayer\",\"name\":\"L\",\"width\":2,\"height\":1,\"chunks\":[]}," + Clear),
       "layer \"L\": data in chunks"},
      {"tileset of 32x32 tiles", JsonMap(JsonTileset(1, "big", 32) + "," + JsonTileset(257, "collision"), JsonLayer("L", "[1,1]") + "," + Clear),
       "tileset \"big\": tilewidth=\"32\" tileheight=\"32\": the game's tiles are 16x16"},
      {"picture tile in the collision layer", JsonMap(Sets, JsonLayer("L", "[1,1]") + "," + JsonLayer("C", "[0,9]")),
       "layer \"C\" cell \\(1, 0\\): tile 8 of tileset \"tiles\" \\(GID 9\\) is a picture tile"},
      {"missing tileset file", JsonMap("{\"firstgid\":1,\"source\":\"no.tsj\"}", JsonLayer("L", "[1,1]") + "," + Clear),
       "tileset \"no.tsj\": .*no.tsj: cannot open"},
      {"missing layer", JsonMap(Sets, Clear), "no tile layer named \"L\"; the map's tile layers are \"C\"$"},
   };
   for (const auto &c : cases) {
      std::string path = MakeDir("jsonfault") + "/level.json";
      WriteText(path, c.json);
      MapFile map;
      std::string error = ReadTmxMap(path.c_str(), PicturesFrom("L"), map);
      // Searching backwards from position 0 can match only at the very start, so this checks that
      // the message opens with the path of the map, even when the fault lies in a tileset file.
      EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << c.name << ": " << error;
      EXPECT_TRUE(HasMatch(error, c.pattern)) << c.name << ": " << error;
      // The message stays on one line even for the escape case, whose cell text holds a real
      // newline once the JSON is decoded; it must appear as \x0A.
      EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": " << error;
   }
}

// The file's name tells its syntax, as Tiled tells it, for maps and for the
// tileset files they name; the files read are listed for those who watch them.
TEST(JsonImport, TheFileNameTellsTheSyntax)
{
   std::string json = JsonMap("{\"firstgid\":1,\"source\":\"t.tsj\"}", JsonLayer("L", "[3,256]") + "," + Clear);
   std::string tsj = "{\"type\":\"tileset\",\"name\":\"t\",\"tilewidth\":16,\"tileheight\":16,"
                     "\"tilecount\":256,\"columns\":16,\"image\":\"t.png\",\"imagewidth\":256}";
   // The contents are JSON in every case and only the names change, so a name ending in .tmx or
   // .tsx sends JSON text to the XML reader, which finds no document element. An empty pattern
   // means the map must read without fault, and level.JSON shows that the extension's case does
   // not matter.
   struct { const char *map, *tileset; std::string pattern; } cases[] = {
      {"level.tmj", "t.tsj", ""},
      {"level.JSON", "t.tsj", ""},
      {"level.tmx", "t.tsj", "level.tmx: malformed XML at line [0-9]+, column [0-9]+: No document element"},
      {"level.tmj", "t.tsx", "level.tmj: tileset \"t.tsx\" \\(.*t.tsx\\): malformed XML at line [0-9]+, column [0-9]+: No document element"},
   };
   for (const auto &c : cases) {
      std::string dir = MakeDir("names");
      std::string text = json;
      // The name inside the map has to follow the name the tileset is written under below, or the
      // case would end in a missing file instead of a syntax fault.
      if (std::string(c.tileset) != "t.tsj")
         text.replace(text.find("t.tsj"), 5, c.tileset);
      WriteText(dir + "/" + c.map, text);
      WriteText(dir + "/" + c.tileset, tsj);
      MapFile map;
      std::vector<std::string> read;
      std::string error = ReadTmxMap((dir + "/" + c.map).c_str(), PicturesFrom("L"), map, &read);
      if (c.pattern.empty()) {
         EXPECT_EQ(error, "") << c.map;
         // The list holds the tileset file alone, with the map's folder in front of its name; the
         // map itself is not in it.
         EXPECT_EQ(read, std::vector<std::string>{dir + "/" + c.tileset}) << c.map;
      } else {
         EXPECT_TRUE(HasMatch(error, c.pattern)) << c.map << ": " << error;
      }
   }
}
