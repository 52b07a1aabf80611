#include "asset/reachrun.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "asset/check.h"
#include "asset/commands.h"
#include "asset/reachlevel.h"
#include "asset/reachpicture.h"
#include "asset/tiled.h"
#include "asset/units.h"
#include "players/player.h"
#include "replay_file.h"

enum { STEP_STATES = 1 << 14 };   // states expanded between two looks at the clock

typedef std::chrono::steady_clock Clock;

static double Seconds(Clock::time_point since)
{
   return std::chrono::duration<double>(Clock::now() - since).count();
}

// ---------------------------------------------------------------------------
// RunSearch
// Expands the search to its end, with a line of progress once a second:
// states explored, states a second over that second, the furthest x.
// ---------------------------------------------------------------------------
static void RunSearch(ReachSearch &search, std::ostream &out)
{
   Clock::time_point last = Clock::now();
   size_t lastexplored = 0;
   while (StepReachSearch(search, STEP_STATES)) {
      double seconds = Seconds(last);
      if (seconds < 1.0)
         continue;
      out << "reach: " << search.next << " states explored, "
          << size_t(double(search.next - lastexplored) / seconds) << " states/s, furthest x: "
          << FormatColumn(search.furthestx) << "\n"
          << std::flush;
      last = Clock::now();
      lastexplored = search.next;
   }
}

// ---------------------------------------------------------------------------
// SectionsOnPath
// in:  the path's states and the map's sections
// out: one replay section for each section the path enters, at the tick
//      that brings the body's feet into it for the first time (tick 0 when
//      the start lies inside), in the order they are entered
// ---------------------------------------------------------------------------
static std::vector<ReplaySection> SectionsOnPath(const ReachSearch &search, const std::vector<size_t> &path,
                                                 const std::vector<ReachMark> &sections)
{
   std::vector<ReplaySection> found;
   std::vector<bool> entered(sections.size(), false);
   for (size_t i = 0; i < path.size(); i++) {
      ReachPoint point = ReachStatePoint(search, path[i]);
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
   out << "reach: " << search.next << " states explored (" << search.states.size() << " found) in "
       << int(seconds * 10) / 10.0 << " s, " << search.positions.count << " distinct body positions\n";
   if (!search.error.empty())
      return;
   if (search.reached != REACH_NO_STATE)
      out << "reach: goal " << FormatArea(search.goal) << " reached in "
          << ReachPath(search, size_t(search.reached)).size() - 1 << " ticks\n";
   else if (search.full)
      out << "reach: gave up at the limit of " << search.limit << " states with "
          << search.states.size() - search.next << " found states not explored: "
          << (search.hasgoal ? "the goal is neither reached nor ruled out\n" : "more may be reachable\n");
   else if (!search.hasgoal)
      out << "reach: no goal given; every reachable state explored\n";
   else
      out << "reach: every reachable state explored; the goal is not among them\n";
}

// The line for a goal that was not reached, naming the nearest point found.
static std::string NotReached(const ReachSearch &search)
{
   std::string why = search.full ? "the search gave up at its limit of " + std::to_string(search.limit) +
                                      " states before it reached the goal "
                                 : "goal not reachable ";
   ReachPoint near = ReachStatePoint(search, size_t(search.nearest));
   std::string nearest = search.full ? "the nearest point found, " : "the nearest reachable point, ";
   return "reach: " + why + "(" + FormatArea(search.goal) + "): " + nearest + FormatPosition(near.x, near.y) +
          ", is " + FormatDistance(std::sqrt(double(search.nearestsquare))) + " from it";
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
   return error;
}

static std::string WriteReplay(const ReachRequest &request, const ReachSearch &search,
                               const std::vector<size_t> &path, const ReachMarks &marks)
{
   Replay replay;
   replay.ticks = ReachPathKeys(search, path.back());
   replay.sections = SectionsOnPath(search, path, marks.sections);
   return EscapeText(WriteReplayFile(request.replay.c_str(), replay));
}

// ---------------------------------------------------------------------------
// RunReach
// Start as the game starts (SetCharacter(0, 0) on the map), search, report;
// then the replay when the goal was reached, and the picture in every case,
// with the path to the goal or, when it was not reached, to the nearest point.
// A search given up at its limit has no answer: it reports what it found and
// exits with its own status, apart from both "not reachable" and a fault.
// ---------------------------------------------------------------------------
int RunReach(const ReachRequest &request, std::ostream &out, std::ostream &err)
{
   ReachMarks marks;
   bool hasgoal;
   ReachRect goal;
   std::string error = PrepareLevel(request, marks, hasgoal, goal);
   ReachSearch search;
   if (error.empty()) {
      SetupPlayerInfo();
      Players[0] = Player();
      SetCharacter(0, 0);
      error = StartReachSearch(search, Players[0], hasgoal ? &goal : nullptr, request.limit);
   }
   if (!error.empty()) {
      err << error << "\n";
      return EXIT_FAULT;
   }
   Clock::time_point start = Clock::now();
   RunSearch(search, out);
   PrintSummary(search, Seconds(start), out);
   int status = EXIT_OK;
   std::vector<size_t> path;
   if (!search.error.empty()) {
      err << ListFaults(request.map, {search.error}) << "\n";
      status = EXIT_FAULT;
   } else if (hasgoal && search.reached == REACH_NO_STATE) {
      err << NotReached(search) << "\n";
      path = ReachPath(search, size_t(search.nearest));
      status = search.full ? EXIT_GAVE_UP : EXIT_FAULT;
   } else if (search.full) {
      err << "reach: the search gave up at its limit of " << search.limit
          << " states before it explored every reachable state\n";
      status = EXIT_GAVE_UP;
   } else if (hasgoal) {
      path = ReachPath(search, size_t(search.reached));
      if (!request.replay.empty())
         error = WriteReplay(request, search, path, marks);
   }
   if (error.empty() && !request.picture.empty())
      error = EscapeText(WriteReachPicture(request.picture.c_str(), search, path, marks.starts));
   if (!error.empty()) {
      err << error << "\n";
      status = EXIT_FAULT;
   }
   return status;
}
