// The area the player can reach from where it stands: the controller's
// every reachable body position, searched a little between frames and shown
// over the picture as it grows.
#pragma once

#include <string>
#include <vector>

#include "asset/reach.h"

enum {
   REACH_OVERLAY_LIMIT = 4000000,   // most states searched: about 150 MB of tables
   REACH_STEP_STATES = 30000,       // states expanded between two frames
   REACH_MARK_PIXELS = 1 << 24      // most cells of the mark grid; a larger world is marked coarser
};

// The search under way or done, and the positions it found, one mark a cell
// of a grid over the world.
struct ReachOverlay {
   bool on = false;                   // shown and, until finished, searched
   ReachSearch search;                // from the player's state when it started
   std::string fault;                 // why the search could not start or go on; "" while none
   int scale = 1;                     // world pixels across and down a mark cell
   int columns = 0, rows = 0;         // mark cells across and down
   std::vector<unsigned char> marks;  // 1 where a body position was found, row-major
   size_t marked = 0;                 // positions marked so far
};

extern ReachOverlay Reach;   // written by StartReachOverlay, StepReachOverlay and StopReachOverlay

void StartReachOverlay(void);           // Search from slot 0's state on the level as it stands, and show the area
bool StepReachOverlay(size_t budget);   // Go on for up to budget states and mark what was found; true once it has finished
void StopReachOverlay(void);            // Hide the area and drop the search
bool ReachMarked(int x, int y);         // Whether world pixel (x, y) lies in a marked cell
void DrawReachOverlay(void);            // Paint the marked positions the camera sees on Buffer
std::string DescribeReach(void);        // "N positions, M states" and how the search stands
