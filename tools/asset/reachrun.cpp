#include "asset/reachrun.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "asset/check.h"
#include "asset/commands.h"
#include "asset/files.h"
#include "reach/marks.h"
#include "reach/picture.h"
#include "asset/tiled.h"
#include "asset/units.h"
#include "players/player.h"
#include "replay_file.h"

typedef std::chrono::steady_clock Clock;

static double Seconds(Clock::time_point since)
{
   return std::chrono::duration<double>(Clock::now() - since).count();
}

// ---------------------------------------------------------------------------
// RunSearch
// Runs the search to its end on a thread of its own, with a line of progress
// once a second: while the bound is made, that and its memory; then states
// explored and found, states a second over that second, what is known of
// the goal (no way shorter than so many ticks, or none at all) and the
// furthest x.
// ---------------------------------------------------------------------------
static void RunSearch(ReachSearch &search, std::ostream &out)
{
   std::mutex mutex;
   std::condition_variable ended;
   bool done = false;
   std::thread runner([&] {
      RunReachSearch(search);
      std::lock_guard<std::mutex> lock(mutex);
      done = true;
      ended.notify_one();
   });
   uint64_t lastexplored = 0;
   Clock::time_point last = Clock::now();
   std::unique_lock<std::mutex> lock(mutex);
   bool told = false;   // the line that the goal is ruled out
   for (int wait = 1; !ended.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; }); wait++) {
      const ReachProgress &progress = search.progress;
      int stage = progress.stage;
      if (stage == REACH_RULED_OUT && !told) {
         out << "reach: the goal cannot be reached: no way to it is left; the rest is explored for the nearest point\n"
             << std::flush;
         told = true;
      }
      if (wait % 10)
         continue;
      if (stage == REACH_STARTING || stage == REACH_BOUNDING) {
         out << "reach: working out the fewest ticks to the goal from every place, "
             << progress.bytes / (1024 * 1024) << " MB\n" << std::flush;
         continue;
      }
      uint64_t explored = progress.explored;
      std::string known;
      if (stage == REACH_TOWARD)
         known = ", no way shorter than " + std::to_string(progress.bound) + " ticks";
      else if (stage == REACH_RULED_OUT)
         known = ", no way to the goal: the rest explored for the nearest point";
      out << "reach: " << explored << " states explored, " << progress.found << " found, "
          << uint64_t(double(explored - lastexplored) / Seconds(last)) << " states/s" << known
          << ", furthest x: " << FormatColumn(progress.furthestx) << "\n" << std::flush;
      last = Clock::now();
      lastexplored = explored;
   }
   lock.unlock();
   runner.join();
}

// ---------------------------------------------------------------------------
// SectionsOnPath
// in:  the path's states and the map's sections
// out: one replay section for each section the path enters, at the tick
//      that brings the body's feet into it for the first time (tick 0 when
//      the start lies inside), in the order they are entered
// ---------------------------------------------------------------------------
static std::vector<ReplaySection> SectionsOnPath(const std::vector<ReachPoint> &path,
                                                 const std::vector<ReachMark> &sections)
{
   std::vector<ReplaySection> found;
   std::vector<bool> entered(sections.size(), false);
   for (size_t i = 0; i < path.size(); i++) {
      ReachPoint point = path[i];
      for (size_t k = 0; k < sections.size(); k++)
         if (!entered[k] && InsideRect(sections[k].rect, point.x, point.y)) {
            entered[k] = true;
            found.push_back({sections[k].label, i == 0 ? 0 : int(i) - 1});
         }
   }
   return found;
}

// ---------------------------------------------------------------------------
// PrintSummary
// What the search found, and how it ended: at the goal, with every
// reachable state explored, or given up at its limit, when what it did not
// explore may hold more (the goal among it). A search broken by a state it
// cannot hold claims none of these; its fault goes to stderr.
// ---------------------------------------------------------------------------
static void PrintSummary(const ReachSearch &search, double seconds, std::ostream &out)
{
   out << "reach: " << search.explored << " states explored (" << search.found << " found) in "
       << int(seconds * 10) / 10.0 << " s, " << search.positions << " distinct body positions\n";
   const ReachOptions &o = search.options;
   switch (search.outcome) {
   case REACH_REACHED:
      out << "reach: goal " << FormatArea(o.goal) << " reached in " << search.ticks << " ticks\n";
      break;
   case REACH_GAVE_UP:
      out << "reach: gave up at the limit of " << search.limit << " with " << search.found - search.explored
          << (search.found - search.explored == 1 ? " found state" : " found states") << " not explored: "
          << (!o.hasgoal ? "more may be reachable\n"
              : search.progress.stage == REACH_RULED_OUT ? "the goal is ruled out, no way to it is left, but a nearer point may be\n"
                                                         : "the goal is neither reached nor ruled out\n");
      break;
   case REACH_EXHAUSTED:
      out << (o.hasgoal ? "reach: every reachable state explored; the goal is not among them\n"
                        : "reach: no goal given; every reachable state explored\n");
      break;
   default:
      break;   // a fault: its line goes to stderr
   }
}

// The line for a goal that was not reached, naming the nearest point found.
static std::string NotReached(const ReachSearch &search)
{
   bool gaveup = search.outcome == REACH_GAVE_UP;
   std::string why = gaveup ? "the search gave up at its limit of " + search.limit + " before it reached the goal "
                            : "goal not reachable ";
   ReachPoint near = ReachStatePoint(search, search.nearest);
   std::string nearest = gaveup ? "the nearest point found, " : "the nearest reachable point, ";
   return "reach: " + why + "(" + FormatArea(search.options.goal) + "): " + nearest + FormatPosition(near.x, near.y) +
          ", is " + FormatDistance(std::sqrt(double(search.nearestsquare))) + " from it";
}

// ---------------------------------------------------------------------------
// CheckOutput
// A file the run will write once the search ends: its folders made now and a
// file tried beside it, so that a path that cannot be written is named
// before the search rather than after it.
// ---------------------------------------------------------------------------
static std::string CheckOutput(const std::string &path)
{
   std::error_code failure;
   if (std::filesystem::is_directory(path, failure))
      return path + ": cannot write the file: it is a directory";
   std::string error = MakeParentDirs(path);
   if (!error.empty())
      return EscapeText(error);
   std::string trial = path + ".part";
   std::FILE *file = std::fopen(trial.c_str(), "wb");
   if (!file)
      return EscapeText(path + ": cannot write the file: " + std::strerror(errno));
   std::fclose(file);
   std::remove(trial.c_str());
   return "";
}

// ---------------------------------------------------------------------------
// PrepareLevel
// in:  the request
// out: "" with the map installed, its marks read, the pictures loaded when
//      one is asked for and the goal settled (--goal before the map's own)
// ---------------------------------------------------------------------------
static std::string PrepareLevel(const ReachRequest &request, ReachMarks &marks, bool &hasgoal, ReachRect &goal)
{
   std::string error = StartLibrary();
   if (error.empty())
      error = InstallReachMap(request.map.c_str(), marks);
   if (error.empty() && !request.picture.empty())
      error = LoadReachPictures(request.map.c_str());
   hasgoal = request.hasgoal || marks.hasgoal;
   goal = request.hasgoal ? request.goal : marks.goal;
   if (error.empty() && !request.replay.empty() && !hasgoal)
      error = ListFaults(request.map, {"no goal to write a replay to: give --goal or mark an object goal"});
   for (const std::string *output : {&request.replay, &request.picture})
      if (error.empty() && !output->empty())
         error = CheckOutput(*output);
   return error;
}

static std::string WriteReplay(const ReachRequest &request, const ReachSearch &search,
                               const std::vector<ReachPoint> &path, const ReachMarks &marks)
{
   Replay replay;
   replay.ticks = ReachWayKeys(search, search.reached);
   replay.sections = SectionsOnPath(path, marks.sections);
   return EscapeText(WriteReplayFile(request.replay.c_str(), replay));
}

// ---------------------------------------------------------------------------
// RunReach
// Start as the game starts (SetCharacter(0, 0) on the map), search, report
// (after the warnings check gives of the map's objects);
// then the replay when the goal was reached, and the picture in every case,
// with the path to the goal or, when it was not reached, to the nearest point.
// A search given up at its limit has no answer: it reports what it found and
// exits with its own status, apart from both "not reachable" and a fault.
// ---------------------------------------------------------------------------
int RunReach(const ReachRequest &request, std::ostream &out, std::ostream &err)
{
   ReachMarks marks;
   ReachOptions options;
   std::string error = PrepareLevel(request, marks, options.hasgoal, options.goal);
   std::vector<std::string> warnings = WarnObjects(request.map, marks.notes);
   warnings.insert(warnings.end(), marks.ground.begin(), marks.ground.end());
   for (const std::string &warning : LimitWarnings(warnings))
      err << warning << "\n";
   options.maxstates = request.limit;
   options.jobs = request.jobs;
   options.memory = request.memory;
   options.without = request.without;
   ReachSearch search;
   if (error.empty()) {
      SetupPlayerInfo();
      Players[0] = Player();
      SetCharacter(0, 0);
      error = StartReachSearch(search, {Players[0]}, options);
   }
   if (!error.empty()) {
      err << error << "\n";
      return EXIT_FAULT;
   }
   Clock::time_point start = Clock::now();
   RunSearch(search, out);
   PrintSummary(search, Seconds(start), out);
   int status = EXIT_OK;
   std::vector<ReachPoint> path;
   if (search.outcome == REACH_FAULT) {
      err << ListFaults(request.map, {search.error}) << "\n";
      status = EXIT_FAULT;
   } else if (options.hasgoal && search.outcome != REACH_REACHED) {
      err << NotReached(search) << "\n";
      path = ReachWayPoints(search, search.nearest);
      status = search.outcome == REACH_GAVE_UP ? EXIT_GAVE_UP : EXIT_FAULT;
   } else if (search.outcome == REACH_GAVE_UP) {
      err << "reach: the search gave up at its limit of " << search.limit
          << " before it explored every reachable state\n";
      status = EXIT_GAVE_UP;
   } else if (options.hasgoal) {
      path = ReachWayPoints(search, search.reached);
      if (!request.replay.empty())
         error = WriteReplay(request, search, path, marks);
   }
   if (error.empty() && !request.picture.empty())
      error = EscapeText(WriteReachPicture(request.picture.c_str(), search, path, marks.notes.starts));
   if (!error.empty()) {
      err << error << "\n";
      status = EXIT_FAULT;
   }
   return status;
}
