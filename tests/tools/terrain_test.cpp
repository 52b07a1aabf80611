// The terrain set of assets/tiles.tsx, with which Tiled's terrain brush
// paints the joining materials: a region painted by its rules gets the
// tiles the level generator lays out and the art draws for it, Tiled reads
// the set as it is written, and the converter takes the tileset and the maps
// that Tiled writes with it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "art/tile_ids.h"
#include "asset/jsonmap.h"
#include "asset/tmx.h"
#include "asset/xmlmap.h"
#include "asset_fixtures.h"
#include "support/headless.h"
#include "support/meaning.h"

namespace {

typedef std::array<int, 8> WangId;   // top, top right, right, bottom right, bottom, bottom left, left, top left

// One tile of the set, as Tiled reads it.
struct WangTile {
   int tile;
   WangId id;
   double probability;   // the tile's own; the brush never picks one of 0
};

// The one terrain set of a tileset.
struct TerrainSet {
   int sets = 0;                      // terrain sets in the file
   std::string type;                  // "corner", "edge" or "mixed"
   std::vector<std::string> colours;  // colour n + 1 of the Wang IDs
   std::vector<WangTile> tiles;
};

bool operator==(const WangTile &a, const WangTile &b)
{
   return a.tile == b.tile && a.id == b.id && a.probability == b.probability;
}

// The terrain set of a TSX; a tile's probability is 1 unless its <tile> says.
TerrainSet ReadXmlTerrain(const std::string &path)
{
   std::vector<unsigned char> text = ReadBytes(path);
   pugi::xml_document doc;
   EXPECT_TRUE(doc.load_buffer(text.data(), text.size())) << path;
   pugi::xml_node tileset = doc.child("tileset");
   TerrainSet set;
   pugi::xml_node wangset = tileset.child("wangsets").child("wangset");
   for (pugi::xml_node each : tileset.child("wangsets").children("wangset"))
      set.sets += bool(each);
   set.type = wangset.attribute("type").value();
   for (pugi::xml_node colour : wangset.children("wangcolor"))
      set.colours.push_back(colour.attribute("name").value());
   for (pugi::xml_node tile : wangset.children("wangtile")) {
      WangTile w = {tile.attribute("tileid").as_int(), {}, 1.0};
      std::string list = tile.attribute("wangid").value();
      EXPECT_EQ(std::count(list.begin(), list.end(), ','), 7) << list;
      size_t at = 0;
      for (int &value : w.id) {
         value = std::atoi(list.c_str() + at);
         at = list.find(',', at) + 1;
      }
      pugi::xml_node own = tileset.find_child_by_attribute("tile", "id", tile.attribute("tileid").value());
      w.probability = own.attribute("probability").as_double(1.0);
      set.tiles.push_back(w);
   }
   return set;
}

// The terrain set of a JSON tileset as Tiled writes it.
TerrainSet ReadJsonTerrain(const std::string &path)
{
   std::vector<unsigned char> text = ReadBytes(path);
   nlohmann::json tileset = nlohmann::json::parse(text.begin(), text.end());
   TerrainSet set;
   const nlohmann::json &sets = tileset.at("wangsets");
   set.sets = int(sets.size());
   const nlohmann::json &wangset = sets.at(0);
   set.type = wangset.at("type").get<std::string>();
   for (const nlohmann::json &colour : wangset.at("colors"))
      set.colours.push_back(colour.at("name").get<std::string>());
   for (const nlohmann::json &tile : wangset.at("wangtiles")) {
      WangTile w = {tile.at("tileid").get<int>(), tile.at("wangid").get<WangId>(), 1.0};
      for (const nlohmann::json &own : tileset.value("tiles", nlohmann::json::array()))
         if (own.at("id").get<int>() == w.tile)
            w.probability = own.value("probability", 1.0);
      set.tiles.push_back(w);
   }
   return set;
}

// A painted region: a material a cell, "" for none, row by row.
struct Region {
   int width = 0, height = 0;
   std::vector<std::string> cells;

   const std::string &At(int col, int row) const
   {
      col = std::clamp(col, 0, width - 1);   // past the edge the material at the edge goes on,
      row = std::clamp(row, 0, height - 1);  // as the level generator lays masses out to it
      return cells[size_t(row) * width + col];
   }
};

// ---------------------------------------------------------------------------
// PaintCell
// in:  a terrain set and a painted cell
// out: the tiles of the set that fit it: each side of the cell the colour of
//      its material where the neighbour beyond is painted with the same, and
//      unset where not; corners unset. What the brush may pick is those of
//      them whose probability is above 0.
// ---------------------------------------------------------------------------
std::vector<WangTile> PaintCell(const TerrainSet &set, const Region &region, int col, int row)
{
   const std::string &material = region.At(col, row);
   auto found = std::find(set.colours.begin(), set.colours.end(), material);
   EXPECT_NE(found, set.colours.end()) << "no colour " << material;
   int colour = int(found - set.colours.begin()) + 1;
   static const int beyond[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};   // top, right, bottom, left
   WangId wanted = {};
   for (int side = 0; side < 4; side++)
      if (region.At(col + beyond[side][0], row + beyond[side][1]) == material)
         wanted[side * 2] = colour;
   std::vector<WangTile> fits;
   for (const WangTile &tile : set.tiles)
      if (tile.id == wanted)
         fits.push_back(tile);
   return fits;
}

std::vector<int> BrushTiles(const std::vector<WangTile> &fits)
{
   std::vector<int> tiles;
   for (const WangTile &tile : fits)
      if (tile.probability > 0)
         tiles.push_back(tile.tile);
   return tiles;
}

// The materials as the level generator names its tiles: each 16 tiles from
// its base, and the earth variants inner earth.
std::string MaterialOf(int tile)
{
   static const struct {
      const char *name;
      int base;
   } bases[] = {{"grass", GRASS_BASE}, {"stone", STONE_BASE}, {"wood", WOOD_BASE}, {"cave", CAVE_BASE}};
   for (const auto &b : bases)
      if (tile >= b.base && tile < b.base + 16)
         return b.name;
   return tile >= EARTH_VARIANTS && tile < EARTH_VARIANTS_END ? "grass" : "";
}

bool IsEarthVariant(int tile)
{
   return tile >= EARTH_VARIANTS && tile < EARTH_VARIANTS_END;
}

const int PlainEarth = GRASS_BASE + MASK_UP + MASK_RIGHT + MASK_DOWN + MASK_LEFT;

// Every cell of the built-in level's back layer that holds a material,
// painted by the set's rules from the materials alone, gets the tile the
// level generator chose: the only tile the brush picks, or for inner earth
// plain earth among the variants, the generator's own among them.
TEST(TerrainSet, PaintingTheLevelsMaterialsGivesTheGeneratorsTiles)
{
   TerrainSet set = ReadXmlTerrain(SourcePath("assets/tiles.tsx"));
   MapFile level;
   ASSERT_EQ(ReadTmxMap(SourcePath("assets/level1.tmx").c_str(), TmxLayerNames(), level), "");
   Region region = {level.width, level.height, {}};
   for (unsigned char tile : level.entity)
      region.cells.push_back(MaterialOf(tile));
   int painted = 0, variants = 0;
   for (int row = 0; row < level.height; row++)
      for (int col = 0; col < level.width; col++) {
         int tile = level.entity[size_t(row) * level.width + col];
         if (region.At(col, row).empty())
            continue;
         painted++;
         std::vector<WangTile> fits = PaintCell(set, region, col, row);
         std::vector<int> brush = BrushTiles(fits);
         std::string where = "cell (" + std::to_string(col) + ", " + std::to_string(row) + ")";
         EXPECT_TRUE(std::any_of(fits.begin(), fits.end(), [&](const WangTile &w) { return w.tile == tile; }))
            << where << ": the set does not fit the generator's tile " << tile;
         if (!IsEarthVariant(tile) && tile != PlainEarth) {
            EXPECT_EQ(brush, std::vector<int>{tile}) << where;
            continue;
         }
         variants += IsEarthVariant(tile);
         EXPECT_NE(std::find(brush.begin(), brush.end(), PlainEarth), brush.end()) << where;
      }
   EXPECT_GT(painted, 1000);
   EXPECT_GT(variants, 0);
}

// Small regions painted in the middle of nothing: each cell shows joined the
// sides where the same material goes on and exposed the others, as the art
// draws its tiles (base + 1 up, 2 right, 4 down, 8 left); inner earth is
// plain earth besides the variants strewn over it. Different materials side
// by side stay apart.
TEST(TerrainSet, PaintedBlocksJoinWhereTheSameMaterialGoesOn)
{
   const int U = MASK_UP, R = MASK_RIGHT, D = MASK_DOWN, L = MASK_LEFT;
   const int G = GRASS_BASE, S = STONE_BASE, W = WOOD_BASE, C = CAVE_BASE;
   struct Case {
      const char *name;
      std::vector<std::string> picture;   // G grass, S stone, W wood, C cave, . nothing
      std::vector<int> tiles;             // of the painted cells, row by row
   };
   const Case cases[] = {
      {"stone side by side is one block", {".....", ".SSS.", ".SSS.", "....."},
       {S + R + D, S + R + D + L, S + D + L, S + U + R, S + U + R + L, S + U + L}},
      {"a plank platform", {".....", ".WWW.", "....."}, {W + R, W + R + L, W + L}},
      {"a stone pillar", {"...", ".S.", ".S.", ".S.", "..."}, {S + D, S + U + D, S + U}},
      {"a grass hill with a step down", {"......", "...GG.", ".GGGG.", ".GGGG.", "......"},
       {G + R + D, G + D + L, G + R + D, G + R + D + L, G + U + R + D + L, G + U + D + L,
        G + U + R, G + U + R + L, G + U + R + L, G + U + L}},
      {"a cross", {".....", "..S..", ".SSS.", "..S..", "....."},
       {S + D, S + R, S + U + R + D + L, S + L, S + U}},
      {"stone over cave over wood stay apart", {"....", ".SS.", ".CC.", ".WW.", "...."},
       {S + R, S + L, C + R, C + L, W + R, W + L}},
   };
   TerrainSet set = ReadXmlTerrain(SourcePath("assets/tiles.tsx"));
   for (const Case &c : cases) {
      SCOPED_TRACE(c.name);
      Region region = {int(c.picture[0].size()), int(c.picture.size()), {}};
      for (const std::string &line : c.picture)
         for (char cell : line)
            region.cells.push_back(cell == 'G' ? "grass" : cell == 'S' ? "stone" : cell == 'W' ? "wood"
                                                         : cell == 'C' ? "cave" : "");
      std::vector<int> painted;
      for (int row = 0; row < region.height; row++)
         for (int col = 0; col < region.width; col++)
            if (!region.At(col, row).empty()) {
               std::vector<int> brush = BrushTiles(PaintCell(set, region, col, row));
               brush.erase(std::remove_if(brush.begin(), brush.end(), IsEarthVariant), brush.end());
               painted.push_back(brush.empty() ? -1 : brush[0]);
               EXPECT_LE(brush.size(), 1u) << "cell (" << col << ", " << row << ")";
            }
      EXPECT_EQ(painted, c.tiles);
   }
}

// One edge set, a colour a joining material; every pattern of joined sides
// the brush can ask for has its one tile (inner earth its variants beside
// it), and no tile marks a corner or mixes two colours.
TEST(TerrainSet, EveryPatternOfJoinedSidesHasItsTile)
{
   TerrainSet set = ReadXmlTerrain(SourcePath("assets/tiles.tsx"));
   EXPECT_EQ(set.sets, 1);
   EXPECT_EQ(set.type, "edge");
   EXPECT_EQ(set.colours, (std::vector<std::string>{"grass", "stone", "wood", "cave"}));
   for (int colour = 1; colour <= int(set.colours.size()); colour++)
      for (int pattern = 1; pattern < 16; pattern++) {
         WangId id = {};
         for (int side = 0; side < 4; side++)
            id[side * 2] = pattern >> side & 1 ? colour : 0;
         int count = 0;
         for (const WangTile &tile : set.tiles)
            count += tile.id == id && tile.probability > 0 && !IsEarthVariant(tile.tile);
         EXPECT_EQ(count, 1) << set.colours[colour - 1] << ", sides " << pattern;
      }
   for (const WangTile &tile : set.tiles) {
      int colour = 0;
      for (int i = 0; i < 8; i++) {
         EXPECT_TRUE(i % 2 == 0 || tile.id[i] == 0) << "tile " << tile.tile << " marks a corner";
         if (tile.id[i] != 0 && colour != 0) {
            EXPECT_EQ(tile.id[i], colour) << "tile " << tile.tile << " mixes colours";
         }
         colour = tile.id[i] != 0 ? tile.id[i] : colour;
      }
   }
}

// Tiled reads the set as it is written: saved again as TSX it is the same
// tileset, element for element, and as JSON the same set. The converter takes
// both files, and map2tmx's export beside the tileset, saved by Tiled with
// the tileset (and its terrain set) embedded, converts back to the same map.
TEST(TerrainSet, TiledReadsItAsWrittenAndTheConverterTakesWhatTiledWrites)
{
   if (!HasTiled())
      GTEST_SKIP() << "Tiled is not installed";
   std::string dir = MakeDir("terrain-trip");
   for (const char *file : {"tiles.tsx", "tiles.png", "collision.tsx", "collision.png"})
      std::filesystem::copy_file(SourcePath(std::string("assets/") + file), dir + "/" + file);
   std::string tsx = dir + "/tiles.tsx", again = dir + "/again.tsx", json = dir + "/again.tsj";
   ASSERT_EQ(RunTiled("--export-tileset tsx " + tsx + " " + again), 0);
   ASSERT_EQ(RunTiled("--export-tileset json " + tsx + " " + json), 0);
   std::vector<unsigned char> ours = ReadBytes(tsx), saved = ReadBytes(again);
   EXPECT_EQ(CompareXmlMeaning(std::string(ours.begin(), ours.end()), std::string(saved.begin(), saved.end())), "");
   TerrainSet written = ReadXmlTerrain(tsx), read = ReadJsonTerrain(json);
   EXPECT_EQ(read.sets, written.sets);
   EXPECT_EQ(read.type, written.type);
   EXPECT_EQ(read.colours, written.colours);
   EXPECT_EQ(read.tiles, written.tiles);

   for (const std::string &file : {tsx, again, json}) {
      SCOPED_TRACE(file);
      std::vector<unsigned char> text = ReadBytes(file);
      TiledTileset tileset;
      EXPECT_EQ(file == json ? ReadJsonTileset(text, tileset) : ReadXmlTileset(text, tileset), "");
      EXPECT_EQ(tileset.name, "tiles");
      EXPECT_EQ(tileset.tilecount.text, "256");
   }

   std::string map = BuildPath("data/levels/level1.map"), tmx = dir + "/level.tmx";
   ASSERT_EQ(ConvertMapToTmx(map.c_str(), tmx.c_str(), "tiles.tsx", "collision.tsx"), "");
   EXPECT_EQ(ReadBytes(tsx), ours) << "map2tmx replaced the tileset beside the map";
   for (const char *format : {"tmx", "json"}) {
      std::string embedded = dir + "/embedded." + format, back = dir + "/back-" + format + ".map";
      ASSERT_EQ(RunTiled(std::string("--embed-tilesets --export-map ") + format + " " + tmx + " " + embedded), 0);
      std::vector<unsigned char> text = ReadBytes(embedded);
      EXPECT_NE(std::string(text.begin(), text.end()).find("wang"), std::string::npos)
         << format << ": Tiled left the terrain set out";
      ASSERT_EQ(ConvertTmxToMap(embedded.c_str(), back.c_str(), TmxLayerNames()), "") << format;
      EXPECT_EQ(ReadBytes(back), ReadBytes(map)) << format;
   }
}

}   // namespace
