// Tiled maps that were made elsewhere, with Tiled itself: those that fit the
// game convert, the others are refused with the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>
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

static int Sum(const std::vector<unsigned char> &plane)
{
   return std::accumulate(plane.begin(), plane.end(), 0);
}

// Sums and corner cells worked out from the files' base64 and zlib data
// by a separate decoder.
TEST(PeerMaps, OrthogonalMapsConvert)
{
   std::string dir = PeerMaps();
   if (dir.empty())
      GTEST_SKIP() << "no Tiled maps in ../shared/peers/tiled/ beside the source";
   struct {
      const char *file;
      TmxLayerNames names;
      int width, height;
      int sums[3];
      unsigned char first, second, last;   // back plane cells (0, 0), (1, 0), (w - 1, h - 1)
   } cases[] = {
      {"desert.tmx", Names("Ground", "Ground", "Ground"), 40, 40, {45454, 45454, 45454}, 29, 29, 29},
      {"sewers.tmx", Names("Bottom", "Bottom", "Top"), 50, 50, {65761, 65761, 886}, 12, 13, 27},
   };
   for (const auto &c : cases) {
      MapFile map;
      ASSERT_EQ(ReadTmxMap((dir + c.file).c_str(), c.names, map), "") << c.file;
      EXPECT_EQ(map.width, c.width) << c.file;
      EXPECT_EQ(map.height, c.height) << c.file;
      EXPECT_EQ(Sum(map.entity), c.sums[0]) << c.file;
      EXPECT_EQ(Sum(map.slope), c.sums[1]) << c.file;
      EXPECT_EQ(Sum(map.foreground), c.sums[2]) << c.file;
      EXPECT_EQ(map.entity[0], c.first) << c.file;
      EXPECT_EQ(map.entity[1], c.second) << c.file;
      EXPECT_EQ(map.entity.back(), c.last) << c.file;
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
      {"infinite-target-map-map.tmx", Names("set", "set", "set"), "infinite=\"1\""},
      {"ignore-flip-map.tmx", Names("set", "set", "set"), "tileset \"../spr_test_tileset.tsx\" .*cannot open"},
      {"orthogonal-outside.tmx", Names("Ground", "Ground", "Fringe"),
       "layer \"Ground\" cell \\(1, 0\\): value 270 \\(GID 271\\) is past 255"},
      {"desert.tmx", TmxLayerNames(), "no tile layer named \"back\""},
      {"sewers.tmx", Names("Bottom", "Middle", "Top"), "no tile layer named \"Middle\""},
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
             "<?xml version=\"1.0\"?>\n<tileset name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\"/>\n");
   MapFile map;
   TmxLayerNames names = Names("set", "set", "set");
   std::string error = ReadTmxMap(path.c_str(), names, map);
   EXPECT_TRUE(HasMatch(error, "layer \"set\" cell \\(1, 0\\): GID 1073741826 \\(0x40000002\\) has flip")) << error;
}
