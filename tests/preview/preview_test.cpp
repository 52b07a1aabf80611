// The preview's pieces without a screen: watching files, reloading the
// sources into the engine, its overlays, its keys and its recordings.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "asset/build.h"
#include "asset/files.h"
#include "asset/png.h"
#include "reach/picture.h"
#include "asset/tmx.h"
#include "game/screen.h"
#include "level/camera.h"
#include "level/map.h"
#include "level/tiles.h"
#include "players/player.h"
#include "preview/clearcheck.h"
#include "preview/install.h"
#include "preview/keys.h"
#include "preview/overlay.h"
#include "preview/reachable.h"
#include "preview/recording.h"
#include "preview/reload.h"
#include "preview/watch.h"
#include "runtime/buffer.h"
#include "runtime/paths.h"
#include "sprites/animation.h"
#include "support/headless.h"

namespace fs = std::filesystem;

static void WriteText(const std::string &path, const std::string &text)
{
   std::ofstream(path, std::ios::binary) << text;
}

// Whether one line of text starts with start.
static bool HasLine(const std::string &text, const std::string &start)
{
   return ("\n" + text).find("\n" + start) != std::string::npos;
}

// Moves a file's change time by a second, as a save with the same size would.
static void Touch(const std::string &path)
{
   struct stat info;
   ASSERT_EQ(stat(path.c_str(), &info), 0);
   struct timespec times[2] = {info.st_atim, info.st_mtim};
   times[1].tv_sec += 1;
   ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// ---------------------------------------------------------------------------
// Watching: a change of any kind is reported once it holds still for a poll.
// ---------------------------------------------------------------------------
TEST(PreviewWatch, ReportsEachKindOfSaveOnceItHoldsStill)
{
   struct Case {
      const char *name;
      void (*save)(const std::string &path);
      bool reported;
   };
   const Case cases[] = {
      {"untouched", [](const std::string &) {}, false},
      {"same size, new time", [](const std::string &p) { Touch(p); }, true},
      {"rewritten longer", [](const std::string &p) { WriteText(p, "a longer text"); }, true},
      {"replaced by rename", [](const std::string &p) {
          WriteText(p + ".new", "first");
          fs::rename(p + ".new", p);
       }, true},
      {"deleted", [](const std::string &p) { fs::remove(p); }, true},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.name);
      std::string path = TempPath("watched.txt");
      WriteText(path, "first");
      WatchList list;
      WatchFiles(list, {TempPath("other.txt"), path});
      EXPECT_FALSE(PollFiles(list));
      c.save(path);
      EXPECT_FALSE(PollFiles(list));           // seen, maybe still being written
      EXPECT_EQ(PollFiles(list), c.reported);  // held still: reported
      EXPECT_FALSE(PollFiles(list));           // and only once
   }
}

TEST(PreviewWatch, AChangeThatGoesOnIsReportedWhenItStops)
{
   std::string path = TempPath("growing.txt");
   WriteText(path, "1");
   WatchList list;
   WatchFiles(list, {path});
   WriteText(path, "12");
   EXPECT_FALSE(PollFiles(list));
   WriteText(path, "123");
   EXPECT_FALSE(PollFiles(list));
   EXPECT_TRUE(PollFiles(list));
}

// ---------------------------------------------------------------------------
// Reloading: a copy of the built-in sources, changed on disk.
// ---------------------------------------------------------------------------
class PreviewReload : public ::testing::Test {
protected:
   std::string dir, map;

   void SetUp() override
   {
      StartHeadless();
      SetupPlayerInfo();
      dir = TempPath("sources-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
      fs::remove_all(dir);
      fs::copy(SourcePath("assets"), dir, fs::copy_options::recursive);
      map = dir + "/level1.tmx";
      OpenSources(map);
      ASSERT_TRUE(LoadSources().empty()) << Preview.fault;
      SetCharacter(0, 0);
   }

   // The frames' mirrored copies live in a table that is gone at exit, so
   // the frames are released with them, as the game's tests release theirs.
   void TearDown() override
   {
      for (const AnimationFile &row : TovarickFiles) {
         DestroySpriteSet(row.animation->sprites);
         row.animation->sprites = SpriteSet();
      }
   }

   // Saves the map with back-layer cell (col, row) set to tile.
   void SaveBackCell(int col, int row, int tile)
   {
      MapFile file;
      ASSERT_EQ(ReadTmxMap(map.c_str(), TmxLayerNames(), file), "");
      file.entity[size_t(row) * file.width + col] = (unsigned char)tile;
      WriteText(map, EncodeTmxMap(file, "tiles.tsx", "collision.tsx"));
   }
};

// A JSON map of the level, its picture tileset a JSON one beside it, as
// Tiled writes them.
static void WriteJsonLevel(const std::string &dir, const MapFile &map)
{
   auto layer = [&](const char *name, const std::vector<unsigned char> &plane, int firstgid) {
      std::string text = std::string("{\"type\":\"tilelayer\",\"name\":\"") + name +
                         "\",\"width\":" + std::to_string(map.width) + ",\"height\":" +
                         std::to_string(map.height) + ",\"data\":[";
      for (size_t i = 0; i < plane.size(); i++)
         text += (i ? "," : "") + std::to_string(plane[i] ? plane[i] + firstgid : 0);
      return text + "]}";
   };
   WriteText(dir + "/level1.tmj",
             "{\"type\":\"map\",\"orientation\":\"orthogonal\",\"renderorder\":\"right-down\","
             "\"infinite\":false,\"tilewidth\":16,\"tileheight\":16,\"width\":" +
             std::to_string(map.width) + ",\"height\":" + std::to_string(map.height) +
             ",\"tilesets\":[{\"firstgid\":1,\"source\":\"tiles.tsj\"},"
             "{\"firstgid\":257,\"source\":\"collision.tsx\"}],\"layers\":[" +
             layer("back", map.entity, 1) + "," + layer("collision", map.slope, 257) + "," +
             layer("front", map.foreground, 1) + "]}");
   WriteText(dir + "/tiles.tsj",
             "{\"type\":\"tileset\",\"name\":\"tiles\",\"tilewidth\":16,\"tileheight\":16,"
             "\"tilecount\":256,\"columns\":16,\"margin\":0,\"spacing\":0,"
             "\"image\":\"tiles.png\",\"imagewidth\":256,\"imageheight\":256}");
}

// The map, each tileset it names, and the art beside it, whether the map is
// a TMX with TSX tilesets or a JSON map with a JSON one.
TEST_F(PreviewReload, WatchesEverySourceItRead)
{
   MapFile level;
   ASSERT_EQ(ReadTmxMap(map.c_str(), TmxLayerNames(), level), "");
   WriteJsonLevel(dir, level);
   struct Case {
      std::string map, tileset;
   };
   const Case cases[] = {{"level1.tmx", "tiles.tsx"}, {"level1.tmj", "tiles.tsj"}};
   for (const Case &c : cases) {
      SCOPED_TRACE(c.map);
      OpenSources(dir + "/" + c.map);
      ASSERT_TRUE(LoadSources().empty()) << Preview.fault;
      std::vector<std::string> expected = {c.map, c.tileset, "collision.tsx", "tiles.png",
                                           "background.png"};
      for (const AnimationFile &row : TovarickFiles)
         expected.push_back("tovarick/" + BaseName(row.path) + ".png");
      for (std::string &path : expected)
         path = fs::path(dir + "/" + path).lexically_normal().string();
      std::vector<std::string> watched;
      for (const std::string &path : Preview.watch.paths)
         watched.push_back(fs::path(path).lexically_normal().string());
      std::sort(expected.begin(), expected.end());
      std::sort(watched.begin(), watched.end());
      EXPECT_EQ(watched, expected);
      EXPECT_EQ(std::vector<unsigned char>(EntityLayer, EntityLayer + mapxsize * mapysize), level.entity);
   }
}

TEST_F(PreviewReload, ASavedCellShowsWithThePlayerAndCameraKept)
{
   Players[0].x = 500;
   Players[0].y = 300;
   ChangePlayerAction(0, ACTION_DUCKING, -1);
   camerax = 180;
   cameray = 60;
   int cell = 3 * mapxsize + 20;
   int tile = EntityLayer[cell] == 5 ? 6 : 5;
   SaveBackCell(20, 3, tile);
   EXPECT_TRUE(LoadSources().empty()) << Preview.fault;
   EXPECT_EQ(EntityLayer[cell], tile);
   EXPECT_EQ(Players[0].x, 500);
   EXPECT_EQ(Players[0].y, 300);
   EXPECT_EQ(Players[0].action, ACTION_DUCKING);
   EXPECT_EQ(camerax, 180);
   EXPECT_EQ(cameray, 60);
   EXPECT_EQ(DescribeState(), "ducking, feet at Tiled (250, 150), cell (15, 9); world (500, 300); "
                              "camera at Tiled (90, 30), cell (5, 1); world (180, 60)");
}

// ---------------------------------------------------------------------------
// Every load that installs tells what ledge-asset check would warn of, in
// the same words, naming the map the level maker edits; the built-in
// level has nothing to warn of and its start object stands at the start.
// A solid cell put under the start, with no ground drawn over it, is an
// invisible wall as well. The level runs with its warnings: they are not
// faults.
// ---------------------------------------------------------------------------
TEST_F(PreviewReload, WarnsOfWhatCheckWouldAndKnowsTheStartObjects)
{
   EXPECT_TRUE(Preview.warnings.empty()) << Preview.warnings[0];
   ASSERT_EQ(Preview.starts.size(), 1u);
   EXPECT_EQ(Preview.starts[0].x, TOVARICK_START_X);
   EXPECT_EQ(Preview.starts[0].y, TOVARICK_START_Y);

   MapFile file;
   ASSERT_EQ(ReadTmxMap(map.c_str(), TmxLayerNames(), file), "");
   file.slope[7 * file.width + 10] = 1;   // under the body's right half at the start
   std::string text = EncodeTmxMap(file, "tiles.tsx", "collision.tsx");
   text.replace(text.find("x=\"160\""), 7, "x=\"200\"");
   WriteText(map, text);
   ASSERT_TRUE(LoadSources().empty()) << Preview.fault;
   ASSERT_EQ(Preview.starts.size(), 1u);
   EXPECT_EQ(Preview.starts[0].x, 400);

   std::vector<std::string> built;
   std::string data = TempPath("preview-warned-data");
   fs::remove_all(data);
   ASSERT_TRUE(BuildDataDir(map, dir, data, built).empty());
   ASSERT_EQ(built.size(), 3u);
   ASSERT_EQ(Preview.warnings.size(), built.size());
   for (size_t i = 0; i < built.size(); i++) {
      std::string said = Preview.warnings[i], checked = built[i];
      ASSERT_EQ(said.rfind("warning: " + map + ": ", 0), 0u) << said;
      EXPECT_EQ(said.substr(said.find(": ", 9)), checked.substr(checked.find(": ", 9))) << checked;
   }
   EXPECT_NE(Preview.warnings[0].find("overlaps a solid cell"), std::string::npos);
   EXPECT_NE(Preview.warnings[1].find("object 1 (\"start\") is at Tiled (200, 120)"), std::string::npos);
   EXPECT_NE(Preview.warnings[2].find("an invisible wall at Tiled (160, 112, 16 x 16), cells (10, 7) to (10, 7)"),
             std::string::npos);
}

// The goal the clear check searches toward is the map's object named goal,
// in world pixels; a map without one has none, and a broken save leaves the
// goal of the last good load, the level that stays installed.
TEST_F(PreviewReload, KnowsTheGoalOfTheLevelInstalledLast)
{
   const ReachRect goal = {8064, 576, 32, 96};   // Tiled (4032, 288, 16 x 48)
   auto expect = [](bool marked, const ReachRect &rect) {
      EXPECT_EQ(Preview.goal.fault, "");
      EXPECT_EQ(Preview.goal.marked, marked);
      EXPECT_EQ(std::vector<int>({Preview.goal.rect.x, Preview.goal.rect.y, Preview.goal.rect.w, Preview.goal.rect.h}),
                std::vector<int>({rect.x, rect.y, rect.w, rect.h}));
   };
   expect(true, goal);
   std::ifstream in(map);
   std::string text((std::istreambuf_iterator<char>(in)), {}), unmarked = text;
   size_t object = unmarked.find("name=\"goal\" x=");
   ASSERT_NE(object, std::string::npos);
   unmarked.replace(object, 11, "name=\"gaol\"");
   WriteText(map, unmarked);
   ASSERT_TRUE(LoadSources().empty()) << Preview.fault;
   expect(false, {});
   WriteText(map, text);
   ASSERT_TRUE(LoadSources().empty()) << Preview.fault;
   expect(true, goal);
   WriteText(map, text.substr(0, 400));
   ASSERT_FALSE(LoadSources().empty());
   expect(true, goal);
}

// Each broken save leaves the engine as the last good load made it, and the
// next good save clears the fault.
TEST_F(PreviewReload, ABrokenSaveKeepsTheLastGoodLevelUntilAGoodOne)
{
   struct Case {
      const char *name;
      std::string file;           // below the sources' directory
      std::string (*broken)(const std::string &dir);   // writes the broken file; returns what the fault names
   };
   const Case cases[] = {
      {"map cut short", "level1.tmx", [](const std::string &d) {
          WriteText(d + "/level1.tmx", "<?xml version=\"1.0\"?><map orientation=\"ortho");
          return d + "/level1.tmx: malformed XML";
       }},
      {"tileset gone", "tiles.tsx", [](const std::string &d) {
          fs::remove(d + "/tiles.tsx");
          return std::string("tileset \"tiles.tsx\"");
       }},
      {"background too small", "background.png", [](const std::string &d) {
          RgbaImage small = {320, 200, std::vector<unsigned char>(320 * 200 * 4, 255)};
          WritePngFile((d + "/background.png").c_str(), small);
          return d + "/background.png: the picture is 320x200, smaller than 640x240";
       }},
      {"strip not a PNG", "tovarick/walking.png", [](const std::string &d) {
          WriteText(d + "/tovarick/walking.png", "not a picture");
          return d + "/tovarick/walking.png";
       }},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.name);
      std::string saved = dir + "/saved";
      fs::copy_file(dir + "/" + c.file, saved, fs::copy_options::overwrite_existing);
      unsigned char *layer = EntityLayer;
      BITMAP *tile = TileBay[1];
      BITMAP *picture = background;
      BITMAP *frame = TovarickWalking.sprites.frames[0];
      Players[0].x = 400;
      std::string names = c.broken(dir);
      std::vector<std::string> faults = LoadSources();
      ASSERT_FALSE(faults.empty());
      EXPECT_NE(Preview.fault.find(names), std::string::npos) << Preview.fault;
      EXPECT_EQ(EntityLayer, layer);
      EXPECT_EQ(TileBay[1], tile);
      EXPECT_EQ(background, picture);
      EXPECT_EQ(TovarickWalking.sprites.frames[0], frame);
      EXPECT_EQ(Players[0].x, 400);
      fs::copy_file(saved, dir + "/" + c.file, fs::copy_options::overwrite_existing);
      EXPECT_TRUE(LoadSources().empty()) << Preview.fault;
      EXPECT_EQ(Preview.fault, "");
   }
}

// A load names every fault it met, one a line, as ledge-asset build does:
// start-up prints them all, and a reload's line on the screen counts them.
TEST_F(PreviewReload, EveryFaultOfALoadIsNamed)
{
   fs::remove(dir + "/tiles.png");
   fs::remove(dir + "/background.png");
   std::vector<std::string> faults = LoadSources();
   ASSERT_EQ(faults.size(), 2u) << Preview.fault;
   EXPECT_TRUE(HasLine(Preview.fault, dir + "/tiles.png: cannot open")) << Preview.fault;
   EXPECT_TRUE(HasLine(Preview.fault, dir + "/background.png: cannot open")) << Preview.fault;
   EXPECT_EQ(Preview.fault, FaultLines(faults));
   EXPECT_EQ(ScreenLines(Preview.fault, dir + "/", 80, MESSAGE_ROWS),
             std::vector<std::string>{"tiles.png: cannot open: No such file or directory (and 1 more on stderr)"});
}

// A FIFO saved in place of a picture would block its open for good: at
// start-up and on a reload alike it is a fault like any other, and the next
// good save loads again. A load that hangs is ended by the alarm, and the
// test fails on how the child died.
class PreviewReloadDeathTest : public PreviewReload {};

TEST_F(PreviewReloadDeathTest, APictureThatIsAFifoIsAFaultAndAGoodSaveRecovers)
{
   for (const char *file : {"tiles.png", "background.png", "tovarick/walking.png"}) {
      SCOPED_TRACE(file);
      std::string picture = dir + "/" + file;
      auto load = [&]() {
         alarm(10);
         fs::copy_file(picture, dir + "/saved", fs::copy_options::overwrite_existing);
         fs::remove(picture);
         mkfifo(picture.c_str(), 0600);
         std::vector<std::string> reload = LoadSources();
         std::fprintf(stderr, "reload: %s\n", Preview.fault.c_str());
         OpenSources(map);
         std::vector<std::string> start = LoadSources();
         std::fprintf(stderr, "start-up: %s\n", Preview.fault.c_str());
         fs::remove(picture);
         fs::copy_file(dir + "/saved", picture);
         std::fprintf(stderr, "saved again: %s\n", LoadSources().empty() ? "loaded" : Preview.fault.c_str());
         std::fflush(stderr);
         std::_Exit(reload.empty() || start.empty() ? 0 : 1);   // the fixture's frames are left unreleased
      };
      std::string fault = picture + ": cannot read: it is a FIFO, not a regular file\n";
      EXPECT_EXIT(load(), ::testing::ExitedWithCode(1),
                  "^reload: " + fault + "start-up: " + fault + "saved again: loaded\n$");
   }
}

// After a reload, whose new pictures may take the old ones' addresses, the
// game's fast composition still draws exactly its plain one.
TEST_F(PreviewReload, AfterAReloadTheFastFrameIsThePlainOne)
{
   for (int tile : {40, 41, 42}) {   // each reload frees the pictures of the one before
      SaveBackCell(12, 6, tile);
      ASSERT_TRUE(LoadSources().empty()) << Preview.fault;
   }
   const int cameras[][2] = {{0, 0}, {200, 100}, {1300, 320}};
   for (const auto &camera : cameras) {
      camerax = camera[0];
      cameray = camera[1];
      Players[0].x = camerax + 300;
      Players[0].y = cameray + 200;
      ComposeFrame();
      std::vector<int> plain;
      for (int y = 0; y < SCREEN_H_PIXELS; y++)
         for (int x = 0; x < SCREEN_W_PIXELS; x++)
            plain.push_back(getpixel(Buffer, x, y));
      clear_to_color(Buffer, 0);
      ComposeFrameFast();
      size_t differing = 0, i = 0;
      for (int y = 0; y < SCREEN_H_PIXELS; y++)
         for (int x = 0; x < SCREEN_W_PIXELS; x++)
            differing += getpixel(Buffer, x, y) != plain[i++];
      EXPECT_EQ(differing, 0u) << "camera " << camerax << "," << cameray;
   }
}

// What the preview installs from the sources draws exactly what the game
// loads from the data directory the build made of the same sources.
TEST_F(PreviewReload, InstallsWhatTheGameLoadsPixelForPixel)
{
   BITMAP *tiles[TILE_COUNT];
   for (int t = 0; t < TILE_COUNT; t++)
      tiles[t] = TileBay[t];
   BITMAP *picture = background;
   SpriteSet sets[TOVARICK_ANIMATIONS];
   for (int i = 0; i < TOVARICK_ANIMATIONS; i++)
      sets[i] = TovarickFiles[i].animation->sprites;
   std::vector<unsigned char> entity(EntityLayer, EntityLayer + mapxsize * mapysize);

   std::string data = BuildPath("data");
   ASSERT_TRUE(fs::exists(data)) << "the build's data/ is missing";
   fs::path here = fs::current_path();
   fs::current_path(BuildPath(""));
   LoadMap(LevelMapPath);
   LoadTLE(TileSetPath);
   LoadBackground(BackgroundPath);
   LoadAnimations();
   fs::current_path(here);

   auto same = [](BITMAP *a, BITMAP *b) {
      if (a->w != b->w || a->h != b->h)
         return false;
      for (int y = 0; y < a->h; y++)
         for (int x = 0; x < a->w; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y))
               return false;
      return true;
   };
   EXPECT_EQ(entity, std::vector<unsigned char>(EntityLayer, EntityLayer + mapxsize * mapysize));
   for (int t = 0; t < TILE_COUNT; t++)
      EXPECT_TRUE(same(tiles[t], TileBay[t])) << "tile " << t;
   EXPECT_TRUE(same(picture, background));
   for (int i = 0; i < TOVARICK_ANIMATIONS; i++) {
      const SpriteSet &game = TovarickFiles[i].animation->sprites;
      ASSERT_EQ(sets[i].lastframe, game.lastframe) << TovarickFiles[i].path;
      for (int f = 0; f <= game.lastframe; f++)
         EXPECT_TRUE(same(sets[i].frames[f], game.frames[f])) << TovarickFiles[i].path << " frame " << f;
   }
   for (BITMAP *tile : tiles)
      destroy_bitmap(tile);
   destroy_bitmap(picture);
   for (const SpriteSet &set : sets)
      DestroySpriteSet(set);
}

// ---------------------------------------------------------------------------
// The fault lines: name files as they stand beside the map, and wrap at
// spaces onto as many lines as the fault needs, up to the rows given.
// ---------------------------------------------------------------------------
TEST(PreviewScreenLines, ShortenPathsAndWrapToTheScreen)
{
   typedef std::vector<std::string> Lines;
   struct Case {
      std::string fault, dir;
      size_t columns, rows;
      Lines lines;
   };
   const std::string eighty(80, 'x');
   const Case cases[] = {
      {"/a/b/level1.tmx: malformed XML", "/a/b/", 80, 20, {"level1.tmx: malformed XML"}},
      {"/a/b/tiles.tsx (/a/b/tiles.tsx): cannot open", "/a/b/", 80, 20, {"tiles.tsx (tiles.tsx): cannot open"}},
      {"x/level1.tmx: fault", "./", 80, 20, {"x/level1.tmx: fault"}},
      {"level1.tmx: one\nlevel1.tmx: two\nlevel1.tmx: three\n", "", 80, 20, {"level1.tmx: one (and 2 more on stderr)"}},
      {"a.tmx: \tfault", "", 80, 20, {"a.tmx:  fault"}},
      {eighty, "", 80, 20, {eighty}},
      {"level1.tmx: a fault far too long", "", 16, 20, {"level1.tmx: a", "fault far too", "long"}},
      {"level1.tmx: a fault  far", "", 13, 20, {"level1.tmx: a", "fault  far"}},
      {"abcdefghijklmnopqrst uv", "", 8, 20, {"abcdefgh", "ijklmnop", "qrst uv"}},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xE2\x82\xAC", "", 3, 20, {"\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9 \xE2\x82\xAC"}},
      {"level1.tmx: a fault far too long", "", 16, 2, {"level1.tmx: a", "fault far too..."}},
      {"one two three", "", 5, 2, {"one", "tw..."}},
   };
   for (const Case &c : cases)
      EXPECT_EQ(ScreenLines(c.fault, c.dir, c.columns, c.rows), c.lines) << c.fault;
}

// ---------------------------------------------------------------------------
// Overlays on Buffer.
// ---------------------------------------------------------------------------
TEST(PreviewOverlay, TintsSolidCellsOnlyAndDrawsTheLineOverTheTop)
{
   StartHeadless();
   UseMap({"#.......................",
           "........................",
           ".#......................",
           "........................",
           "........................",
           "........................",
           "........................",
           "........................",
           "........................",
           "........................",
           "........................",
           "........................",
           "........................",
           "........................",
           "........................",
           "........................"});
   camerax = 32;
   cameray = 32;
   int grey = Colour(100, 100, 100);
   clear_to_color(Buffer, grey);
   DrawSolidCells();
   int tinted = PixelAt(16, 48);   // inside cell (1, 2), on the screen at (0, 32)
   EXPECT_GT(getr(tinted), 100);
   EXPECT_LT(getg(tinted), 100);
   EXPECT_EQ(PixelAt(48, 48), grey);   // passable cell (2, 2)
   EXPECT_EQ(PixelAt(100, 200), grey);
   DrawMessageLines({"level1.tmx: fault", "on two lines"}, 0);
   EXPECT_EQ(PixelAt(636, 2), Colour(96, 0, 0));
   EXPECT_EQ(PixelAt(636, 2 * LINE_HEIGHT - 1), Colour(96, 0, 0));   // the second line's
   EXPECT_EQ(PixelAt(636, 2 * LINE_HEIGHT), grey);   // below the strip
}

// The game's start as a filled square wherever the camera is, and each
// start object as an outline around its place; nothing else is drawn.
TEST(PreviewOverlay, MarksTheStartAndOutlinesTheStartObjects)
{
   StartHeadless();
   camerax = 100;
   cameray = 40;
   int grey = Colour(100, 100, 100), green = Colour(ReachStart.r, ReachStart.g, ReachStart.b);
   clear_to_color(Buffer, grey);
   DrawStartMarks({{"1", TOVARICK_START_X, TOVARICK_START_Y}, {"2", 200, 120}, {"3", 1e300, -1e300}});
   EXPECT_EQ(PixelAt(TOVARICK_START_X - 100, TOVARICK_START_Y - 40), green);   // the start's square
   EXPECT_EQ(PixelAt(TOVARICK_START_X - 100 - 8, TOVARICK_START_Y - 40), green);   // its object's outline
   EXPECT_EQ(PixelAt(100 - 8, 80), green);   // the outline of the object at (200, 120)
   EXPECT_EQ(PixelAt(100 + 8, 80 - 8), green);
   EXPECT_EQ(PixelAt(100, 80), grey);        // inside it, nothing
   EXPECT_EQ(PixelAt(400, 400), grey);
}

// ---------------------------------------------------------------------------
// Keys of the tool.
// ---------------------------------------------------------------------------
TEST(PreviewKeys, AreNotTheGamesAndActOncePerPress)
{
   StartHeadless();
   const int game[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_X, KEY_C, KEY_ESC, KEY_D};
   for (const ToolKey &tool : ToolKeys)
      for (int code : game)
         EXPECT_NE(tool.code, code) << tool.name;
   const char held[] = {1, 1, 0, 1};
   const bool pressed[] = {true, false, false, true};
   bool now[TOOL_KEYS];
   key[ToolKeys[TOOL_SOLID].code] = 0;
   SampleToolKeys(now);
   for (int i = 0; i < 4; i++) {
      key[ToolKeys[TOOL_SOLID].code] = held[i];
      SampleToolKeys(now);
      EXPECT_EQ(now[TOOL_SOLID], pressed[i]) << "sampling " << i;
      EXPECT_FALSE(now[TOOL_RESTART]);
   }
   key[ToolKeys[TOOL_SOLID].code] = 0;
}

// ---------------------------------------------------------------------------
// Recording: the replay reader reads back every recorded tick.
// ---------------------------------------------------------------------------
TEST(PreviewRecording, WritesEveryTickAsTheReplayReaderReadsIt)
{
   std::string path = TempPath("recorded.replay");
   RecordTick(ControlState{KEY_HELD, 0, 0, 0, 0, 0});   // not recording: dropped
   StartRecording(path, "level1");
   const ControlState ticks[] = {
      {0, 0, 0, 0, 0, 0}, {0, 0, 0, KEY_HELD, 0, 0}, {0, 0, 0, KEY_HELD, KEY_HELD, KEY_HELD}};
   for (const ControlState &keys : ticks)
      RecordTick(keys);
   ASSERT_EQ(StopRecording(), "");
   RecordTick(ticks[1]);   // stopped: dropped
   Replay replay;
   ASSERT_EQ(ReadReplayFile(path.c_str(), replay), "");
   ASSERT_EQ(replay.ticks.size(), 3u);
   for (size_t i = 0; i < 3; i++)
      EXPECT_EQ(FormatKeys(replay.ticks[i]), FormatKeys(ticks[i])) << "tick " << i;
   ASSERT_EQ(replay.sections.size(), 1u);
   EXPECT_EQ(replay.sections[0].name, "level1");
   EXPECT_EQ(replay.sections[0].firsttick, 0);
}

TEST(PreviewRecording, AReplayThatCannotBeWrittenIsAFault)
{
   StartRecording(TempPath("no/such/dir/x.replay"), "level1");
   RecordTick(ControlState{});
   EXPECT_NE(StopRecording().find("no/such/dir/x.replay"), std::string::npos);
   EXPECT_FALSE(Recorder.on);
}

// A recording never goes over a file: each takes the first free name, and
// says which; one that starts over keeps its name and its section.
TEST(PreviewRecording, NeverOverwritesAFile)
{
   std::string dir = TempPath("names");
   fs::create_directories(dir + "/taken.replay");
   WriteText(dir + "/rec", "kept");
   struct Case {
      std::string wanted, chosen;
   };
   const Case cases[] = {
      {"free.replay", "free.replay"},
      {"taken.replay", "taken-2.replay"},   // a directory takes the name too
      {"rec", "rec-2"},
   };
   for (const Case &c : cases)
      EXPECT_EQ(FreeReplayPath(dir + "/" + c.wanted), dir + "/" + c.chosen) << c.wanted;

   std::string path = dir + "/level1.replay";
   WriteText(path, "# kept\n");
   std::vector<std::string> written;
   for (int take = 0; take < 2; take++) {
      StartRecording(path, "level1");
      RecordTick(ControlState{});
      StartRecording(Recorder.path, Recorder.replay.sections[0].name);   // R: the recording starts over
      RecordTick(ControlState{0, 0, 0, KEY_HELD, 0, 0});
      ASSERT_EQ(StopRecording(), "");
      written.push_back(Recorder.path);
      Replay replay;
      ASSERT_EQ(ReadReplayFile(Recorder.path.c_str(), replay), "") << Recorder.path;
      ASSERT_EQ(replay.ticks.size(), 1u) << Recorder.path;
      EXPECT_EQ(FormatKeys(replay.ticks[0]), "r");
      ASSERT_EQ(replay.sections.size(), 1u);
      EXPECT_EQ(replay.sections[0].name, "level1");
   }
   EXPECT_EQ(written, (std::vector<std::string>{dir + "/level1-2.replay", dir + "/level1-3.replay"}));
   std::ifstream kept(path);
   EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "# kept\n");
}

// ---------------------------------------------------------------------------
// The reachable area: a room with a floor, searched from the start position.
// ---------------------------------------------------------------------------
TEST(PreviewReach, MarksWherePlayerCanStandAndNothingInsideTheFloor)
{
   StartHeadless();
   SetupPlayerInfo();
   std::vector<std::string> rows(16, "#......................#");
   rows[9] = rows[10] = std::string(24, '#');
   UseMap(rows);
   SetCharacter(0, 0);   // at (320, 240), over the floor whose top row is y 288
   Player before = Players[0];
   StartReachOverlay();
   while (!StepReachOverlay())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
   EXPECT_EQ(Reach.fault, "");
   EXPECT_EQ(Players[0].x, before.x);   // the search leaves the player alone
   EXPECT_EQ(Players[0].y, before.y);
   EXPECT_TRUE(ReachMarked(320, 240));  // where it starts
   int left = 0, right = 0, under = 0;
   for (int x = 0; x < 24 * 32; x++) {
      left += x < 200 && ReachMarked(x, 287);
      right += x > 500 && ReachMarked(x, 287);
      for (int y = 288; y < 16 * 32; y++)
         under += ReachMarked(x, y);
   }
   EXPECT_GT(left, 0);    // walked to on the floor, both ways
   EXPECT_GT(right, 0);
   EXPECT_EQ(under, 0);   // never inside the floor
   EXPECT_NE(DescribeReach().find(", all found"), std::string::npos) << DescribeReach();

   camerax = cameray = 0;
   int grey = Colour(100, 100, 100);
   clear_to_color(Buffer, grey);
   DrawReachOverlay();
   EXPECT_NE(PixelAt(320, 240), grey);
   EXPECT_EQ(PixelAt(320, 300), grey);
   StopReachOverlay();
   EXPECT_FALSE(Reach.on);
   EXPECT_FALSE(ReachMarked(320, 240));
}

// ---------------------------------------------------------------------------
// The clear check: a room with a floor, the game's start in it and a goal
// on the floor to its right, searched until the verdict is known.
// ---------------------------------------------------------------------------
static void UseGoalRoom(bool walled)
{
   std::vector<std::string> rows(16, "#......................#");
   rows[9] = rows[10] = std::string(24, '#');
   for (int row = 0; walled && row < 9; row++)
      rows[size_t(row)][14] = '#';   // from the map's top to the floor: nothing passes
   UseMap(rows);
}

static const ReachRect RoomGoal = {576, 256, 32, 32};   // cell (18, 8), on the floor

static std::string CheckToTheEnd(const MarkedGoal &goal, const ReachOptions &options)
{
   StartClearCheck(goal, options);
   while (!StepClearCheck())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
   return DescribeClearCheck();
}

TEST(PreviewClearCheck, TellsWhetherTheLevelCanBeFinishedFromTheGamesStart)
{
   StartHeadless();
   SetupPlayerInfo();
   ReachOptions few = PreviewSearchOptions();
   few.maxstates = 50;
   struct Case {
      const char *name;
      bool walled;
      MarkedGoal goal;
      ReachOptions options;
      const char *line;   // a regular expression of the whole line
   };
   const Case cases[] = {
      {"too few states", false, {true, RoomGoal, ""}, few,
       "cannot tell: the check gave up at its limit of 50 states"},
      {"reachable", false, {true, RoomGoal, ""}, PreviewSearchOptions(),
       "can be finished: ([0-9]+) ticks \\(([0-9]+)\\.([0-9]) s of play\\)"},
      {"too few states, the way found before still there", false, {true, RoomGoal, ""}, few,
       "can be finished: in at most [0-9]+ ticks; the check gave up at its limit of 50 states before finding fewer"},
      {"walled off", true, {true, RoomGoal, ""}, PreviewSearchOptions(),
       "cannot be finished: nearest point 72\\.0 Tiled pixels from the goal"},
      {"no goal", false, {false, {}, ""}, PreviewSearchOptions(), "can be finished: no goal marked"},
      {"objects unreadable", false, {false, {}, "room.tmx: object 3: no width"}, PreviewSearchOptions(),
       "cannot tell: room\\.tmx: object 3: no width"},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.name);
      UseGoalRoom(c.walled);
      Players[0] = Player();
      Players[0].x = 100;   // the preview's player, wherever it went
      std::smatch match;
      std::string line = CheckToTheEnd(c.goal, c.options);
      ASSERT_TRUE(std::regex_match(line, match, std::regex(c.line))) << line;
      EXPECT_EQ(Players[0].x, 100);   // the check starts where the game starts, on a player of its own
      if (match.size() == 4) {   // the seconds are the ticks at 60 a second, to a tenth
         int ticks = std::stoi(match[1]), tenths = std::stoi(match[2]) * 10 + std::stoi(match[3]);
         EXPECT_GT(ticks, 0);
         EXPECT_EQ(ticks, Check.background.search->ticks);
         EXPECT_EQ(tenths, (ticks * 10 + 30) / 60);
      }
      std::string told = ReportClearCheck();
      EXPECT_EQ(told.rfind(line, 0), 0u) << told;   // stdout says the same, and where the nearest point is
      if (c.walled) {
         EXPECT_NE(told.find("72.0 Tiled pixels (144.0 world pixels) from the goal"), std::string::npos) << told;
      }
   }
   StopClearCheck();
   EXPECT_EQ(DescribeClearCheck(), "");
}

// The keys of the last way found are tried on each level checked after it:
// where they still take the game's start into the goal the line says at
// once that the level can be finished, and the search then gives the
// fewest ticks; a level they no longer finish is checked as any other.
TEST(PreviewClearCheck, TheLastWayFoundToldAtOnceWhileItStillWorks)
{
   StartHeadless();
   SetupPlayerInfo();
   UseGoalRoom(false);
   std::smatch first;
   std::string line = CheckToTheEnd({true, RoomGoal, ""}, PreviewSearchOptions());
   ASSERT_TRUE(std::regex_match(line, first, std::regex("can be finished: ([0-9]+) ticks .*"))) << line;

   std::vector<std::string> rows(16, "#......................#");
   rows[9] = rows[10] = std::string(24, '#');
   rows[1][1] = '#';   // a block in a corner the way never comes near
   UseMap(rows);
   StartClearCheck({true, RoomGoal, ""}, PreviewSearchOptions());
   EXPECT_TRUE(ClearCheckKnows());
   EXPECT_EQ(DescribeClearCheck(), "can be finished: in at most " + first[1].str() + " ticks; looking for fewer");
   while (!StepClearCheck())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
   EXPECT_EQ(DescribeClearCheck().rfind("can be finished: " + first[1].str() + " ticks ", 0), 0u) << DescribeClearCheck();

   UseGoalRoom(true);   // walled off: the way no longer gets there
   StartClearCheck({true, RoomGoal, ""}, PreviewSearchOptions());
   EXPECT_EQ(Check.within, -1);
   EXPECT_EQ(DescribeClearCheck().rfind("can be finished", 0), std::string::npos) << DescribeClearCheck();
   StopClearCheck();
}

// Until its verdict is taken the line tells how far the search has come;
// a check stopped halfway, as a save stops it, says nothing more.
TEST(PreviewClearCheck, SaysHowFarItHasComeUntilItIsDoneAndStopsWhenAsked)
{
   StartHeadless();
   SetupPlayerInfo();
   UseGoalRoom(false);
   const MarkedGoal further = {true, {RoomGoal.x + 64, RoomGoal.y, 32, 32}, ""};   // past any way found before to RoomGoal
   StartClearCheck(further, PreviewSearchOptions());
   EXPECT_TRUE(std::regex_match(DescribeClearCheck(), std::regex("checking: (no way shorter than [0-9]+ ticks yet|working out the fewest ticks from every place)")))
      << DescribeClearCheck();
   StopClearCheck();
   EXPECT_FALSE(Check.on);
   EXPECT_EQ(DescribeClearCheck(), "");
   EXPECT_EQ(CheckToTheEnd(further, PreviewSearchOptions()).rfind("can be finished: ", 0), 0u);
   StopClearCheck();
}
