// Checking a data directory as the game loads it, and the content build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "asset/build.h"
#include "asset/check.h"
#include "asset/files.h"
#include "asset/pcx.h"
#include "asset/sheets.h"
#include "asset/tmx.h"
#include "asset_fixtures.h"
#include "level/tiles.h"
#include "runtime/paths.h"
#include "sprites/animation.h"
#include "support/headless.h"

static std::string Joined(const std::vector<std::string> &lines)
{
   std::string text;
   for (const std::string &line : lines)
      text += line + "\n";
   return text;
}

TEST(CheckData, AGoodDirectoryHasNoFaults)
{
   StartHeadless();
   std::string dir = WriteGoodDataDir("good");
   EXPECT_EQ(Joined(CheckDataDir(dir)), "");
}

// ---------------------------------------------------------------------------
// Five broken files at once: every one is reported, on a line of its own
// that names it, and the files that are fine are not.
// ---------------------------------------------------------------------------
TEST(CheckData, ReportsEveryFaultOfABrokenDirectory)
{
   StartHeadless();
   std::string dir = WriteGoodDataDir("broken");
   std::vector<unsigned char> map = ReadBytes(DataPathIn(dir, LevelMapPath));
   map.resize(map.size() - 1);
   ASSERT_EQ(WriteDataFile(DataPathIn(dir, LevelMapPath), map), "");
   std::filesystem::remove(DataPathIn(dir, TileSetPath));
   std::vector<unsigned char> pcx;
   ASSERT_EQ(EncodePcx("small", MakeImage(320, 240, 4), pcx), "");
   ASSERT_EQ(WriteDataFile(DataPathIn(dir, BackgroundPath), pcx), "");
   const AnimationFile &walking = TovarickFiles[0], &ducking = TovarickFiles[7];
   SpriteSetFile tenframes = {9, 1, 1, std::vector<unsigned char>(30, 1)};
   ASSERT_EQ(WriteDataFile(DataPathIn(dir, walking.path), EncodeSpriteSetFile(tenframes)), "");
   ASSERT_EQ(WriteDataFile(DataPathIn(dir, ducking.path), {25, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}), "");

   std::vector<std::string> faults = CheckDataDir(dir);
   std::string report = Joined(faults);
   ASSERT_EQ(faults.size(), 5u) << report;
   struct { std::string file, pattern; } expected[] = {
      {DataPathIn(dir, LevelMapPath), "the 20x15 map needs 908"},
      {DataPathIn(dir, TileSetPath), "cannot open"},
      {DataPathIn(dir, BackgroundPath), "320x240, smaller than 640x240"},
      {DataPathIn(dir, walking.path), "holds 10 frames, the animation uses 11"},
      {DataPathIn(dir, ducking.path), "last frame 25 is outside"},
   };
   for (const auto &fault : expected)
      EXPECT_TRUE(HasMatch(report, "(^|\n)" + fault.file + ": [^\n]*" + fault.pattern)) << report;
}

// ---------------------------------------------------------------------------
// WriteSources
// A sources directory of the content build: a TMX level with its tilesets,
// a tile sheet, a background and each strip with its animation's frame count.
// ---------------------------------------------------------------------------
static std::string WriteSources(const std::string &name, const MapFile &level)
{
   std::string dir = MakeDir(name);
   std::filesystem::create_directories(dir + "/" + StripDirSource);
   WriteText(dir + "/" + LevelSource, EncodeTmxMap(level, "tiles.tsx", "collision.tsx"));
   WriteGameTilesets(dir);
   EXPECT_EQ(WritePngFile((dir + "/" + TileSheetSource).c_str(), MakeImage(256, 256, 6)), "");
   EXPECT_EQ(WritePngFile((dir + "/" + BackgroundSource).c_str(), MakeImage(640, 240, 7)), "");
   for (const AnimationFile &row : TovarickFiles) {
      std::string strip = dir + "/" + StripDirSource + BaseName(row.path) + ".png";
      EXPECT_EQ(WritePngFile(strip.c_str(), MakeImage(4 * (row.lastframe + 1), 6, row.lastframe)), "");
   }
   return dir;
}

TEST(BuildData, MakesEveryFileTheGameLoads)
{
   StartHeadless();
   MapFile level = MakeLevel(20, 15);
   std::string sources = WriteSources("sources", level);
   std::string data = TempPath("built/data");
   std::filesystem::remove_all(TempPath("built"));
   EXPECT_EQ(Joined(BuildDataDir(sources, data)), "");
   EXPECT_EQ(Joined(CheckDataDir(data)), "");
   EXPECT_EQ(ReadBytes(DataPathIn(data, LevelMapPath)), EncodeMapFile(level));
   RgbaImage sheet;
   std::vector<unsigned char> tiles;
   ASSERT_EQ(ReadPngFile((sources + "/" + TileSheetSource).c_str(), sheet), "");
   ASSERT_EQ(SheetToTileSet("sheet", sheet, tiles), "");
   EXPECT_EQ(ReadBytes(DataPathIn(data, TileSetPath)), tiles);
   for (const AnimationFile &row : TovarickFiles) {
      SpriteSetFile set;
      ASSERT_EQ(ReadSpriteSetFile(DataPathIn(data, row.path).c_str(), set), "");
      EXPECT_EQ(set.lastframe, row.lastframe) << row.path;
      EXPECT_EQ(set.width, 4) << row.path;
      EXPECT_EQ(set.height, 6) << row.path;
   }
}

// Every source at fault is reported, not only the first; nothing is checked
// until all convert.
TEST(BuildData, ReportsEveryBrokenSource)
{
   StartHeadless();
   std::string sources = WriteSources("badsources", MakeLevel(4, 4));
   std::filesystem::remove(sources + "/" + BackgroundSource);
   std::string walking = sources + "/" + StripDirSource + "walking.png";
   ASSERT_EQ(WritePngFile(walking.c_str(), MakeImage(40, 6, 1)), "");
   std::string tmx = EncodeTmxMap(MakeLevel(4, 4), "tiles.tsx", "collision.tsx");
   WriteText(sources + "/" + LevelSource, tmx.replace(tmx.find("orthogonal"), 10, "isometric"));
   std::string report = Joined(BuildDataDir(sources, TempPath("baddata")));
   EXPECT_TRUE(HasMatch(report, "level1.tmx: orientation=\"isometric\"")) << report;
   EXPECT_TRUE(HasMatch(report, "background.png: cannot open")) << report;
   EXPECT_TRUE(HasMatch(report, "walking.png: the strip is 40 pixels wide, which 11 frames do not divide")) << report;
   EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 3) << report;
}
