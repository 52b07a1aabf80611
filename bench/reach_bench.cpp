// The reach search: states a second from the built-in level's start, and the
// whole level to its goal by the best-first search and by the breadth-first
// search it is judged by, each in a child process of its own so that its
// peak memory is its own; then the level four times as wide, best first
// alone (breadth first it takes minutes and gigabytes there); and the
// verdict on two processors, can and cannot be finished, of this search and
// of the earlier one built beside it (reach_before.cpp).
#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "reach/reach.h"
#include "reach/marks.h"
#include "asset/tmx.h"
#include "bench.h"
#include "level/map.h"
#include "reach_breadth.h"

#ifdef LEDGE_REACH_BEFORE
namespace before {
#include "asset/reach.h"
}
#endif

namespace {

enum {
   STATES_PER_ITERATION = 1 << 20,   // states expanded in one iteration of reach/states
   WIDE_COPIES = 4,                  // copies of the level side by side in the wide map
   BREADTH_BUDGET = 1 << 16          // states the breadth-first search expands between checks
};

MapFile LevelMap;       // the built-in level as its Tiled source holds it
ReachMarks LevelMarks;  // its goal and sections
MapFile WideMap;        // LevelMap's columns WIDE_COPIES times over, side by side
ReachRect WideGoal;     // the level's goal moved into the last copy

// The map in place of the grid the other benchmarks use; slot 0 as start-up
// places it.
Player StartMap(MapFile &map)
{
   UseGrid(Grid{map.width, map.height, map.entity.data(), map.slope.data(), map.foreground.data()});
   StartLevel();
   return Players[0];
}

// The level from its Tiled source.
Player StartLevelMap(void)
{
   return StartMap(LevelMap);
}

// One layer of map, its rows each repeated copies times.
std::vector<unsigned char> WidenLayer(const std::vector<unsigned char> &layer, int width, int height, int copies)
{
   std::vector<unsigned char> wide;
   wide.reserve(layer.size() * size_t(copies));
   for (int y = 0; y < height; y++)
      for (int k = 0; k < copies; k++)
         wide.insert(wide.end(), layer.begin() + ptrdiff_t(y) * width, layer.begin() + ptrdiff_t(y + 1) * width);
   return wide;
}

// ---------------------------------------------------------------------------
// MakeWideLevel
// in:  the level and its goal
// out: WideMap, the level's columns WIDE_COPIES times side by side, and
//      WideGoal, the goal as far into the last copy as it lies in the level;
//      false when a layer is not of the map's size
// ---------------------------------------------------------------------------
bool MakeWideLevel(void)
{
   size_t cells = size_t(LevelMap.width) * size_t(LevelMap.height);
   if (LevelMap.entity.size() != cells || LevelMap.slope.size() != cells || LevelMap.foreground.size() != cells)
      return false;
   WideMap.width = LevelMap.width * WIDE_COPIES;
   WideMap.height = LevelMap.height;
   WideMap.entity = WidenLayer(LevelMap.entity, LevelMap.width, LevelMap.height, WIDE_COPIES);
   WideMap.slope = WidenLayer(LevelMap.slope, LevelMap.width, LevelMap.height, WIDE_COPIES);
   WideMap.foreground = WidenLayer(LevelMap.foreground, LevelMap.width, LevelMap.height, WIDE_COPIES);
   WideGoal = LevelMarks.goal;
   WideGoal.x += (WIDE_COPIES - 1) * LevelMap.width * TILE_SIZE;
   return true;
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
// Whole searches in child processes
// ---------------------------------------------------------------------------

// What a child sends its parent about its search; plain bytes down a pipe.
struct ChildReport {
   double wall;          // seconds the search took, as the child's clock saw it
   double verdict;       // seconds until it knew whether the goal can be reached
   uint64_t explored;    // states explored
   int ticks;            // ticks of the way to the goal; -1 when not reached
   char error[200];      // why the search did not start or broke; "" when it ran
};

// A child's report with what its parent measured of it.
struct ChildSearch {
   ChildReport report;   // as the child sent it
   double cpu;           // processor seconds of every thread of the child, wait4's
   double peak;          // bytes: the child's peak resident memory less the parent's at fork time
   std::string fault;    // the child did not report (killed, crashed); "" when it did
};

// This process's resident memory now, in bytes, from /proc/self/status; 0
// when it cannot be read.
double ResidentBytes(void)
{
   std::ifstream status("/proc/self/status");
   std::string line;
   while (std::getline(status, line))
      if (line.compare(0, 6, "VmRSS:") == 0)
         return std::atof(line.c_str() + 6) * 1024;   // the file gives kB
   return 0;
}

double Seconds(const timeval &time)
{
   return double(time.tv_sec) + double(time.tv_usec) * 1e-6;
}

// ---------------------------------------------------------------------------
// SearchInChild
// in:  a search to run, as a function that fills a report
// out: the report of a forked child that ran it and left without tidying up,
//      its processor time and its peak resident memory over what it started
//      with (the benchmark program's own pages, which it shares)
// ---------------------------------------------------------------------------
ChildSearch SearchInChild(const std::function<void(ChildReport &)> &search)
{
   ChildSearch result = {};
   int ends[2];
   if (pipe(ends) != 0) {
      result.fault = "no pipe to a child";
      return result;
   }
   std::fflush(stderr);
   double resident = ResidentBytes();
   pid_t child = fork();
   if (child == 0) {
      close(ends[0]);
      ChildReport report = {};
      search(report);
      ssize_t written = write(ends[1], &report, sizeof report);
      _exit(written == ssize_t(sizeof report) ? 0 : 1);   // no destructors, no atexit: the tables go with the process
   }
   close(ends[1]);
   if (child < 0) {
      close(ends[0]);
      result.fault = "no child process";
      return result;
   }
   size_t got = 0;
   char *into = reinterpret_cast<char *>(&result.report);
   for (ssize_t n; got < sizeof result.report && (n = read(ends[0], into + got, sizeof result.report - got)) > 0;)
      got += size_t(n);
   close(ends[0]);
   int status = 0;
   rusage usage = {};
   wait4(child, &status, 0, &usage);
   result.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
   // ru_maxrss is in kB. The child starts a few megabytes under the parent's
   // figure, since it maps the program's files afresh as it touches them, so
   // a search is counted at most that much short.
   result.peak = double(usage.ru_maxrss) * 1024 - resident;
   if (got != sizeof result.report)
      result.fault = WIFSIGNALED(status) ? "the child was killed by signal " + std::to_string(WTERMSIG(status))
                                         : "the child ended without a report";
   return result;
}

void SetError(ChildReport &report, const std::string &error)
{
   std::snprintf(report.error, sizeof report.error, "%s", error.c_str());
}

// The best-first search from start to goal on the map installed.
void SearchBestFirst(const Player &start, const ReachRect &goal, ChildReport &report)
{
   ReachSearch search;
   ReachOptions options;
   options.hasgoal = true;
   options.goal = goal;
   std::string error = StartReachSearch(search, {start}, options);
   if (!error.empty())
      return SetError(report, error);
   auto begun = std::chrono::steady_clock::now();
   RunReachSearch(search);
   report.wall = report.verdict = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
   report.explored = search.explored;
   report.ticks = search.outcome == REACH_REACHED ? search.ticks : -1;
   if (search.outcome == REACH_GAVE_UP)
      SetError(report, "gave up at its limit of " + search.limit);
   else if (!search.error.empty())
      SetError(report, search.error);
}

// The breadth-first search from start to goal on the map installed, with no
// limit of states but its 32-bit links.
void SearchBreadthFirst(const Player &start, const ReachRect &goal, ChildReport &report)
{
   BreadthSearch search;
   std::string error = StartBreadthSearch(search, start, &goal, UINT32_MAX);
   if (!error.empty())
      return SetError(report, error);
   auto begun = std::chrono::steady_clock::now();
   while (StepBreadthSearch(search, BREADTH_BUDGET))
      ;
   report.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
   report.explored = search.next;
   report.ticks = search.reached == REACH_NO_STATE ? -1 : int(BreadthWay(search, size_t(search.reached)).size()) - 1;
   if (search.full)
      SetError(report, "gave up at its limit of " + std::to_string(search.limit) + " states");
   else if (!search.error.empty())
      SetError(report, search.error);
}

// One row of the table on stderr, and the figures of the summary under
// "reach/<name> ...".
void ReportRow(const char *name, const char *what, const ChildSearch &run)
{
   const ChildReport &r = run.report;
   if (!run.fault.empty() || r.error[0]) {
      std::fprintf(stderr, "    %-32s FAILED: %s\n", what, run.fault.empty() ? r.error : run.fault.c_str());
      return;
   }
   std::fprintf(stderr, "    %-32s %8.2f s %8.2f s %14" PRIu64 " %6d %9.0f MB\n", what, r.wall, run.cpu,
                r.explored, r.ticks, run.peak / 1e6);
   std::string prefix = std::string("reach/") + name + " ";
   Figures[prefix + "wall"] = r.wall;
   Figures[prefix + "cpu"] = run.cpu;
   Figures[prefix + "states"] = double(r.explored);
   Figures[prefix + "ticks"] = double(r.ticks);
   Figures[prefix + "peak"] = run.peak;
}

// ---------------------------------------------------------------------------
// WholeLevel
// Both searches over the whole level until they find the goal, then the
// best-first search over the wide level, each once in a child; a table of
// the three, the best-first search's speed and memory beside the
// breadth-first search's, and whether the two found ways of the same length.
// ---------------------------------------------------------------------------
void WholeLevel(benchmark::State &state)
{
   for (auto _ : state) {
      Player start = StartLevelMap();
      ReachRect goal = LevelMarks.goal;
      ChildSearch breadth = SearchInChild([&](ChildReport &r) { SearchBreadthFirst(start, goal, r); });
      ChildSearch best = SearchInChild([&](ChildReport &r) { SearchBestFirst(start, goal, r); });
      Player widestart = StartMap(WideMap);
      ChildSearch wide = SearchInChild([&](ChildReport &r) { SearchBestFirst(widestart, WideGoal, r); });
      StartLevelMap();

      std::fprintf(stderr, "  reach/level: each search to the goal in a child process of its own\n");
      std::fprintf(stderr, "    %-32s %10s %10s %14s %6s %12s\n", "search", "wall", "cpu", "states explored",
                   "ticks", "peak memory");
      ReportRow("breadth", "breadth-first, the level", breadth);
      ReportRow("best", "best-first, the level", best);
      ReportRow("wide", "best-first, the level 4x wide", wide);
      bool both = breadth.fault.empty() && !breadth.report.error[0] && best.fault.empty() && !best.report.error[0];
      if (both && best.report.wall > 0 && breadth.peak > 0) {
         std::fprintf(stderr, "    speed-up %.1f x (wall time)\n", breadth.report.wall / best.report.wall);
         std::fprintf(stderr, "    memory %.0f %% of the breadth-first search's (peak resident)\n",
                      100 * best.peak / breadth.peak);
      }
      if (both && breadth.report.ticks == best.report.ticks && best.report.ticks >= 0)
         std::fprintf(stderr, "    ticks agree: %d (the recorded play-through: %zu)\n", best.report.ticks,
                      LevelReplay().ticks.size());
      else if (both)
         std::fprintf(stderr, "    !!! TICKS DISAGREE: breadth-first %d, best-first %d !!!\n", breadth.report.ticks,
                      best.report.ticks);
      Figures["reach/agree"] = both && breadth.report.ticks == best.report.ticks && best.report.ticks >= 0;
      state.counters["ticks"] = double(best.report.ticks);
   }
}

// ---------------------------------------------------------------------------
// The verdict on two processors: the search of now and the one it is measured
// against, each in a child held to the first two processors with two
// threads, on the built-in level (can be finished) and on it with the goal's
// cells made solid (cannot), and the search of now with no goal at all, the
// floor of any search that ends "cannot".
// ---------------------------------------------------------------------------
enum { VERDICT_JOBS = 2 };

MapFile WalledMap;   // LevelMap with the goal's cells solid

void KeepToTwoProcessors(void)
{
   cpu_set_t set;
   CPU_ZERO(&set);
   for (int cpu = 0; cpu < VERDICT_JOBS; cpu++)
      CPU_SET(cpu, &set);
   sched_setaffinity(0, sizeof set, &set);
}

// The search of now, the seconds to its verdict taken as its stage shows it:
// reached, or every way to the goal ruled out.
void SearchNow(const Player &start, const ReachRect *goal, ChildReport &report)
{
   KeepToTwoProcessors();
   ReachSearch search;
   ReachOptions options;
   options.hasgoal = goal != nullptr;
   if (goal)
      options.goal = *goal;
   options.jobs = VERDICT_JOBS;
   std::string error = StartReachSearch(search, {start}, options);
   if (!error.empty())
      return SetError(report, error);
   auto begun = std::chrono::steady_clock::now();
   std::atomic<bool> done{false};
   std::thread runner([&] { RunReachSearch(search); done = true; });
   report.verdict = -1;
   while (!done) {
      if (report.verdict < 0 && search.progress.stage == REACH_RULED_OUT)
         report.verdict = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
   }
   runner.join();
   report.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
   if (report.verdict < 0)
      report.verdict = report.wall;
   report.explored = search.explored;
   report.ticks = search.outcome == REACH_REACHED ? search.ticks : -1;
   if (search.outcome == REACH_GAVE_UP)
      SetError(report, "gave up at its limit of " + search.limit);
   else if (!search.error.empty())
      SetError(report, search.error);
}

#ifdef LEDGE_REACH_BEFORE
// The earlier search, whose verdict comes only at its end.
void SearchBefore(const Player &start, const ReachRect &goal, ChildReport &report)
{
   KeepToTwoProcessors();
   before::ReachSearch search;
   before::ReachOptions options;
   options.hasgoal = true;
   options.goal = {goal.x, goal.y, goal.w, goal.h};
   options.jobs = VERDICT_JOBS;
   std::string error = before::StartReachSearch(search, {start}, options);
   if (!error.empty())
      return SetError(report, error);
   auto begun = std::chrono::steady_clock::now();
   before::RunReachSearch(search);
   report.wall = report.verdict = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
   report.explored = search.explored;
   report.ticks = search.outcome == before::REACH_REACHED ? search.ticks : -1;
   if (search.outcome == before::REACH_GAVE_UP)
      SetError(report, "gave up at its limit of " + search.limit);
   else if (!search.error.empty())
      SetError(report, search.error);
}
#endif

void VerdictRow(const char *name, const char *what, const ChildSearch &run)
{
   const ChildReport &r = run.report;
   if (!run.fault.empty() || r.error[0]) {
      std::fprintf(stderr, "    %-36s FAILED: %s\n", what, run.fault.empty() ? r.error : run.fault.c_str());
      return;
   }
   std::fprintf(stderr, "    %-36s %8.2f s %8.2f s %8.2f s %14" PRIu64 " %6d %9.0f MB\n", what, r.verdict, r.wall, run.cpu,
                r.explored, r.ticks, run.peak / 1e6);
   std::string prefix = std::string("reach/") + name + " ";
   Figures[prefix + "verdict"] = r.verdict;
   Figures[prefix + "wall"] = r.wall;
   Figures[prefix + "peak"] = run.peak;
}

void Verdict(benchmark::State &state)
{
   for (auto _ : state) {
      ReachRect goal = LevelMarks.goal;
      Player start = StartMap(WalledMap);
      ChildSearch walled = SearchInChild([&](ChildReport &r) { SearchNow(start, &goal, r); });
#ifdef LEDGE_REACH_BEFORE
      ChildSearch walledbefore = SearchInChild([&](ChildReport &r) { SearchBefore(start, goal, r); });
#endif
      start = StartLevelMap();
      ChildSearch level = SearchInChild([&](ChildReport &r) { SearchNow(start, &goal, r); });
      ChildSearch nogoal = SearchInChild([&](ChildReport &r) { SearchNow(start, nullptr, r); });
#ifdef LEDGE_REACH_BEFORE
      ChildSearch levelbefore = SearchInChild([&](ChildReport &r) { SearchBefore(start, goal, r); });
#endif
      std::fprintf(stderr, "  reach/verdict: %d threads on processors 0 ... %d, each search in a child\n", int(VERDICT_JOBS),
                   int(VERDICT_JOBS) - 1);
      std::fprintf(stderr, "    %-36s %10s %10s %10s %14s %6s %12s\n", "search", "verdict", "wall", "cpu",
                   "states explored", "ticks", "peak memory");
#ifdef LEDGE_REACH_BEFORE
      VerdictRow("before-level", "before (" LEDGE_REACH_BEFORE "), the level", levelbefore);
#endif
      VerdictRow("now-level", "now, the level", level);
#ifdef LEDGE_REACH_BEFORE
      VerdictRow("before-walled", "before (" LEDGE_REACH_BEFORE "), the goal walled", walledbefore);
#endif
      VerdictRow("now-walled", "now, the goal walled", walled);
      VerdictRow("now-nogoal", "now, the level with no goal", nogoal);
#ifdef LEDGE_REACH_BEFORE
      for (const char *which : {"level", "walled"}) {
         std::string b = std::string("reach/before-") + which, n = std::string("reach/now-") + which;
         if (Figures.count(b + " verdict") && Figures.count(n + " verdict") && Figures[n + " verdict"] > 0)
            std::fprintf(stderr, "    %s: the verdict %.1f x as fast, in %.0f %% of the memory\n", which,
                         Figures[b + " verdict"] / Figures[n + " verdict"],
                         100 * Figures[n + " peak"] / std::max(Figures[b + " peak"], 1.0));
      }
#endif
      if (Figures.count("reach/now-walled wall") && Figures.count("reach/now-nogoal wall") && Figures["reach/now-nogoal wall"] > 0)
         std::fprintf(stderr, "    the walled goal's whole search takes %.2f x the search with no goal\n",
                      Figures["reach/now-walled wall"] / Figures["reach/now-nogoal wall"]);
      StartLevelMap();
   }
}

void RegisterReachBenchmarks(void)
{
   std::string error = ReadTmxMap(SourcePath("assets/level1.tmx").c_str(), TmxLayerNames(), LevelMap);
   if (error.empty())
      error = ReadTiledMarks(SourcePath("assets/level1.tmx").c_str(), LevelMarks);
   if (error.empty() && !LevelMarks.hasgoal)
      error = "assets/level1.tmx: no object named goal";
   if (error.empty() && !MakeWideLevel())
      error = "assets/level1.tmx: a layer not of the map's size";
   if (!error.empty()) {
      std::fprintf(stderr, "reach: %s\n", error.c_str());
      return;
   }
   benchmark::RegisterBenchmark("reach/states", States)->Unit(benchmark::kMillisecond);
   benchmark::RegisterBenchmark("reach/level", WholeLevel)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);
   WalledMap = LevelMap;
   const ReachRect &goal = LevelMarks.goal;
   for (int row = goal.y / TILE_SIZE; row <= (goal.y + goal.h - 1) / TILE_SIZE && row < WalledMap.height; row++)
      for (int column = goal.x / TILE_SIZE; column <= (goal.x + goal.w - 1) / TILE_SIZE && column < WalledMap.width; column++)
         WalledMap.slope[size_t(row) * WalledMap.width + column] = 1;   // solid
   benchmark::RegisterBenchmark("reach/verdict", Verdict)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);
}

}  // namespace

const int registered = AddBenchmarkGroup(8, RegisterReachBenchmarks);
