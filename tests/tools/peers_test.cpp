// Tiled maps that were made elsewhere, with Tiled itself: those that fit the
// game convert, the others are refused with the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "asset/tmx.h"
#include "asset_fixtures.h"
#include "support/headless.h"

// The folder of those maps, or "" when this checkout has none beside it.
static std::string PeerMaps(void)
{
   std::string dir = SourcePath("../shared/peers/tiled/");
   return std::filesystem::is_directory(dir) ? dir : "";
}

static TmxLayerNames Names(const char *back, const char *collision, const char *front)
{
   TmxLayerNames names;
   names.back = back;
   names.collision = collision;
   names.front = front;
   return names;
}

// The sum of a layer's cell values (GID less the first GID 1 of these maps).
static int64_t Sum(const std::vector<uint32_t> &gids)
{
   int64_t sum = 0;
   for (uint32_t gid : gids)
      sum += gid == 0 ? 0 : gid - 1;
   return sum;
}

static const TiledLayer *Layer(const TiledMap &tiled, const std::string &name)
{
   for (const TiledLayer &layer : tiled.layers) {
      if (layer.name == name)
         return &layer;
   }
   return nullptr;
}

// Their layers decode as Tiled wrote them. Sums and corner cells worked out
// from the files' base64 and zlib data by a separate decoder.
TEST(PeerMaps, LayerDataDecodes)
{
   std::string dir = PeerMaps();
   if (dir.empty())
      GTEST_SKIP() << "no Tiled maps in ../shared/peers/tiled/ beside the source";
   struct {
      const char *file, *layer;
      int64_t sum;
      uint32_t first, second, last;   // GIDs of cells (0, 0), (1, 0) and the last
   } cases[] = {
      {"desert.tmx", "Ground", 45454, 30, 30, 30},
      {"sewers.tmx", "Bottom", 65761, 13, 14, 28},
      {"sewers.tmx", "Top", 886, 0, 0, 0},
   };
   for (const auto &c : cases) {
      TiledMap tiled;
      ASSERT_EQ(ReadTiledMap((dir + c.file).c_str(), tiled), "") << c.file;
      const TiledLayer *layer = Layer(tiled, c.layer);
      ASSERT_NE(layer, nullptr) << c.file;
      EXPECT_EQ(layer->fault, "") << c.file;
      EXPECT_EQ(Sum(layer->gids), c.sum) << c.file;
      ASSERT_FALSE(layer->gids.empty()) << c.file;
      EXPECT_EQ(layer->gids[0], c.first) << c.file;
      EXPECT_EQ(layer->gids[1], c.second) << c.file;
      EXPECT_EQ(layer->gids.back(), c.last) << c.file;
   }
}

TEST(PeerMaps, OthersAreRefusedWithTheReason)
{
   std::string dir = PeerMaps();
   if (dir.empty())
      GTEST_SKIP() << "no Tiled maps in ../shared/peers/tiled/ beside the source";
   struct { const char *file; TmxLayerNames names; const char *pattern; } cases[] = {
      {"hexagonal-mini.tmx", Names("Ground", "Ground", "Ground"), "orientation=\"hexagonal\""},
      {"terrain-corner-rules.tmx", Names("input_set", "input_set", "output_ground"), "orientation=\"isometric\""},
      {"infinite-target-map-map.tmx", Names("set", "set", "set"), "the map is infinite"},
      {"ignore-flip-map.tmx", Names("set", "set", "set"), "tileset \"../spr_test_tileset.tsx\": .*cannot open"},
      {"orthogonal-outside.tmx", Names("Ground", "Ground", "Fringe"),
       "tileset \"outdoor\": columns=\"24\": its image must be 16 tiles wide"},
      {"orthogonal-outside.tmx", Names("Ground", "Ground", "Fringe"),
       "layer \"Ground\" cell \\(1, 0\\): tile 270 of tileset \"outdoor\" \\(GID 271\\) is past 255"},
      {"desert.tmx", Names("Ground", "Ground", "Ground"), "map tilewidth=\"32\" tileheight=\"32\": a cell of the game is a 16x16 tile"},
      {"desert.tmx", Names("Ground", "Ground", "Ground"), "tileset \"desert.tsx\": tilewidth=\"32\" tileheight=\"32\""},
      {"sewers.tmx", Names("Bottom", "Bottom", "Top"), "tileset \"sewer_tileset\": tilewidth=\"24\" tileheight=\"24\""},
      {"desert.tmx", TmxLayerNames(), "no tile layer named \"back\"; the map's tile layers are \"Ground\""},
      {"sewers.tmx", Names("Bottom", "Middle", "Top"), "no tile layer named \"Middle\"; the map's tile layers are \"Bottom\", \"Top\""},
   };
   for (const auto &c : cases) {
      std::string path = dir + c.file;
      MapFile map;
      std::string error = ReadTmxMap(path.c_str(), c.names, map);
      EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << c.file << ": " << error;
      EXPECT_TRUE(HasMatch(error, c.pattern)) << c.file << ": " << error;
   }
}

// With the tileset it names supplied, the map of flipped tiles is refused for
// its first flipped cell.
TEST(PeerMaps, FlippedTilesAreRefusedOnceTheirTilesetIsThere)
{
   std::string dir = PeerMaps();
   if (dir.empty())
      GTEST_SKIP() << "no Tiled maps in ../shared/peers/tiled/ beside the source";
   std::string root = MakeDir("flip");
   std::filesystem::create_directories(root + "/maps");
   std::string path = root + "/maps/ignore-flip-map.tmx";
   std::vector<unsigned char> text = ReadBytes(dir + "ignore-flip-map.tmx");
   ASSERT_FALSE(text.empty());
   WriteText(path, std::string(text.begin(), text.end()));
   WriteText(root + "/spr_test_tileset.tsx",
             TsxText("t", 4));
   MapFile map;
   TmxLayerNames names = Names("set", "set", "set");
   std::string error = ReadTmxMap(path.c_str(), names, map);
   EXPECT_TRUE(HasMatch(error, "layer \"set\" cell \\(1, 0\\): GID 1073741826 \\(0x40000002\\) has flip")) << error;
}
