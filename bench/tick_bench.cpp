// One logic tick: the level's recorded play-through, and flat maps of
// growing width walked and jumped across; the body probe on its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench.h"
#include "game/loop.h"
#include "level/camera.h"
#include "level/map.h"
#include "players/collision.h"
#include "replay_file.h"
#include "runtime/input.h"

namespace {

struct Run {
   std::vector<ControlState> ticks;   // the keys of each tick
   int mapxsize, mapysize;            // cells
   unsigned char *entity, *slope, *foreground;
};

Run LevelRun, *FlatRuns[8];
std::vector<std::pair<int, int>> Probes;   // slot 0's positions along the play-through

void UseRun(const Run &run)
{
   mapxsize = run.mapxsize;
   mapysize = run.mapysize;
   EntityLayer = run.entity;
   SlopeTable = run.slope;
   ForegroundLayer = run.foreground;
}

void StartRun(void)
{
   Players[0] = Player();
   SetupPlayerInfo();
   SetCharacter(0, 0);
   camerax = cameray = 0;
}

// Every tick of the run from start-up; the time of one iteration divided by
// the ticks is the time of a tick.
void Ticks(benchmark::State &state, const Run *run)
{
   UseRun(*run);
   for (auto _ : state) {
      state.PauseTiming();
      StartRun();
      state.ResumeTiming();
      for (const ControlState &keys : run->ticks) {
         Controls = keys;
         StepGame();
      }
      benchmark::DoNotOptimize(Players[0]);
   }
   state.counters["ticks"] = double(run->ticks.size());
}

void Probe(benchmark::State &state)
{
   UseRun(LevelRun);
   StartRun();
   for (auto _ : state)
      for (const auto &at : Probes)
         benchmark::DoNotOptimize(CollisionAt(0, at.first, at.second));
   state.counters["probes"] = double(Probes.size());
}

// ---------------------------------------------------------------------------
// FlatRun
// A floor two cells thick under open air, width cells across and 15 down,
// and 1200 ticks of walking right and left with a jump now and then.
// ---------------------------------------------------------------------------
Run *FlatRun(int width)
{
   Run *run = new Run;
   run->mapxsize = width;
   run->mapysize = 15;
   run->entity = CreateLayer(width, 15);
   run->slope = CreateLayer(width, 15);
   run->foreground = CreateLayer(width, 15);
   for (int k = 0; k < width * 15; k++) {
      run->entity[k] = run->foreground[k] = 0;
      run->slope[k] = k / width >= 13 ? 1 : 0;
   }
   const char *pattern[] = {"r", "r", "r", "rx", "rx", "r", "l", "l", "lx", "l"};
   for (int t = 0; t < 1200; t++) {
      ControlState keys = {};
      if (!ParseKeys(pattern[(t / 20) % 10], keys))
         std::abort();
      run->ticks.push_back(keys);
   }
   return run;
}

void RegisterTickBenchmarks(void)
{
   Replay replay;
   std::string error = ReadReplayFile(SourcePath("tests/level/level1.replay").c_str(), replay);
   if (!error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
   }
   LevelRun = {replay.ticks, mapxsize, mapysize, EntityLayer, SlopeTable, ForegroundLayer};
   StartRun();
   for (const ControlState &keys : LevelRun.ticks) {
      Controls = keys;
      StepGame();
      Probes.push_back({Players[0].x, Players[0].y + 1});
   }
   StartRun();
   benchmark::RegisterBenchmark("tick/level", Ticks, &LevelRun);
   benchmark::RegisterBenchmark("tick/probe", Probe);
   const int widths[] = {20, 160, 1280, 10240};
   for (int i = 0; i < 4; i++) {
      FlatRuns[i] = FlatRun(widths[i]);
      benchmark::RegisterBenchmark(("tick/flat " + std::to_string(widths[i])).c_str(), Ticks,
                                   FlatRuns[i]);
   }
}

const int registered = AddBenchmarkGroup(2, RegisterTickBenchmarks);

}  // namespace
