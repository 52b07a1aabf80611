// A lower bound of the ticks from a body position to a goal, for the
// best-first search: it never overestimates, and one tick lowers it by at
// most one, so the first way the search finds to the goal is a shortest.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "reach/reach.h"

enum { REACH_NO_WAY = 0xFFFE };   // the bound where no tick leads to the goal

// The bound for every column of world pixels and every line of eight pixel
// rows the feet can be in, on the map installed.
struct ReachBound {
   int width = 0, lines = 0;         // pixels across, lines down
   std::vector<uint16_t> ticks;      // by line, then x
};

uint64_t ReachBoundBytes(int width);   // The most bytes MakeReachBound takes for width on the map installed, but for the positions of two ticks
ReachBound MakeReachBound(const PlayerInfo &info, int width, const ReachRect &goal, const std::atomic<bool> *cancel = nullptr);  // For x in 0 ... width - 1 and every row of the map; cut short (no use) once cancel is set
int BoundAt(const ReachBound &bound, int x, int y);                  // The bound for feet at (x, y); 0 off the table
