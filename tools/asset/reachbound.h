// A lower bound of the ticks from a column to a goal, for the best-first
// search: it never overestimates, and one tick lowers it by at most one.
#pragma once

#include <cstdint>
#include <vector>

#include "asset/reach.h"

std::vector<uint16_t> BoundOfX(const PlayerInfo &info, int width, const ReachRect &goal);  // For each x in 0 ... width - 1, the fewest ticks to a column of goal
bool OneTickReaches(const PlayerInfo &info, int from, int to);   // Whether one tick can take the body's x from from to to, as the bound allows
