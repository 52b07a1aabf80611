// Start-up without a screen, the game's data, and the scenes the frame
// benchmarks draw: the level's section pictures and synthetic maps.
#include "bench.h"

#include <allegro.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "game/loop.h"
#include "game/screen.h"
#include "level/camera.h"
#include "level/map.h"
#include "level/tiles.h"
#include "runtime/buffer.h"
#include "runtime/input.h"
#include "runtime/paths.h"
#include "sprites/animation.h"

namespace {

std::vector<std::pair<int, void (*)(void)>> &Registrars(void)
{
   static std::vector<std::pair<int, void (*)(void)>> registrars;
   return registrars;
}

std::vector<Scene> AllScenes;   // the level's scenes, then the synthetic ones; StartBenchmarks fills it
Replay LevelPlay;               // the recorded play-through; StartBenchmarks reads it
std::string BuildDir;           // the build tree the data come from; StartBenchmarks sets it

// A graphics driver record with no retrace wait: UpdateScreen's vsync then
// returns at once, and the frame costs its drawing and its copy alone.
GFX_DRIVER NoRetrace;

// Synthetic maps: cells, and a camera off the cell grid with every visited
// cell inside the map.
enum { SYNTHETIC_W = 40, SYNTHETIC_H = 30, SYNTHETIC_CAMX = 100, SYNTHETIC_CAMY = 70 };

Scene CaptureScene(const std::string &name, bool level)
{
   Scene scene;
   scene.name = name;
   scene.level = level;
   scene.grid = CurrentGrid();
   scene.player = Players[0];
   scene.camerax = camerax;
   scene.cameray = cameray;
   return scene;
}

// ---------------------------------------------------------------------------
// AddLevelScenes
// Plays the recorded play-through and keeps the state after each tick marked
// as a section's picture, named by its section.
// ---------------------------------------------------------------------------
void AddLevelScenes(void)
{
   const Replay &replay = LevelPlay;
   StartLevel();
   size_t shot = 0;
   for (size_t tick = 0; tick < replay.ticks.size() && shot < replay.shots.size(); tick++) {
      Controls = replay.ticks[tick];
      StepGame();
      for (; shot < replay.shots.size() && replay.shots[shot] == int(tick); shot++) {
         std::string section = "level";
         for (const ReplaySection &s : replay.sections)
            if (s.firsttick <= int(tick))
               section = s.name;
         AllScenes.push_back(CaptureScene(section, true));
      }
   }
   StartLevel();
}

// ---------------------------------------------------------------------------
// AddSyntheticScene
// A map whose back and front cells hold, in the given share, tiles of the
// kind given (RUNS_OPAQUE or RUNS_MASKED) and otherwise tile 0; the character standing in the middle of the view.
// ---------------------------------------------------------------------------
void AddSyntheticScene(const std::string &name, int kind, int percent)
{
   std::vector<int> tiles;
   for (int t = 1; t < TILE_COUNT; t++)
      if (TileRuns[t].kind == kind)
         tiles.push_back(t);
   if (tiles.empty()) {
      std::fprintf(stderr, "the tile set has no tile for the scene \"%s\"\n", name.c_str());
      std::exit(1);
   }
   mapxsize = SYNTHETIC_W;
   mapysize = SYNTHETIC_H;
   EntityLayer = CreateLayer(mapxsize, mapysize);
   SlopeTable = CreateLayer(mapxsize, mapysize);
   ForegroundLayer = CreateLayer(mapxsize, mapysize);
   unsigned seed = 12345;
   for (int k = 0; k < mapxsize * mapysize; k++) {
      unsigned char *layers[2] = {EntityLayer, ForegroundLayer};
      for (unsigned char *layer : layers) {
         seed = seed * 1103515245u + 12345u;
         bool pick = int((seed >> 16) % 100) < percent;
         layer[k] = pick ? tiles[(seed >> 8) % tiles.size()] : 0;
      }
      SlopeTable[k] = 0;
   }
   StartLevel();
   camerax = SYNTHETIC_CAMX;
   cameray = SYNTHETIC_CAMY;
   Players[0].x = camerax + 320;
   Players[0].y = cameray + 300;
   Players[0].action = ACTION_STANDING;
   Players[0].direction = 1;
   AllScenes.push_back(CaptureScene(name, false));
}

void AddSyntheticScenes(void)
{
   Grid level = CurrentGrid();
   const int percents[] = {0, 25, 50, 75, 100};
   for (int percent : percents)
      AddSyntheticScene("masked " + std::to_string(percent) + " %", RUNS_MASKED, percent);
   AddSyntheticScene("opaque 100 %", RUNS_OPAQUE, 100);
   UseGrid(level);
}

}  // namespace

int AddBenchmarkGroup(int rank, void (*registrar)(void))
{
   Registrars().push_back({rank, registrar});
   return 0;
}

void RegisterBenchmarkGroups(int from, int to)
{
   std::stable_sort(Registrars().begin(), Registrars().end(),
                    [](const auto &a, const auto &b) { return a.first < b.first; });
   for (const auto &group : Registrars())
      if (group.first >= from && group.first < to)
         group.second();
}

std::string SourcePath(const std::string &rest)
{
   return std::string(LEDGE_SOURCE_DIR) + "/" + rest;
}

std::string BuildPath(const std::string &rest)
{
   return BuildDir + "/" + rest;
}

// ---------------------------------------------------------------------------
// StartBenchmarks
// The game's loaders read ./data/, so the program works in the build tree.
// ---------------------------------------------------------------------------
void StartBenchmarks(const char *builddir)
{
   BuildDir = builddir;
   if (chdir(builddir) != 0) {
      std::perror(builddir);
      std::exit(1);
   }
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
      std::fprintf(stderr, "cannot install the library: %s\n", allegro_error);
      std::exit(1);
   }
   set_color_depth(16);
   CreateBuffer();
   screen = create_bitmap(SCREEN_W_PIXELS, SCREEN_H_PIXELS);
   gfx_driver = &NoRetrace;
   SetupPlayerInfo();
   LoadMap(LevelMapPath);
   LoadTLE(TileSetPath);
   LoadAnimations();
   LoadBackground(BackgroundPath);
   std::string error = ReadReplayFile(SourcePath("tests/level/level1.replay").c_str(), LevelPlay);
   if (!error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
   }
   AddLevelScenes();
   AddSyntheticScenes();
}

const std::vector<Scene> &Scenes(void)
{
   return AllScenes;
}

void UseScene(const Scene &scene)
{
   UseGrid(scene.grid);
   Players[0] = scene.player;
   camerax = scene.camerax;
   cameray = scene.cameray;
}

Grid CurrentGrid(void)
{
   return Grid{mapxsize, mapysize, EntityLayer, SlopeTable, ForegroundLayer};
}

void UseGrid(const Grid &grid)
{
   mapxsize = grid.mapxsize;
   mapysize = grid.mapysize;
   EntityLayer = grid.entity;
   SlopeTable = grid.slope;
   ForegroundLayer = grid.foreground;
}

// The level as start-up leaves it, slot 0 placed.
void StartLevel(void)
{
   Players[0] = Player();
   SetupPlayerInfo();
   SetCharacter(0, 0);
   camerax = 0;
   cameray = 0;
}

const Replay &LevelReplay(void)
{
   return LevelPlay;
}
