// The area the player can reach from where it stands: the controller's
// every reachable body position, searched on threads of its own while the
// preview runs and shown over the picture once found.
#pragma once

#include <string>
#include <vector>

#include "reach/reach.h"
#include "preview/background.h"

enum {
   REACH_MARK_PIXELS = 1 << 24   // most cells of the mark grid; a larger world is marked coarser
};

// The search under way or done, and the positions it found, one mark a cell
// of a grid over the world.
struct ReachOverlay {
   bool on = false;                   // shown and, until finished, searched
   BackgroundSearch background;       // from the player's state when it started
   std::string fault;                 // why the search could not start or go on; "" while none
   bool marked = false;               // the search has ended and its positions are marked
   int scale = 1;                     // world pixels across and down a mark cell
   int columns = 0, rows = 0;         // mark cells across and down
   std::vector<unsigned char> marks;  // 1 where a body position was found, row-major
};

extern ReachOverlay Reach;   // written by StartReachOverlay, StepReachOverlay and StopReachOverlay

// The preview runs two searches beside the game, this one and the clear
// check (clearcheck.h), often at once: each takes every processor but one,
// which the game's ticks keep, and half of the memory budget that one search
// of ledge-asset reach takes, so that both together stay within it.
ReachOptions PreviewSearchOptions(void);  // What each of the preview's searches may use: every processor but the game's, half the usual memory

void StartReachOverlay(void);           // Search from slot 0's state on the level as it stands, and show the area
bool StepReachOverlay(void);            // Mark what was found once the search has ended; true once it has
void StopReachOverlay(void);            // Hide the area and drop the search, stopping it first
bool ReachMarked(int x, int y);         // Whether world pixel (x, y) lies in a marked cell
void DrawReachOverlay(void);            // Paint the marked positions the camera sees on Buffer
std::string DescribeReach(void);        // "N positions, M states" and how the search stands
