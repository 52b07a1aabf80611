// The clear check: whether the level can be finished, searched from the
// game's start toward the map's goal on threads of its own after every load,
// and told on one line that follows the search as it goes. The keys of the
// last way found are kept: where they still take the game's start into the
// goal after a save, the level can be finished, and the line says so at
// once while the search looks for a shorter way.
#pragma once

#include <string>

#include "asset/build.h"
#include "reach/reach.h"
#include "preview/background.h"

// The check of the level installed: its goal, the search and how it ended.
struct ClearCheck {
   bool on = false;                      // a check was started on the level installed
   MarkedGoal goal;                      // what it searches toward
   BackgroundSearch background;          // from the game's start; no search when there is nothing to search
   bool done = false;                    // the verdict is known: the search joined, or none was needed
   std::string fault;                    // why the search could not start; "" while none
   int within = -1;                      // ticks the last way found reaches the goal in on this level; -1 when it does not
};

extern ClearCheck Check;   // written by StartClearCheck, StepClearCheck and StopClearCheck

void StartClearCheck(const MarkedGoal &goal, const ReachOptions &options);  // Search the level as it stands from the game's start toward goal, the check running stopped first
bool StepClearCheck(void);              // Take the search's end once it has come; true once the verdict is known
void StopClearCheck(void);              // Drop the check, stopping its search first
bool ClearCheckKnows(void);             // Whether the level can be finished is known while the search still runs
std::string DescribeClearCheck(void);   // The status line: "checking: ...", "can be finished: ...", "cannot be finished: ...", "cannot tell: ..."; "" with no check
std::string ReportClearCheck(void);     // The status line for stdout, and where the nearest point lies when the goal cannot be reached
