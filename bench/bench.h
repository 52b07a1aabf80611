// The benchmark program's shared pieces: the library without a screen, the
// game's data, the scenes every frame benchmark draws, and the summary table.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "players/player.h"
#include "replay_file.h"

// A map the benchmarks keep for the whole run and put in place of the
// level's grid by its pointers: nothing is copied or released.
struct Grid {
   int mapxsize, mapysize;        // cells
   unsigned char *entity;         // back layer
   unsigned char *slope;          // collision layer
   unsigned char *foreground;     // front layer
};

// One picture of the game: a map, slot 0 and the camera.
struct Scene {
   std::string name;              // "meadow", "masked 25 %" ...
   bool level;                    // a scene of the built-in level (the goals apply)
   Grid grid;                     // the map
   Player player;                 // slot 0
   int camerax, cameray;          // the camera
};

// -------------------------
// Benchmark groups: each source adds a function that registers its
// benchmarks once the data are loaded. Groups of rank RANK_LOADS and above
// replace the loaded data and run on their own, after all the others.
enum { RANK_LOADS = 9 };
int AddBenchmarkGroup(int rank, void (*registrar)(void));   // Keep registrar for RegisterBenchmarkGroups; returns 0
void RegisterBenchmarkGroups(int from, int to);             // Call the registrars of ranks from ... to - 1, by rank, then in the order added

// -------------------------
// Start-up and the game's data, loaded once from the build's data/.
void StartBenchmarks(const char *builddir);   // Headless library at 16 bits, Buffer, a memory bitmap for screen; data loaded from builddir/data
const std::vector<Scene> &Scenes(void);       // The level's section scenes, then the synthetic maps
void UseScene(const Scene &scene);            // Put the scene's map, slot 0 and camera in place
Grid CurrentGrid(void);                       // The level's grid as it stands
void UseGrid(const Grid &grid);               // Make grid the level's grid
void StartLevel(void);                        // Slot 0 as start-up places it, the camera at (0, 0)
const Replay &LevelReplay(void);              // The recorded play-through of the built-in level, read once by StartBenchmarks
std::string SourcePath(const std::string &rest);   // rest below the source tree's top
std::string BuildPath(const std::string &rest);    // rest below the build tree's top

// -------------------------
// Results, as the summary reads them: median seconds per iteration by
// benchmark name, and figures measured outside Google Benchmark.
extern std::map<std::string, double> Medians;   // written by the reporter in main.cpp
extern std::map<std::string, double> Figures;   // written by the measurements that do not time iterations
void PrintSummary(void);                         // The one table of the run, with the ratios and the goals

// -------------------------
// The private X server, and the running game's processor time under it.
std::string StartXvfb(const std::string &state);   // A private X server with its state in the folder state: its DISPLAY (":N"), or "" when none could start
void StopXvfb(const std::string &state);           // Stop the X server StartXvfb started there
void MeasureGameCpu(double seconds);   // Figures "cpu/game" and "cpu/minimal": share of one core over seconds each
void MeasurePreviewVerdicts(void);     // Figures "preview/...": seconds from a save to ledge-preview's verdict on two processors
