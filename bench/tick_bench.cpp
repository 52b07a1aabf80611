// One logic tick: the level's recorded play-through, and flat maps of
// growing width walked and jumped across; the body probe on its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench.h"
#include "game/loop.h"
#include "level/map.h"
#include "players/collision.h"
#include "runtime/input.h"

namespace {

struct Run {
   std::vector<ControlState> ticks;   // the keys of each tick
   Grid grid;                         // the map they are played on
};

Run LevelRun, *FlatRuns[8];
std::vector<std::pair<int, int>> Probes;   // slot 0's positions along the play-through

// Every tick of the run from start-up; the time of one iteration divided by
// the ticks is the time of a tick.
void Ticks(benchmark::State &state, const Run *run)
{
   UseGrid(run->grid);
   for (auto _ : state) {
      state.PauseTiming();
      StartLevel();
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
   UseGrid(LevelRun.grid);
   StartLevel();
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
   Grid &grid = run->grid;
   grid = Grid{width, 15, CreateLayer(width, 15), CreateLayer(width, 15), CreateLayer(width, 15)};
   for (int k = 0; k < width * 15; k++) {
      grid.entity[k] = grid.foreground[k] = 0;
      grid.slope[k] = k / width >= 13 ? 1 : 0;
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
   LevelRun = {LevelReplay().ticks, CurrentGrid()};
   StartLevel();
   for (const ControlState &keys : LevelRun.ticks) {
      Controls = keys;
      StepGame();
      Probes.push_back({Players[0].x, Players[0].y + 1});
   }
   StartLevel();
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
