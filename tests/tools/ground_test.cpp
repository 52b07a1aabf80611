// The ground that the picture tiles mark with Tiled's property solid,
// against the collision layer: the built-in level agrees with its tiles
// everywhere; the property is read from TSX and JSON tilesets, external or
// embedded; and check, build, reach and the preview warn of each run of
// cells in a row where the collision does not follow the tiles.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "art/tile_ids.h"
#include "asset/build.h"
#include "asset/check.h"
#include "asset/ground.h"
#include "asset/tmx.h"
#include "asset_fixtures.h"
#include "sprites/animation.h"
#include "support/headless.h"

namespace {

// The cells of one layer of a TMX, read with the XML library alone.
std::vector<long> LayerGids(const pugi::xml_document &doc, const char *name)
{
   std::vector<long> gids;
   std::stringstream csv(doc.child("map").find_child_by_attribute("layer", "name", name).child("data").child_value());
   for (std::string cell; std::getline(csv, cell, ',');)
      gids.push_back(std::strtol(cell.c_str(), nullptr, 10));
   return gids;
}

// The lines of a tool's standard error.
std::vector<std::string> Lines(const std::string &text)
{
   std::vector<std::string> lines;
   for (size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
      lines.push_back(text.substr(from, end - from));
   return lines;
}

// ---------------------------------------------------------------------------
// The built-in level's collision layer is solid exactly under the tiles of
// back that tiles.tsx marks solid, read with the XML library rather than the
// converter; the marked tiles are the ground the art draws, and the
// converter's own reading of the level finds nothing to warn of.
// ---------------------------------------------------------------------------
TEST(BuiltInContent, CollisionFollowsTheSolidTilesEverywhere)
{
   pugi::xml_document tsx, tmx;
   ASSERT_TRUE(tsx.load_file(SourcePath("assets/tiles.tsx").c_str()));
   ASSERT_TRUE(tmx.load_file(SourcePath("assets/level1.tmx").c_str()));
   std::set<int> solid;
   for (pugi::xml_node tile : tsx.child("tileset").children("tile"))
      for (pugi::xml_node property : tile.child("properties").children("property"))
         if (std::string(property.attribute("name").value()) == "solid") {
            EXPECT_STREQ(property.attribute("type").value(), "bool");
            EXPECT_STREQ(property.attribute("value").value(), "true");
            solid.insert(tile.attribute("id").as_int());
         }
   for (int tile = 0; tile < 256; tile++)
      EXPECT_EQ(solid.count(tile) == 1, IsGroundTile(tile)) << "tile " << tile;

   long picture = 0, collision = 0;
   for (pugi::xml_node set : tmx.child("map").children("tileset"))
      (std::string(set.attribute("source").value()) == "collision.tsx" ? collision : picture) =
         set.attribute("firstgid").as_int();
   ASSERT_GT(collision, 0);
   ASSERT_GT(picture, 0);
   std::vector<long> back = LayerGids(tmx, "back"), blocks = LayerGids(tmx, "collision");
   ASSERT_EQ(back.size(), blocks.size());
   int width = tmx.child("map").attribute("width").as_int(), ground = 0, wrong = 0;
   for (size_t i = 0; i < back.size(); i++) {
      bool marked = back[i] != 0 && solid.count(int(back[i] - picture));
      bool blocked = blocks[i] == collision + COLLISION_SOLID;
      ground += marked;
      if (marked != blocked && wrong++ == 0)
         ADD_FAILURE() << "cell (" << i % width << ", " << i / width << "): back GID " << back[i]
                       << ", collision GID " << blocks[i];
   }
   EXPECT_EQ(wrong, 0);
   EXPECT_GT(ground, 0);
   EXPECT_LT(ground, int(back.size()));
   EXPECT_TRUE(WarnMapGround(SourcePath("assets/level1.tmx")).empty());
}

// One tile's property, as a case writes it: the XML attribute type left out
// when empty, a JSON bool for a bool of true or false, else a string.
struct Property {
   std::string tile, name, type, value;
};

std::string XmlTiles(const std::vector<Property> &properties)
{
   std::string xml;
   for (const Property &p : properties)
      xml += " <tile id=\"" + p.tile + "\">\n  <properties>\n   <property name=\"" + p.name + "\"" +
             (p.type.empty() ? "" : " type=\"" + p.type + "\"") + " value=\"" + p.value +
             "\"/>\n  </properties>\n </tile>\n";
   return xml;
}

std::string JsonTiles(const std::vector<Property> &properties)
{
   std::string json;
   for (const Property &p : properties) {
      bool number = p.tile.find_first_not_of("0123456789") == std::string::npos;
      bool flag = p.type == "bool" && (p.value == "true" || p.value == "false");
      json += std::string(json.empty() ? "" : ",") + "{\"id\":" + (number ? p.tile : "\"" + p.tile + "\"") +
              ",\"properties\":[{\"name\":\"" + p.name + "\"" +
              (p.type.empty() ? "" : ",\"type\":\"" + p.type + "\"") +
              ",\"value\":" + (flag ? p.value : "\"" + p.value + "\"") + "}]}";
   }
   return "[" + json + "]";
}

// The picture tileset with properties, in one syntax; firstgid for an
// embedded one.
std::string PictureTileset(bool json, const std::vector<Property> &properties, const std::string &firstgid)
{
   if (json)
      return "{" + (firstgid.empty() ? "" : "\"firstgid\":" + firstgid + ",") +
             "\"type\":\"tileset\",\"name\":\"tiles\",\"tilewidth\":16,\"tileheight\":16,\"tilecount\":256,"
             "\"columns\":16,\"image\":\"tiles.png\",\"imagewidth\":256,\"imageheight\":256,\"tiles\":" +
             JsonTiles(properties) + "}";
   return (firstgid.empty() ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset" : " <tileset firstgid=\"1\"") +
          std::string(" name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"256\" columns=\"16\">\n"
                      " <image source=\"tiles.png\" width=\"256\" height=\"256\"/>\n") +
          XmlTiles(properties) + "</tileset>\n";
}

// ---------------------------------------------------------------------------
// WriteSmallMap
// A 3 x 1 map in dir, TMX or JSON, drawing tiles 2 and 5 and an empty cell,
// solid under the first; its picture tileset carries properties, in a file
// of its own beside it or embedded; its path.
// ---------------------------------------------------------------------------
std::string WriteSmallMap(const std::string &dir, bool json, bool embedded, const std::vector<Property> &properties)
{
   WriteText(dir + "/collision.tsx", TsxText("collision", 256));
   std::string picture = embedded ? PictureTileset(json, properties, "1") : "";
   if (!embedded) {
      std::string file = json ? "tiles.tsj" : "tiles.tsx";
      WriteText(dir + "/" + file, PictureTileset(json, properties, ""));
      picture = json ? "{\"firstgid\":1,\"source\":\"" + file + "\"}" : " <tileset firstgid=\"1\" source=\"" + file + "\"/>\n";
   }
   std::string path = dir + (json ? "/level.tmj" : "/level.tmx");
   if (json) {
      auto layer = [](const char *name, const char *cells) {
         return std::string("{\"type\":\"tilelayer\",\"name\":\"") + name +
                "\",\"width\":3,\"height\":1,\"data\":[" + cells + "]}";
      };
      WriteText(path, "{\"type\":\"map\",\"orientation\":\"orthogonal\",\"width\":3,\"height\":1,\"tilewidth\":16,"
                      "\"tileheight\":16,\"infinite\":false,\"tilesets\":[" + picture +
                      ",{\"firstgid\":257,\"source\":\"collision.tsx\"}],\"layers\":[" + layer("back", "3,6,0") + "," +
                      layer("collision", "258,0,0") + "," + layer("front", "0,0,0") + "]}");
      return path;
   }
   auto layer = [](int id, const char *name, const char *cells) {
      return " <layer id=\"" + std::to_string(id) + "\" name=\"" + name +
             "\" width=\"3\" height=\"1\"><data encoding=\"csv\">" + cells + "</data></layer>\n";
   };
   WriteText(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
                   "renderorder=\"right-down\" width=\"3\" height=\"1\" tilewidth=\"16\" tileheight=\"16\" "
                   "infinite=\"0\">\n" + picture + " <tileset firstgid=\"257\" source=\"collision.tsx\"/>\n" +
                   layer(1, "back", "3,6,0") + layer(2, "collision", "258,0,0") + layer(3, "front", "0,0,0") +
                   "</map>\n");
   return path;
}

// ---------------------------------------------------------------------------
// Each case's properties, in each syntax, external and embedded: which
// tiles count as solid, whether the tileset marks any, and the faults of
// values that are not bools, each naming its tile as Tiled's Properties
// panel does. The small map's cells agree with every case but the last
// two of "bad values" (tile 2 of type string): the warnings say so.
// ---------------------------------------------------------------------------
TEST(SolidTiles, AreReadFromEitherSyntaxExternalOrEmbedded)
{
   const std::string notbool = ", not a bool (true or false); the tile counts as not solid";
   struct {
      const char *name;
      std::vector<Property> properties;
      bool marked;
      std::set<int> solid;
      std::vector<std::string> faults;
   } cases[] = {
      {"none", {}, false, {}, {}},
      {"other names only", {{"2", "Solid", "bool", "true"}, {"2", "colour", "string", "red"}}, false, {}, {}},
      {"true and false", {{"2", "solid", "bool", "true"}, {"5", "solid", "bool", "false"}}, true, {2}, {}},
      {"past the map file's tiles", {{"2", "solid", "bool", "true"}, {"300", "solid", "bool", "true"}}, true, {2}, {}},
      {"bad values",
       {{"2", "solid", "", "true"}, {"5", "solid", "bool", "yes"}, {"x", "solid", "bool", "true"}},
       true,
       {},
       {"tile 2 of tileset \"tiles\": its property solid is \"true\" of type string" + notbool,
        "tile 5 of tileset \"tiles\": its property solid is \"yes\" of type bool" + notbool,
        "a tile of id \"x\" in tileset \"tiles\" has the property solid: the id is no tile number"}},
   };
   for (const auto &c : cases)
      for (bool json : {false, true})
         for (bool embedded : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (json ? ", JSON" : ", XML") + (embedded ? ", embedded" : ", external"));
            std::string dir = MakeDir(std::string("solid-") + (json ? "json-" : "xml-") + (embedded ? "in" : "out"));
            std::string path = WriteSmallMap(dir, json, embedded, c.properties);
            MapFile map;
            SolidTiles solid;
            ASSERT_EQ(ReadTmxMap(path.c_str(), TmxLayerNames(), map, nullptr, &solid), "");
            EXPECT_EQ(solid.marked, c.marked);
            std::set<int> found;
            for (int tile = 0; tile < int(solid.solid.size()); tile++)
               if (solid.solid[size_t(tile)])
                  found.insert(tile);
            EXPECT_EQ(found, c.solid);
            EXPECT_EQ(solid.faults, c.faults);
            std::vector<std::string> warnings = WarnMapGround(path);
            ASSERT_EQ(warnings.size(), c.faults.size() + (c.marked && !c.solid.count(2)));
            for (size_t i = 0; i < c.faults.size(); i++)
               EXPECT_EQ(warnings[i], "warning: " + path + ": " + c.faults[i]);
         }
}

// A map of rows drawn in letters, back and collision side by side:
// back '.' empty, 'g' tile 1 and 's' tile 2 (marked solid), 'd' tile 3 (not
// marked); collision '.' passable, '#' solid (1), '2' value 2 (passable).
MapFile DrawnMap(const std::vector<std::string> &back, const std::vector<std::string> &collision)
{
   MapFile map = {int(back[0].size()), int(back.size()), {}, {}, {}};
   for (size_t row = 0; row < back.size(); row++)
      for (size_t col = 0; col < back[row].size(); col++) {
         map.entity.push_back((unsigned char)std::string(".gsd").find(back[row][col]));
         map.slope.push_back(collision[row][col] == '#' ? 1 : collision[row][col] == '2' ? 2 : 0);
         map.foreground.push_back(0);
      }
   return map;
}

// ---------------------------------------------------------------------------
// One warning for each run of cells side by side in a row that leave the
// same thing unmatched, in reading order; a run ends where the kind
// changes. Each line is matched as a whole; the first case's text in full.
// ---------------------------------------------------------------------------
TEST(SolidTiles, EachRunOfCellsNotFollowingThemIsOneWarning)
{
   SolidTiles solid;
   solid.marked = true;
   solid.solid.assign(256, false);
   solid.solid[1] = solid.solid[2] = true;
   const std::string walk = "ground the player walks through at ", wall = "an invisible wall at ";
   const std::string walked = ": tiles of \"back\" with the property solid over passable cells of \"collision\" "
                              "(Tiled's Map > AutoMap sets the collision from \"back\")";
   const std::string invisible = ": solid cells of \"collision\" under no tile of \"back\" with the property solid "
                                 "(Tiled's Map > AutoMap sets the collision from \"back\")";
   struct {
      const char *name;
      std::vector<std::string> back, collision;
      std::vector<std::string> lines;   // after "warning: level.tmx: "
   } cases[] = {
      {"matched", {"gs.d", "gggg"}, {"##..", "####"}, {}},
      {"a run walked through", {"dgsgd", "....."}, {".....", "....."},
       {walk + "Tiled (16, 0, 48 x 16), cells (1, 0) to (3, 0); world (32, 0, 96 x 32)" + walked}},
      {"value 2 is passable", {"ss"}, {"#2"}, {walk + "Tiled (16, 0, 16 x 16), cells (1, 0) to (1, 0); world (32, 0, 32 x 32)" + walked}},
      {"walls under nothing and under decoration, a row apart", {"....", "dd.g"}, {"##..", "##.#"},
       {wall + "Tiled (0, 0, 32 x 16), cells (0, 0) to (1, 0); world (0, 0, 64 x 32)" + invisible,
        wall + "Tiled (0, 16, 32 x 16), cells (0, 1) to (1, 1); world (0, 32, 64 x 32)" + invisible}},
      {"a kind that changes ends the run", {"gg..g"}, {"..##."},
       {walk + "Tiled (0, 0, 32 x 16), cells (0, 0) to (1, 0); world (0, 0, 64 x 32)" + walked,
        wall + "Tiled (32, 0, 32 x 16), cells (2, 0) to (3, 0); world (64, 0, 64 x 32)" + invisible,
        walk + "Tiled (64, 0, 16 x 16), cells (4, 0) to (4, 0); world (128, 0, 32 x 32)" + walked}},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.name);
      std::vector<std::string> lines = WarnGround("level.tmx", DrawnMap(c.back, c.collision), solid);
      ASSERT_EQ(lines.size(), c.lines.size());
      for (size_t i = 0; i < lines.size(); i++)
         EXPECT_EQ(lines[i], "warning: level.tmx: " + c.lines[i]);
   }
   // The first line reads in full as the level maker sees it.
   std::vector<std::string> one = WarnGround("level.tmx", DrawnMap({"dgsgd"}, {"....."}), solid);
   ASSERT_EQ(one.size(), 1u);
   EXPECT_EQ(one[0], "warning: level.tmx: ground the player walks through at Tiled (16, 0, 48 x 16), cells (1, 0) to "
                     "(3, 0); world (32, 0, 96 x 32): tiles of \"back\" with the property solid over passable cells of "
                     "\"collision\" (Tiled's Map > AutoMap sets the collision from \"back\")");

   // Twenty-five runs: twenty lines, then the count of the other five.
   std::string row, clear;
   for (int i = 0; i < 25; i++) {
      row += "g.";
      clear += "..";
   }
   std::vector<std::string> many = WarnGround("level.tmx", DrawnMap({row}, {clear}), solid);
   ASSERT_EQ(many.size(), 21u);
   EXPECT_NE(many[19].find("cells (38, 0) to (38, 0)"), std::string::npos) << many[19];
   EXPECT_EQ(many[20], "warning: level.tmx: and 5 more runs of cells where \"collision\" does not follow the solid "
                       "tiles of \"back\"");

   // A tileset that marks nothing asks nothing of the collision; tile 0 is
   // the empty cell to the map file, ground whatever its tileset says.
   SolidTiles unmarked;
   unmarked.solid.assign(256, false);
   EXPECT_TRUE(WarnGround("level.tmx", DrawnMap({"gs.."}, {"..##"}), unmarked).empty());
   solid.solid[0] = true;
   EXPECT_EQ(WarnGround("level.tmx", DrawnMap({".g"}, {"##"}), solid).size(), 1u);
}

// ---------------------------------------------------------------------------
// Every command that reads the Tiled map says the same lines: build and the
// check of what it built with --map, reach (a search and --sections), and
// the preview's load. The same level with a tileset that marks nothing, and
// the data directory checked alone, give none of them.
// ---------------------------------------------------------------------------
TEST(SolidTiles, CheckBuildReachAndThePreviewWarnAlike)
{
   StartHeadless();
   std::string sources = MakeDir("ground-sources");
   std::filesystem::copy(SourcePath("assets"), sources, std::filesystem::copy_options::recursive);
   MapFile level = {20, 15, std::vector<unsigned char>(300, 0), std::vector<unsigned char>(300, 0),
                    std::vector<unsigned char>(300, 0)};
   for (int col = 0; col < 20; col++) {
      level.entity[14 * 20 + col] = STONE_BASE + MASK_LEFT + MASK_RIGHT;   // a floor, solid as drawn
      level.slope[14 * 20 + col] = COLLISION_SOLID;
   }
   for (int col = 3; col < 6; col++)
      level.entity[11 * 20 + col] = WOOD_BASE + MASK_LEFT + MASK_RIGHT;    // a ledge with no collision
   level.slope[12 * 20 + 9] = COLLISION_SOLID;                             // a block with no picture
   std::string map = sources + "/" + LevelSource;
   WriteText(map, EncodeTmxMap(level, "tiles.tsx", "collision.tsx"));
   const std::vector<std::string> expected = {
      "warning: " + map + ": ground the player walks through at Tiled (48, 176, 48 x 16), cells (3, 11) to (5, 11)",
      "warning: " + map + ": an invisible wall at Tiled (144, 192, 16 x 16), cells (9, 12) to (9, 12)"};
   auto expect = [&](const std::vector<std::string> &lines, const char *who) {
      SCOPED_TRACE(who);
      ASSERT_EQ(lines.size(), expected.size());
      for (size_t i = 0; i < lines.size(); i++)
         EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
   };

   std::string data = TempPath("ground-data");
   std::filesystem::remove_all(data);
   ToolRun built = RunTool({"build", sources, data});
   ASSERT_EQ(built.status, 0) << built.err;
   expect(Lines(built.err), "build");
   ToolRun checked = RunTool({"check", data, "--map", map});
   EXPECT_EQ(checked.status, 0);
   EXPECT_EQ(checked.err, built.err);
   ToolRun alone = RunTool({"check", data});
   EXPECT_EQ(alone.err, "");
   ToolRun sections = RunTool({"reach", map, "--sections"});
   EXPECT_EQ(sections.status, 0) << sections.err;
   expect(Lines(sections.err), "reach --sections");
   ToolRun search = RunTool({"reach", map, "--max-states", "1000", "--jobs", "1"});
   std::vector<std::string> said = Lines(search.err);
   ASSERT_GE(said.size(), 2u) << search.err;
   expect({said[0], said[1]}, "reach");
   BuiltData memory;
   ASSERT_TRUE(ConvertSources(map, sources, memory).empty());
   expect(WarnBuiltData(memory), "preview");

   WriteText(sources + "/tiles.tsx", TsxText("tiles", 256));
   ToolRun old = RunTool({"build", sources, data});
   EXPECT_EQ(old.status, 0);
   EXPECT_EQ(old.err, "");
}

}   // namespace
