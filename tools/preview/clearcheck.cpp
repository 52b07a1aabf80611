#include "preview/clearcheck.h"

#include <cmath>
#include <cstdio>

#include "asset/units.h"
#include "game/loop.h"
#include "players/controller.h"
#include "players/player.h"
#include "runtime/input.h"

ClearCheck Check;
static std::vector<ControlState> LastWay;   // the keys of each tick of the last way found to a goal

// The game's start as ledge-asset reach takes it: a fresh player that
// SetCharacter(0, 0) places. Slot 0 is the preview's player, so it is put
// back as it was.
static Player GameStart(void)
{
   Player kept = Players[0];
   Players[0] = Player();
   SetCharacter(0, 0);
   Player start = Players[0];
   Players[0] = kept;
   return start;
}

// The ticks the keys take the game's start into rect in, on the map
// installed, or -1 when they do not; slot 0 and Controls are kept.
static int TicksInto(const std::vector<ControlState> &keys, const ReachRect &rect)
{
   Player kept = Players[0];
   ControlState held = Controls;
   Players[0] = GameStart();
   int ticks = -1;
   for (size_t i = 0; i < keys.size() && ticks < 0; i++) {
      Controls = keys[i];
      MovePlayers();
      if (InsideRect(rect, Players[0].x, Players[0].y))
         ticks = int(i) + 1;
   }
   Players[0] = kept;
   Controls = held;
   return ticks;
}

// ---------------------------------------------------------------------------
// StartClearCheck
// A map without a goal, or whose objects could not be read, has its verdict
// at once. Otherwise the search runs on its own threads, reading the map as
// it stands: whatever changes the map stops it first (StopClearCheck).
// ---------------------------------------------------------------------------
void StartClearCheck(const MarkedGoal &goal, const ReachOptions &options)
{
   StopClearCheck();
   Check.on = true;
   Check.goal = goal;
   if (!goal.fault.empty() || !goal.marked) {
      Check.done = true;
      return;
   }
   ReachOptions toward = options;
   toward.hasgoal = true;
   toward.goal = goal.rect;
   Check.within = TicksInto(LastWay, goal.rect);
   Check.fault = Check.background.Start({GameStart()}, toward);
   if (!Check.fault.empty())
      Check.done = true;
}

bool StepClearCheck(void)
{
   if (!Check.on || Check.done)
      return true;
   if (!Check.background.Finished())
      return false;
   Check.done = true;
   const ReachSearch &search = *Check.background.search;
   if (search.outcome == REACH_REACHED)
      LastWay = ReachWayKeys(search, search.reached);
   return true;
}

bool ClearCheckKnows(void)
{
   if (!Check.on || Check.done || !Check.fault.empty() || !Check.background.search)
      return false;
   return Check.within > 0 || Check.background.search->progress.stage == REACH_RULED_OUT;
}

void StopClearCheck(void)
{
   Check.background.Stop();
   Check.on = false;
   Check.goal = MarkedGoal();
   Check.done = false;
   Check.fault.clear();
   Check.within = -1;
}

// Ticks as seconds of play at the game's pace, to a tenth, halves rounded up.
static std::string PlaySeconds(int ticks)
{
   int tenths = (ticks * 10 + TICKS_PER_SECOND / 2) / TICKS_PER_SECOND;
   return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// The nearest point's distance from the goal, world pixels.
static double NearestDistance(const ReachSearch &search)
{
   return std::sqrt(double(search.nearestsquare));
}

// ---------------------------------------------------------------------------
// DescribeClearCheck
// One short line a state of the check, to fit the screen's 80 columns: the
// distance in Tiled's pixels alone, the figure FormatDistance gives first.
// ---------------------------------------------------------------------------
std::string DescribeClearCheck(void)
{
   if (!Check.on)
      return "";
   if (!Check.goal.fault.empty())
      return "cannot tell: " + Check.goal.fault;
   if (!Check.goal.marked)
      return "can be finished: no goal marked";
   if (!Check.fault.empty())
      return "cannot tell: " + Check.fault;
   const ReachSearch &search = *Check.background.search;
   if (!Check.done && Check.within > 0)
      return "can be finished: in at most " + std::to_string(Check.within) + " ticks; looking for fewer";
   if (!Check.done) {
      switch (search.progress.stage) {
      case REACH_TOWARD:
         return "checking: no way shorter than " + std::to_string(search.progress.bound) + " ticks yet";
      case REACH_RULED_OUT:
         return "cannot be finished: looking for the nearest point";
      default:
         return "checking: working out the fewest ticks from every place";
      }
   }
   char distance[32];
   if (Check.within > 0 && search.outcome != REACH_REACHED && search.outcome != REACH_EXHAUSTED)
      return "can be finished: in at most " + std::to_string(Check.within) + " ticks; " +
             (search.outcome == REACH_GAVE_UP ? "the check gave up at its limit of " + search.limit + " before finding fewer"
                                              : "no fewer were looked for");
   switch (search.outcome) {
   case REACH_REACHED:
      return "can be finished: " + std::to_string(search.ticks) + " ticks (" + PlaySeconds(search.ticks) +
             " s of play)";
   case REACH_EXHAUSTED:
      std::snprintf(distance, sizeof distance, "%.1f", NearestDistance(search) / WORLD_PER_TILED);
      return "cannot be finished: nearest point " + std::string(distance) + " Tiled pixels from the goal";
   case REACH_GAVE_UP:
      return "cannot tell: the check gave up at its limit of " + search.limit;
   case REACH_FAULT:
      return "cannot tell: " + search.error;
   default:
      return "cannot tell: the check was stopped";
   }
}

std::string ReportClearCheck(void)
{
   std::string line = DescribeClearCheck();
   if (!Check.done || !Check.background.search || Check.background.search->outcome != REACH_EXHAUSTED)
      return line;
   const ReachSearch &search = *Check.background.search;
   ReachPoint near = ReachStatePoint(search, search.nearest);
   return line + "; the nearest point reached, " + FormatPosition(near.x, near.y) + ", is " +
          FormatDistance(NearestDistance(search)) + " from the goal, " + FormatArea(Check.goal.rect);
}
