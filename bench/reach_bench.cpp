// The reach search: states a second from the built-in level's start, and the
// whole search until the goal, set beside the hand-recorded play-through.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "asset/reach.h"
#include "asset/reachlevel.h"
#include "asset/tmx.h"
#include "bench.h"
#include "level/map.h"

namespace {

enum { STATES_PER_ITERATION = 1 << 20 };   // states expanded in one iteration of reach/states

MapFile LevelMap;          // the built-in level as its Tiled source holds it
ReachMarks LevelMarks;  // its goal and sections

// The level from its Tiled source, in place of the grid the other benchmarks
// use; slot 0 as start-up places it.
Player StartLevelMap(void)
{
   UseGrid(Grid{LevelMap.width, LevelMap.height, LevelMap.entity.data(), LevelMap.slope.data(),
                LevelMap.foreground.data()});
   StartLevel();
   return Players[0];
}

// The first million states or so from the start, found afresh each time.
void States(benchmark::State &state)
{
   Player start = StartLevelMap();
   uint64_t explored = 0;
   for (auto _ : state) {
      ReachSearch search;
      ReachOptions options;
      options.hasgoal = true;
      options.goal = LevelMarks.goal;
      options.maxstates = STATES_PER_ITERATION;
      StartReachSearch(search, {start}, options);
      RunReachSearch(search);
      explored += search.explored;
      benchmark::DoNotOptimize(search.found);
   }
   state.counters["states"] = benchmark::Counter(double(explored), benchmark::Counter::kIsRate);
}

// ---------------------------------------------------------------------------
// WholeLevel
// The search of the whole level until it finds the goal, once; the ticks of
// its way there beside those of the recorded play-through.
// ---------------------------------------------------------------------------
void WholeLevel(benchmark::State &state)
{
   Player start = StartLevelMap();
   const Replay &recorded = LevelReplay();
   for (auto _ : state) {
      ReachSearch search;
      ReachOptions options;
      options.hasgoal = true;
      options.goal = LevelMarks.goal;
      StartReachSearch(search, {start}, options);
      auto begun = std::chrono::steady_clock::now();
      RunReachSearch(search);
      double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
      long ticks = search.outcome == REACH_REACHED ? search.ticks : -1;
      const char *verdict = ticks < 0 ? "GOAL NOT REACHED"
                            : ticks > long(recorded.ticks.size()) ? "goal reached, LONGER than the recorded way"
                                                                  : "goal reached";
      std::fprintf(stderr, "  reach/level: %s in %ld ticks (the recorded play-through: %zu), %llu states explored, "
                   "%.1f s, %.2f GB of tables\n",
                   verdict, ticks, recorded.ticks.size(), (unsigned long long)search.explored,
                   seconds, double(search.progress.bytes) / 1e9);
      state.counters["states"] = double(search.explored);
      state.counters["ticks"] = double(ticks);
   }
}

void RegisterReachBenchmarks(void)
{
   std::string error = ReadTmxMap(SourcePath("assets/level1.tmx").c_str(), TmxLayerNames(), LevelMap);
   if (error.empty())
      error = ReadTiledMarks(SourcePath("assets/level1.tmx").c_str(), LevelMarks);
   if (error.empty() && !LevelMarks.hasgoal)
      error = "assets/level1.tmx: no object named goal";
   if (!error.empty()) {
      std::fprintf(stderr, "reach: %s\n", error.c_str());
      return;
   }
   benchmark::RegisterBenchmark("reach/states", States)->Unit(benchmark::kMillisecond);
   benchmark::RegisterBenchmark("reach/level", WholeLevel)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);
}

}  // namespace

const int registered = AddBenchmarkGroup(8, RegisterReachBenchmarks);
