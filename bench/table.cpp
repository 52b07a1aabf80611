// The one table of a run: every median, the ratios they are judged by, and
// each goal with whether this run meets it.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench.h"

namespace {

// -------------------------
// The goals.
const double FLOOR_GOAL = 2.0;      // a level frame costs at most this many times its memcpy floor
const double SDL_GOAL = 1.5;        // SDL2 takes at least this many times as long on a level frame
const double TICK_GOAL = 0.5e-6;    // seconds of one logic tick on the level
const double LOAD_GOAL = 10e-3;     // seconds of all four loaders together
const double CPU_GOAL = 1.15;       // the game's processor time over the minimal program's
const double VERDICT_GOAL = 4;      // the earlier search's seconds to its verdict over this one's, on two processors
const double PREVIEW_GOAL = 3;      // seconds from a save to the preview's verdict on two processors

// Looks the name up with count because indexing Medians would add a zero entry for a benchmark
// that did not run, and PrintOthers walks Medians and could then show it as a row.
bool Have(const std::string &name)
{
   return Medians.count(name) != 0;
}

// The format must take exactly one double. The result is cut at 63 characters, so longer wording
// belongs outside the call.
std::string Format(const char *format, double value)
{
   char text[64];
   std::snprintf(text, sizeof text, format, value);
   return text;
}

// Takes seconds, the unit Medians holds: 0.00123 becomes "1.230 ms".
std::string Ms(double seconds) { return Format("%.3f ms", seconds * 1e3); }
std::string Ratio(double value) { return Format("%.2f", value); }
std::string Met(bool met) { return met ? "met" : "NOT met"; }

// All three are finished text. A goal is judged where its figures are at hand, and PrintSummary
// only prints the outcome.
struct Goal {
   std::string what, figure, verdict;
};
// The sections append to this as they print, so the goals come out in the order of the sections,
// and a section without enough figures adds none.
std::vector<Goal> Goals;

// ---------------------------------------------------------------------------
// PrintFrames
// One row a scene: the game, its floor, SDL2, and whether SDL2's picture is
// the game's. The goals are judged on the level's scenes, at the worst one.
// ---------------------------------------------------------------------------
void PrintFrames(void)
{
   // The first scene stands for the whole group: without its median the frame benchmarks count as
   // not run, and no heading is printed. The empty test comes first, so that Scenes()[0] exists.
   if (Scenes().empty() || !Have("frame/ledge/" + Scenes()[0].name))
      return;
   std::printf("| frame composition | ledge | same state again | memcpy floor | ledge / floor | SDL2 | SDL2 / ledge | SDL2 picture |\n");
   std::printf("|---|---:|---:|---:|---:|---:|---:|---|\n");
   // Starting values that any measured level scene replaces. A worstfloor still 0 after the loop
   // means that no level scene was measured.
   double worstfloor = 0, worstsdl = 1e9;
   bool all = true;
   for (const Scene &scene : Scenes()) {
      std::string ledge = "frame/ledge/" + scene.name, floor = "frame/floor/" + scene.name,
                  sdl = "frame/sdl2/" + scene.name;
      // A scene lacking one of the three medians gets no row. If it is a level scene, all turns
      // false and the goals go unjudged; a missing synthetic scene changes nothing there.
      if (!Have(ledge) || !Have(floor) || !Have(sdl)) {
         all = all && !scene.level;
         continue;
      }
      // The two ratios run in opposite directions: with ledge 2 ms, floor 1.6 ms and SDL2 3.2 ms
      // they are 1.25 and 1.60. A small first and a large second are good, hence max for one worst
      // and min for the other below.
      double overfloor = Medians[ledge] / Medians[floor], oversdl = Medians[sdl] / Medians[ledge];
      double differ = Figures["frame/differ/" + scene.name];
      // The repeat median is optional; without it the cell stays blank and the row is still
      // printed.
      std::string repeat = "frame/repeat/" + scene.name;
      std::printf("| %s%s | %s | %s | %s | %s | %s | %s | %s |\n", scene.name.c_str(),
                  scene.level ? "" : " (synthetic)", Ms(Medians[ledge]).c_str(),
                  Have(repeat) ? Ms(Medians[repeat]).c_str() : "",
                  Ms(Medians[floor]).c_str(), Ratio(overfloor).c_str(), Ms(Medians[sdl]).c_str(),
                  Ratio(oversdl).c_str(),
                  differ == 0 ? "the same" : Format("%.0f pixels differ", differ).c_str());
      if (scene.level) {
         worstfloor = std::max(worstfloor, overfloor);
         worstsdl = std::min(worstsdl, oversdl);
      }
   }
   std::printf("\n");
   // A worst case taken over only some of the level's scenes could pass a goal that an unmeasured
   // scene would fail, so no goal is added then.
   if (!all || worstfloor == 0)
      return;
   Goals.push_back({"a level frame at most 2x its memcpy floor", "worst " + Ratio(worstfloor) + "x",
                    Met(worstfloor <= FLOOR_GOAL)});
   Goals.push_back({"a level frame at least 1.5x faster than SDL2", "worst " + Ratio(worstsdl) + "x",
                    Met(worstsdl >= SDL_GOAL)});
}

void PrintTicks(void)
{
   if (!Have("tick/level"))
      return;
   std::printf("| logic | time |\n|---|---:|\n");
   // One iteration plays the whole run, so its median is divided by the benchmark's own ticks
   // counter, filed under the benchmark's name, a space and the counter's name. 1200 ticks in 360
   // us would give 300 ns.
   double tick = Medians["tick/level"] / Figures["tick/level ticks"];
   std::printf("| a tick of the level's play-through | %.0f ns |\n", tick * 1e9);
   if (Have("tick/probe"))
      std::printf("| CollisionAt along it | %.1f ns |\n",
                  Medians["tick/probe"] / Figures["tick/probe probes"] * 1e9);
   // Sorted by the number, since as text "10240" comes before "160". The prefix "tick/flat " is 10
   // characters long, so substr(10) leaves just the width for stoi.
   std::vector<std::pair<int, std::string>> flat;   // by width
   for (const auto &m : Medians)
      if (m.first.rfind("tick/flat ", 0) == 0)
         flat.push_back({std::stoi(m.first.substr(10)), m.first});
   std::sort(flat.begin(), flat.end());
   for (const auto &f : flat)
      std::printf("| a tick on a flat map %d cells wide | %.0f ns |\n", f.first,
                  Medians[f.second] / Figures[f.second + " ticks"] * 1e9);
   std::printf("\n");
   Goals.push_back({"a logic tick on the level at most 0.5 us", Format("%.3f us", tick * 1e6),
                    Met(tick <= TICK_GOAL)});
}

void PrintLoads(void)
{
   const char *loaders[] = {"LoadMap", "LoadTLE", "LoadAnimations", "LoadBackground"};
   double total = 0;
   bool all = true;
   // Returns before the heading when no loader was measured. With only some of them measured the
   // table is still printed, but without a total.
   if (!Have("load/LoadMap") && !Have("load/LoadTLE") && !Have("load/LoadAnimations") &&
       !Have("load/LoadBackground"))
      return;
   std::printf("| loader | load | raw read of its files | load / read |\n|---|---:|---:|---:|\n");
   for (const char *loader : loaders) {
      std::string load = std::string("load/") + loader, raw = load + " raw";
      // The raw read is needed for the row's ratio, so a loader lacking either median is left out.
      // The total would then be short of a loader, and all records that.
      if (!Have(load) || !Have(raw)) {
         all = false;
         continue;
      }
      // Only the loaders' own times are summed; the raw reads serve for comparison and do not
      // count towards the goal.
      total += Medians[load];
      std::printf("| %s | %s | %s | %s |\n", loader, Ms(Medians[load]).c_str(), Ms(Medians[raw]).c_str(),
                  Ratio(Medians[load] / Medians[raw]).c_str());
   }
   if (!all) {
      std::printf("\n");
      return;
   }
   std::printf("| all four | %s | | |\n\n", Ms(total).c_str());
   Goals.push_back({"loading all data at most 10 ms", Ms(total), Met(total <= LOAD_GOAL)});
}

void PrintCpu(void)
{
   // Both entries must exist, though either may be negative, which marks a program that did not
   // run and is printed as such.
   if (!Figures.count("cpu/game") || !Figures.count("cpu/minimal"))
      return;
   double game = Figures["cpu/game"], minimal = Figures["cpu/minimal"];
   std::printf("| under Xvfb | share of a core |\n|---|---:|\n");
   std::printf("| the game | %s |\n", game < 0 ? "did not run" : Format("%.1f %%", game * 100).c_str());
   std::printf("| ledge-minimal | %s |\n\n",
               minimal < 0 ? "did not run" : Format("%.1f %%", minimal * 100).c_str());
   // A negative share is no measurement, and a minimal share of 0 cannot be divided by. The rows
   // above stay, but no goal is judged.
   if (game < 0 || minimal <= 0)
      return;
   Goals.push_back({"the game's processor time at most 1.15x the minimal program's",
                    Ratio(game / minimal) + "x", Met(game / minimal <= CPU_GOAL)});
}

// ---------------------------------------------------------------------------
// PrintReach
// The whole searches to the goal, each measured in a child process of its
// own, and how the best-first search stands to the breadth-first one on the
// level. reach/level's own median is only its parent's waiting, so these
// figures take its place.
// ---------------------------------------------------------------------------
void PrintReach(void)
{
   // The first text is the middle of the figures' names, as in "reach/breadth wall"; the second is
   // the row's label.
   const char *rows[][2] = {{"breadth", "breadth-first, the level"},
                            {"best", "best-first, the level"},
                            {"wide", "best-first, the level 4x wide"}};
   // PrintOthers tests the same figure to decide whether to leave out reach/level, so that
   // benchmark appears either here or there. A change to the name must be made in both places.
   if (!Figures.count("reach/agree"))
      return;
   std::printf("| reach search to the goal | wall | processor | states explored | ticks | peak memory |\n");
   std::printf("|---|---:|---:|---:|---:|---:|\n");
   for (const auto &row : rows) {
      std::string name = std::string("reach/") + row[0] + " ";
      // The wall figure stands for the search's whole set: without it the search is shown as
      // failed, and the other figures are not read.
      if (!Figures.count(name + "wall")) {
         std::printf("| %s | failed | | | | |\n", row[1]);
         continue;
      }
      std::printf("| %s | %.2f s | %.2f s | %.0f | %.0f | %.0f MB |\n", row[1], Figures[name + "wall"],
                  Figures[name + "cpu"], Figures[name + "states"], Figures[name + "ticks"],
                  Figures[name + "peak"] / 1e6);
   }
   std::printf("\n");
   // The count tests come first, so that indexing does not create the entries, and both divisors
   // must be above 0. With 12 s against 3 s and 1200 MB against 300 MB the line says 4.0 x and 25
   // %.
   if (Figures.count("reach/breadth wall") && Figures.count("reach/best wall") && Figures["reach/best wall"] > 0 &&
       Figures["reach/breadth peak"] > 0)
      std::printf("best-first against breadth-first on the level: speed-up %.1f x, memory %.0f %% of the "
                  "breadth-first search's, %s\n\n",
                  Figures["reach/breadth wall"] / Figures["reach/best wall"],
                  100 * Figures["reach/best peak"] / Figures["reach/breadth peak"],
                  Figures["reach/agree"] != 0 ? "the same ticks" : "THE TICKS DISAGREE");
}

// ---------------------------------------------------------------------------
// PrintVerdicts
// reach/verdict's searches on two processors, the earlier one beside this
// one, and the preview's verdicts after a save.
// ---------------------------------------------------------------------------
void PrintVerdicts(void)
{
   const char *rows[][2] = {{"before-level", "the earlier search, the level"},
                            {"now-level", "this search, the level"},
                            {"before-walled", "the earlier search, the goal walled"},
                            {"now-walled", "this search, the goal walled"},
                            {"now-nogoal", "this search, the level with no goal"}};
   if (Figures.count("reach/now-level verdict"))
      std::printf("| the verdict on two processors | verdict | whole search | peak memory |\n|---|---:|---:|---:|\n");
   for (const auto &row : rows) {
      std::string name = std::string("reach/") + row[0] + " ";
      if (Figures.count(name + "verdict"))
         std::printf("| %s | %.2f s | %.2f s | %.0f MB |\n", row[1], Figures[name + "verdict"], Figures[name + "wall"],
                     Figures[name + "peak"] / 1e6);
   }
   if (Figures.count("reach/now-level verdict"))
      std::printf("\n");
   // Only these two cases have both an earlier and a present search to compare; now-nogoal has a
   // row but no goal.
   for (const char *which : {"level", "walled"}) {
      std::string before = std::string("reach/before-") + which + " ", now = std::string("reach/now-") + which + " ";
      if (!Figures.count(before + "verdict") || !Figures.count(now + "verdict") || Figures[now + "verdict"] <= 0)
         continue;
      double speedup = Figures[before + "verdict"] / Figures[now + "verdict"];
      // Equal memory still counts as leaner. Both conditions must hold: 8 s against 1.6 s is
      // 5.00x, yet the goal is not met if the peak grew at all.
      bool leaner = Figures[now + "peak"] <= Figures[before + "peak"];
      // The comparison goes through std::string because == on two char pointers would compare
      // addresses, not text. The max with 1.0 keeps the percentage finite when the earlier peak is
      // 0.
      Goals.push_back({std::string("the verdict, ") + (which == std::string("level") ? "can be finished" : "the goal walled") +
                          ", at least 4x as fast as the earlier search's in no more memory",
                       Ratio(speedup) + "x, " + Format("%.0f %% of the memory", 100 * Figures[now + "peak"] /
                                                                               std::max(Figures[before + "peak"], 1.0)),
                       Met(speedup >= VERDICT_GOAL && leaner)});
   }
   if (!Figures.count("preview/save walled verdict"))
      return;
   std::printf("| ledge-preview on two processors | to its verdict |\n|---|---:|\n");
   const char *saves[][2] = {{"start verdict", "from its start (can be finished, with the fewest ticks)"},
                             {"save walled verdict", "from a save with the goal walled (cannot)"},
                             {"save back verdict", "from the save back (can be finished: the last way found works)"},
                             {"save back fewest", "from the save back, to its fewest ticks"}};
   // The longest of the two verdicts that follow a save, or 1e9 once either failed to come.
   double worst = 0;
   for (int i = 0; i < 4; i++) {
      double seconds = Figures[std::string("preview/") + saves[i][0]];
      std::printf("| %s | %s |\n", saves[i][1], seconds < 0 ? "none came" : Format("%.2f s", seconds).c_str());
      // Rows 1 and 2 are the verdicts no and yes after a save; the start and the fewest ticks are
      // only shown. If row 1 gives -1 and row 2 gives 2 s, max keeps the 1e9, so a good second
      // verdict cannot hide a missing first.
      if (i == 1 || i == 2)
         worst = seconds < 0 ? 1e9 : std::max(worst, seconds);
   }
   std::printf("\n");
   // The 1e9 mark is turned into words and also fails the comparison. That comparison is strict,
   // unlike the other goals': exactly 3 s is not met.
   Goals.push_back({"the preview's verdict after a save, yes and no, under 3 s", worst >= 1e9 ? "none came" : Format("%.2f s", worst),
                    Met(worst < PREVIEW_GOAL)});
}

// Benchmarks the sections above do not show, by name, with their counters.
void PrintOthers(void)
{
   bool any = false;
   for (const auto &m : Medians) {
      // rfind with position 0 matches only at the start of the name, so these are prefix tests. A
      // new group with its own section needs its prefix here, or its benchmarks are listed twice.
      if (m.first.rfind("frame/", 0) == 0 || m.first.rfind("tick/", 0) == 0 ||
          m.first.rfind("load/", 0) == 0 || (m.first == "reach/level" && Figures.count("reach/agree")))
         continue;
      if (!any)
         std::printf("| other benchmarks | median | counters |\n|---|---:|---|\n");
      any = true;
      std::string counters;
      // The space after the name keeps a benchmark from taking the counters of another whose name
      // merely begins the same way. What follows the space is the counter's name.
      for (const auto &f : Figures)
         if (f.first.rfind(m.first + " ", 0) == 0)
            counters += (counters.empty() ? "" : ", ") + f.first.substr(m.first.size() + 1) + " " +
                        Format("%.4g", f.second);
      std::printf("| %s | %.3f us | %s |\n", m.first.c_str(), m.second * 1e6, counters.c_str());
   }
   if (any)
      std::printf("\n");
}

}  // namespace

void PrintSummary(void)
{
   std::printf("\nledge-bench: medians of %.0f repetitions, processor time, headless on 16-bit memory bitmaps\n\n",
               Figures["repetitions"]);
   // The sections must run before the goals table, because they are what fills Goals.
   PrintFrames();
   PrintTicks();
   PrintLoads();
   PrintCpu();
   PrintReach();
   PrintVerdicts();
   PrintOthers();
   // A run of selected benchmarks may judge no goal at all; the table is then left out, heading
   // included.
   if (Goals.empty())
      return;
   std::printf("| goal | this run | |\n|---|---:|---|\n");
   for (const Goal &goal : Goals)
      std::printf("| %s | %s | %s |\n", goal.what.c_str(), goal.figure.c_str(), goal.verdict.c_str());
}
