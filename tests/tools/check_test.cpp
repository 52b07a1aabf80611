// Checking a data directory as the game loads it, and the content build.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "asset/build.h"
#include "asset/check.h"
#include "asset/commands.h"
#include "asset/files.h"
#include "asset/pcx.h"
#include "reach/marks.h"
#include "asset/sheets.h"
#include "asset/tmx.h"
#include "asset_fixtures.h"
#include "game/screen.h"
#include "level/map.h"
#include "level/tiles.h"
#include "players/player.h"
#include "runtime/datafile.h"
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

// The build of a sources directory's own level1.tmx and art.
static std::vector<std::string> BuildSources(const std::string &sources, const std::string &data)
{
   std::vector<std::string> warnings;
   return BuildDataDir(sources + "/" + LevelSource, sources, data, warnings);
}

TEST(BuildData, MakesEveryFileTheGameLoads)
{
   StartHeadless();
   MapFile level = MakeLevel(20, 15);
   std::string sources = WriteSources("sources", level);
   std::string data = TempPath("built/data");
   std::filesystem::remove_all(TempPath("built"));
   EXPECT_EQ(Joined(BuildSources(sources, data)), "");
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
   std::string report = Joined(BuildSources(sources, TempPath("baddata")));
   EXPECT_TRUE(HasMatch(report, "level1.tmx: orientation=\"isometric\"")) << report;
   EXPECT_TRUE(HasMatch(report, "background.png: cannot open")) << report;
   EXPECT_TRUE(HasMatch(report, "walking.png: the strip is 40 pixels wide, which 11 frames do not divide")) << report;
   EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 3) << report;
}

// A background smaller than the 640x240 the game shows is the fault of the
// picture the level maker drew, in the build and in the preview's conversion
// in memory alike, and not of the PCX made of it.
TEST(BuildData, ASmallBackgroundIsTheFaultOfItsPicture)
{
   StartHeadless();
   std::string sources = WriteSources("smallbackground", MakeLevel(20, 15));
   std::string picture = sources + "/" + BackgroundSource;
   const struct { int width, height; } sizes[] = {{320, 200}, {639, 240}, {640, 239}};
   for (const auto &size : sizes) {
      std::string expected = picture + ": the picture is " + std::to_string(size.width) + "x" +
                             std::to_string(size.height) + ", smaller than 640x240";
      SCOPED_TRACE(expected);
      ASSERT_EQ(WritePngFile(picture.c_str(), MakeImage(size.width, size.height, 8)), "");
      BuiltData data;
      EXPECT_EQ(Joined(ConvertSources(sources + "/" + LevelSource, sources, data)), expected + "\n");
      EXPECT_EQ(FindBuiltFile(data, BackgroundPath), nullptr);
      EXPECT_EQ(Joined(BuildSources(sources, TempPath("smalldata"))), expected + "\n");
   }
}

// A data directory that cannot be made fails every file in it alike: one
// line tells it, naming the directory.
TEST(BuildData, ADataDirThatCannotBeMadeIsOneFault)
{
   StartHeadless();
   std::string sources = WriteSources("unwritable", MakeLevel(20, 15));
   std::string file = TempPath("plain-file");
   WriteText(file, "not a directory");
   std::vector<std::string> faults = BuildSources(sources, file + "/data");
   ASSERT_EQ(faults.size(), 1u) << Joined(faults);
   EXPECT_TRUE(HasMatch(faults[0], "^" + file + "/data[^\n]*: cannot create the directory: ")) << faults[0];
}

// ---------------------------------------------------------------------------
// Warnings: a level that loads but plays wrong gets "warning:" lines and
// status 0. Each case spoils one thing of a copy of the built data, which
// has no warning of its own.
// ---------------------------------------------------------------------------
static MapFile OpenMap(int width, int height)
{
   MapFile map = {width, height, std::vector<unsigned char>(width * height, 0),
                  std::vector<unsigned char>(width * height, 0),
                  std::vector<unsigned char>(width * height, 0)};
   return map;
}

static void WriteMap(const std::string &dir, const MapFile &map)
{
   ASSERT_EQ(WriteDataFile(DataPathIn(dir, LevelMapPath), EncodeMapFile(map)), "");
}

static void WriteWalking(const std::string &dir, int width, int height)
{
   SpriteSetFile set = {10, width, height, std::vector<unsigned char>(11 * 3 * width * height, 9)};
   ASSERT_EQ(WriteDataFile(DataPathIn(dir, TovarickFiles[0].path), EncodeSpriteSetFile(set)), "");
}

// The game's start as every message names it, as a pattern.
static const std::string StartPlace = "Tiled \\(160, 120\\), cell \\(10, 7\\); world \\(320, 240\\)";

TEST(CheckData, WarnsAboutLevelsThatLoadButPlayWrong)
{
   StartHeadless();
   MapFile wall = OpenMap(20, 15);
   wall.slope[7 * 20 + 10] = 1;   // cell (10, 7): under the body's right half at (320, 240)
   MapFile edge = OpenMap(40, 30);
   edge.slope[7 * 40 + 11] = 1;   // cell (11, 7): beside the body, not in it
   struct {
      const char *name;
      std::function<void(const std::string &)> spoil;
      std::vector<std::string> warnings;   // patterns, in order
   } cases[] = {
      {"built", [](const std::string &) {}, {}},
      {"small", [](const std::string &dir) { WriteMap(dir, OpenMap(10, 8)); },
       {"level1.map: the character starts with its feet at " + StartPlace + ", where its body lies outside the 10x8 map",
        "level1.map: the map is 10x8 cells, smaller than the screen's 20x15"}},
      {"narrow", [](const std::string &dir) { WriteMap(dir, OpenMap(19, 15)); },
       {"level1.map: the map is 19x15 cells, smaller than the screen's 20x15"}},
      {"wall", [&](const std::string &dir) { WriteMap(dir, wall); },
       {"level1.map: the character starts with its feet at " + StartPlace + ", where its body overlaps a solid cell: it cannot move"}},
      {"clear", [&](const std::string &dir) { WriteMap(dir, edge); }, {}},
      {"small_frames", [](const std::string &dir) { WriteWalking(dir, 64, 100); },
       {"walking.set: frames are 64x100, the animation's drawing box 128x128: they are drawn "
        "32 pixels left and 28 pixels above the player's position"}},
      {"large_frames", [](const std::string &dir) { WriteWalking(dir, 130, 140); },
       {"walking.set: frames are 130x140, [^\n]*drawn 1 pixel right and 12 pixels below"}},
      {"odd_width", [](const std::string &dir) { WriteWalking(dir, 129, 128); }, {}},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.name);
      std::string dir = MakeDir(std::string("warn_") + c.name);
      std::filesystem::copy(BuildPath("data"), dir, std::filesystem::copy_options::recursive);
      c.spoil(dir);
      std::vector<std::string> warnings = WarnDataDir(dir);
      ASSERT_EQ(warnings.size(), c.warnings.size()) << Joined(warnings);
      for (size_t i = 0; i < warnings.size(); i++)
         EXPECT_TRUE(HasMatch(warnings[i], "^warning: " + dir + "/[^\n]*" + c.warnings[i]))
            << warnings[i];

      std::string words[] = {"ledge-asset", "check", dir};
      char *argv[] = {&words[0][0], &words[1][0], &words[2][0], nullptr};
      std::ostringstream out, err;
      EXPECT_EQ(RunAssetTool(3, argv, out, err), 0);
      EXPECT_EQ(err.str(), Joined(warnings));
      EXPECT_EQ(out.str(), dir + ": ok\n");
   }
}

// ---------------------------------------------------------------------------
// Start objects: the map that data was built from, given to check with
// --map, gets a warning for each object named start that stands elsewhere
// than the game's start, which the game cannot move. The built-in level's
// own stands where the game starts.
// ---------------------------------------------------------------------------
static std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
   size_t at = text.find(from);
   EXPECT_NE(at, std::string::npos) << from;
   return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(CheckData, StartObjectsElsewhereThanTheGamesStartAreWarnedAbout)
{
   StartHeadless();
   ToolRun builtin = RunTool({"check", BuildPath("data"), "--map", SourcePath("assets/level1.tmx")});
   EXPECT_EQ(builtin.status, 0) << builtin.err;
   EXPECT_EQ(builtin.err, "");
   ObjectNotes notes;
   ASSERT_EQ(ReadTiledNotes(SourcePath("assets/level1.tmx").c_str(), notes), "");
   ASSERT_EQ(notes.starts.size(), 1u);
   EXPECT_EQ(notes.starts[0].x, TOVARICK_START_X);
   EXPECT_EQ(notes.starts[0].y, TOVARICK_START_Y);
   EXPECT_TRUE(notes.nearsections.empty());

   const std::string tmx = EncodeTmxMap(OpenMap(20, 15), "tiles.tsx", "collision.tsx");
   const std::string at = "name=\"start\" x=\"160\" y=\"120\"";
   const std::string elsewhere = "\\(\"start\"\\) is at ";
   const std::string cannot = ", but the game always starts the character with its feet at " + StartPlace +
                              " and cannot move its start: put the object there$";
   struct {
      const char *name, *file;
      std::string text;
      std::vector<std::string> warnings;   // patterns after "warning: MAP: object ", in order
   } cases[] = {
      {"exported", "level.tmx", tmx, {}},
      {"without objects", "level.tmx", tmx.substr(0, tmx.find(" <objectgroup")) + "</map>\n", {}},
      {"moved", "level.tmx", Replaced(tmx, at, "name=\"start\" x=\"200\" y=\"120\""),
       {"1 " + elsewhere + "Tiled \\(200, 120\\), cell \\(12, 7\\); world \\(400, 240\\)" + cannot}},
      {"between pixels", "level.tmx", Replaced(tmx, at, "name=\"start\" x=\"160.25\" y=\"120\""),
       {"1 " + elsewhere + "Tiled \\(160.25, 120\\), cell \\(10, 7\\); world \\(320.5, 240\\)" + cannot}},
      {"a second one, in a group", "level.tmx",
       Replaced(tmx, "</map>", "<group><objectgroup><object id=\"7\" name=\"start\" x=\"-8\" y=\"0\"><point/>"
                               "</object></objectgroup></group></map>"),
       {"7 " + elsewhere + "Tiled \\(-8, 0\\), cell \\(-1, 0\\); world \\(-16, 0\\)" + cannot}},
      {"json", "level.tmj",
       "{\"tilewidth\":16,\"tileheight\":16,\"layers\":[{\"type\":\"objectgroup\",\"objects\":["
       "{\"id\":3,\"name\":\"start\",\"point\":true,\"x\":100,\"y\":60},"
       "{\"id\":4,\"name\":\"start\",\"point\":true,\"x\":160,\"y\":120}]}]}",
       {"3 " + elsewhere + "Tiled \\(100, 60\\), cell \\(6, 3\\); world \\(200, 120\\)" + cannot}},
   };
   std::string data = MakeDir("start-objects");
   std::filesystem::copy(BuildPath("data"), data, std::filesystem::copy_options::recursive);
   for (const auto &c : cases) {
      SCOPED_TRACE(c.name);
      std::string map = MakeDir(std::string("start-") + c.file) + "/" + c.file;
      WriteText(map, c.text);
      ToolRun run = RunTool({"check", data, "--map", map});
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, data + ": ok\n");
      std::vector<std::string> lines;
      for (size_t from = 0, end; (end = run.err.find('\n', from)) != std::string::npos; from = end + 1)
         lines.push_back(run.err.substr(from, end - from));
      ASSERT_EQ(lines.size(), c.warnings.size()) << run.err;
      for (size_t i = 0; i < lines.size(); i++)
         EXPECT_TRUE(HasMatch(lines[i], "^warning: " + map + ": object " + c.warnings[i])) << lines[i];
   }
   ToolRun missing = RunTool({"check", data, "--map", data + "/none.tmx"});
   EXPECT_EQ(missing.status, 1);
   EXPECT_TRUE(HasMatch(missing.err, "^" + data + "/none.tmx: cannot open[^\n]*\n$")) << missing.err;
}

// ---------------------------------------------------------------------------
// build takes any map, and says what check of its result says: a map named
// otherwise than level1.tmx is the game's level1.map, and its start in a
// solid cell and its start object elsewhere are check's warnings, word for
// word, with status 0.
// ---------------------------------------------------------------------------
TEST(BuildData, TakesAnyMapAndWarnsAsCheckDoes)
{
   StartHeadless();
   MapFile level = OpenMap(20, 15);
   level.slope[7 * 20 + 10] = 1;   // under the body's right half at (320, 240)
   std::string sources = WriteSources("other-map", level);
   std::string map = sources + "/my level.tmx";
   std::filesystem::rename(sources + "/" + LevelSource, map);
   std::vector<unsigned char> bytes = ReadBytes(map);
   WriteText(map, Replaced(std::string(bytes.begin(), bytes.end()), "x=\"160\"", "x=\"192\""));
   std::string data = TempPath("other-map-data");
   std::filesystem::remove_all(data);

   ToolRun plain = RunTool({"build", sources, data});
   EXPECT_EQ(plain.status, 1);
   EXPECT_TRUE(HasMatch(plain.err, "^" + sources + "/" + LevelSource + ": cannot open")) << plain.err;
   ToolRun built = RunTool({"build", sources, data, "--map", map});
   ASSERT_EQ(built.status, 0) << built.err;
   EXPECT_EQ(built.out, data + ": ok\n");
   EXPECT_EQ(ReadBytes(DataPathIn(data, LevelMapPath)), EncodeMapFile(level));
   ToolRun checked = RunTool({"check", data, "--map", map});
   EXPECT_EQ(checked.status, 0);
   EXPECT_EQ(built.err, checked.err);
   EXPECT_TRUE(HasMatch(built.err, "^warning: [^\n]*level1.map: [^\n]*overlaps a solid cell: it cannot move\n"))
      << built.err;
   EXPECT_TRUE(HasMatch(built.err, "\nwarning: " + map + ": object 1 \\(\"start\"\\) is at Tiled \\(192, 120\\)"))
      << built.err;
}

// ---------------------------------------------------------------------------
// Map sizes whose arithmetic overflowed once: check and map2tmx refuse them
// with one line naming the file, as the game does, and never allocate.
// ---------------------------------------------------------------------------
TEST(CheckData, OverflowingMapSizesAreFaultsInCheckAndMap2tmx)
{
   StartHeadless();
   struct { int width, height; const char *fault; } cases[] = {
      {2147483647, 2147483647, "map size 2147483647x2147483647 is too large"},
      {2000000000, 2000000000, "map size 2000000000x2000000000 is too large"},
      {67108864, 1, "map size 67108864x1 is too large: at most 67108863 cells across"},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.fault);
      std::string dir = WriteGoodDataDir("overflow");
      std::string map = DataPathIn(dir, LevelMapPath);
      std::vector<unsigned char> bytes;
      AppendInt32LE(bytes, c.width);
      AppendInt32LE(bytes, c.height);
      bytes.resize(2008, 0);
      ASSERT_EQ(WriteDataFile(map, bytes), "");
      std::string report = Joined(CheckDataDir(dir));
      EXPECT_TRUE(HasMatch(report, "^" + map + ": " + c.fault + "[^\n]*\n$")) << report;

      std::string tmx = dir + "/out.tmx";
      std::string words[] = {"ledge-asset", "map2tmx", map, tmx};
      char *argv[] = {&words[0][0], &words[1][0], &words[2][0], &words[3][0], nullptr};
      std::ostringstream out, err;
      EXPECT_EQ(RunAssetTool(4, argv, out, err), 1);
      EXPECT_TRUE(HasMatch(err.str(), "^[^\n]*" + map + ": " + c.fault + "[^\n]*\n$")) << err.str();
      EXPECT_FALSE(std::filesystem::exists(tmx));
   }
}

// ---------------------------------------------------------------------------
// A FIFO in place of a PNG would block its open for good, and a link to
// /dev/zero would never end: every command that reads a PNG refuses them
// unread, with one line naming the file and status 1. A command that hangs
// is ended by the alarm, and the test fails on how the child died.
// ---------------------------------------------------------------------------

TEST(BuildDataDeathTest, APngThatIsNoRegularFileIsRefusedUnread)
{
   StartHeadless();
   struct { const char *kind, *fault; } kinds[] = {
      {"fifo", "cannot read: it is a FIFO, not a regular file"},
      {"zero", "cannot read: it is a character device, not a regular file"},
   };
   for (const auto &kind : kinds) {
      std::string sources = WriteSources(std::string("png-") + kind.kind, MakeLevel(20, 15));
      std::string pictures[] = {sources + "/" + TileSheetSource, sources + "/" + BackgroundSource,
                                sources + "/" + StripDirSource + "walking.png"};
      for (const std::string &picture : pictures) {
         std::filesystem::remove(picture);
         ASSERT_EQ(kind.kind[0] == 'f' ? mkfifo(picture.c_str(), 0600) : symlink("/dev/zero", picture.c_str()), 0);
      }
      std::string out = TempPath("never-written");
      auto line = [&](const std::string &file) { return file + ": " + kind.fault + "\n"; };
      struct { std::vector<std::string> words; std::string err; } cases[] = {
         {{"png2tle", pictures[0], out}, line(pictures[0])},
         {{"png2pcx", pictures[1], out}, line(pictures[1])},
         {{"png2set", pictures[2], out, "--frames", "11"}, line(pictures[2])},
         {{"build", sources, TempPath("png-data")}, line(pictures[0]) + line(pictures[1]) + line(pictures[2])},
      };
      for (const auto &c : cases) {
         SCOPED_TRACE(kind.kind + (" " + c.words[0]));
         EXPECT_EXIT(RunToolGuarded(c.words), ::testing::ExitedWithCode(1), "^" + c.err + "$");
      }
      EXPECT_FALSE(std::filesystem::exists(out));
   }
}

// ---------------------------------------------------------------------------
// A data file of 3 GiB, mostly a hole after what its format uses: the game
// stops with one line naming both sizes, and check reports the very line.
// ---------------------------------------------------------------------------
static std::string RegexQuoted(const std::string &text)
{
   std::string quoted;
   for (char c : text) {
      if (std::string(".[]{}()\\*+?^$|").find(c) != std::string::npos)
         quoted += '\\';
      quoted += c;
   }
   return quoted;
}

static void LoadSet(const char *path)
{
   LoadSpriteSet(path);
}

TEST(CheckDataDeathTest, FilesFarLongerThanTheirFormatAreTheGamesFaultsInCheck)
{
   StartHeadless();
   struct { const char *file; void (*load)(const char *); const char *what; } cases[] = {
      {LevelMapPath, LoadMap, "its [0-9]+x[0-9]+ map"},
      {TileSetPath, LoadTLE, "a tile set"},
      {TovarickFiles[0].path, LoadSet, "its 11 frames of [0-9]+x[0-9]+"},
      {BackgroundPath, LoadBackground, "more than a 640x240 PCX picture can use"},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.file);
      std::string dir = WriteGoodDataDir("far-longer");
      std::string path = DataPathIn(dir, c.file);
      ASSERT_EQ(truncate(path.c_str(), off_t(3) << 30), 0);
      std::vector<std::string> faults = CheckDataDir(dir);
      ASSERT_EQ(faults.size(), 1u) << Joined(faults);
      EXPECT_TRUE(HasMatch(faults[0], "^" + path + ": file is 3221225472 bytes, [^\n]*" + c.what)) << faults[0];
      EXPECT_EXIT((alarm(5), c.load(path.c_str())), ::testing::ExitedWithCode(1),
                  "^ledge: " + RegexQuoted(faults[0]) + "\n$");
   }
}

// ---------------------------------------------------------------------------
// A build is all or nothing: one refused (a source that does not convert, a
// part of the data folder that cannot be written) or failed (a full disk,
// here a limit on the size of a file) leaves the data folder byte for byte
// the last good build, with nothing of its own beside it; a single-file
// conversion alike leaves the file it would replace.
// ---------------------------------------------------------------------------
static std::map<std::string, std::vector<unsigned char>> FolderBytes(const std::string &dir)
{
   std::map<std::string, std::vector<unsigned char>> files;
   for (const auto &entry : std::filesystem::recursive_directory_iterator(dir))
      if (entry.is_regular_file())
         files[entry.path().string()] = ReadBytes(entry.path().string());
   return files;
}

// In a death test's child: the tool under a limit of bytes a file may take,
// writes past it failing with EFBIG rather than ending the process.
[[noreturn]] static void RunToolOnAFullDisk(const std::vector<std::string> &words, rlim_t bytes)
{
   std::signal(SIGXFSZ, SIG_IGN);
   struct rlimit limit = {bytes, bytes};
   setrlimit(RLIMIT_FSIZE, &limit);
   RunToolGuarded(words);
}

TEST(BuildDataDeathTest, ARefusedOrFailedBuildLeavesTheLastGoodOne)
{
   StartHeadless();
   std::string sources = WriteSources("atomic-sources", MakeLevel(20, 15));
   std::string data = MakeDir("atomic-data");
   ASSERT_EQ(Joined(BuildSources(sources, data)), "");
   const auto good = FolderBytes(data);
   std::string other = WriteSources("atomic-other", MakeLevel(24, 15));

   std::string background = other + "/" + BackgroundSource;
   std::vector<unsigned char> picture = ReadBytes(background);
   WriteText(background, "not a picture");
   EXPECT_NE(Joined(BuildSources(other, data)), "");
   EXPECT_EQ(FolderBytes(data), good) << "a refused build changed the data";
   WriteDataFile(background, picture);

   std::string inway = DataPathIn(data, TovarickFiles[0].path) + ".part";
   std::filesystem::create_directories(inway + "/x");
   EXPECT_NE(Joined(BuildSources(other, data)), "");
   std::filesystem::remove_all(inway);
   EXPECT_EQ(FolderBytes(data), good) << "a build that could not write its strips changed the data";

   EXPECT_EXIT(RunToolOnAFullDisk({"build", other, data}, 64 << 10), ::testing::ExitedWithCode(1),
               "cannot write: File too large");
   EXPECT_EQ(FolderBytes(data), good) << "a build on a full disk changed the data";

   std::string pcx = DataPathIn(data, BackgroundPath);
   EXPECT_EXIT(RunToolOnAFullDisk({"png2pcx", background, pcx}, 64 << 10), ::testing::ExitedWithCode(1),
               "cannot write: File too large");
   EXPECT_EQ(FolderBytes(data), good) << "a conversion on a full disk changed its file";

   EXPECT_EQ(Joined(BuildSources(other, data)), "");
   EXPECT_EQ(ReadBytes(DataPathIn(data, LevelMapPath)), EncodeMapFile(MakeLevel(24, 15)));
   EXPECT_EQ(FolderBytes(data).size(), good.size()) << "a good build left files of its own beside the data";
}

// ---------------------------------------------------------------------------
// However many objects a map holds out of place, every tool warns of the
// first 20 and counts the rest on one more line.
// ---------------------------------------------------------------------------
TEST(BuildData, WarningsStopAfterTwentyLinesWithACount)
{
   StartHeadless();
   std::string sources = WriteSources("many-starts", MakeLevel(20, 15));
   std::string map = sources + "/" + LevelSource;
   std::string tmx = EncodeTmxMap(MakeLevel(20, 15), "tiles.tsx", "collision.tsx"), objects = " <objectgroup id=\"9\" name=\"objects\">\n";
   for (int i = 1; i <= 1000; i++)
      objects += "  <object id=\"" + std::to_string(i) + "\" name=\"start\" x=\"" + std::to_string(i % 300) + "\" y=\"8\"/>\n";
   tmx.insert(tmx.rfind("</map>"), objects + " </objectgroup>\n");
   WriteText(map, tmx);
   std::string data = TempPath("many-starts-data");
   auto expect = [](const std::string &err, const std::string &tool) {
      size_t lines = std::count(err.begin(), err.end(), '\n');
      EXPECT_EQ(lines, 21u) << tool << ":\n" << err;
      EXPECT_TRUE(HasMatch(err, "\nwarning: and [0-9]+ more warnings\n$")) << tool << ":\n" << err;
   };
   expect(RunTool({"build", sources, data}).err, "build");
   expect(RunTool({"check", data, "--map", map}).err, "check");
   std::string reach = RunTool({"reach", map, "--max-states", "1"}).err;
   expect(reach.substr(0, reach.find("more warnings\n") + 14), "reach");
   BuiltData built;
   ASSERT_EQ(Joined(ConvertSources(map, sources + "/", built)), "");
   std::string preview;
   for (const std::string &warning : WarnBuiltData(built))
      preview += warning + "\n";
   expect(preview, "the preview");
}
