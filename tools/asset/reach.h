// Reachability: every state the game's own controller can reach from a start,
// breadth first, one logic tick at a time, over every combination of held
// keys. Two states are one when every field the controller reads is equal;
// the animation's frame and tick count do not split a state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "players/player.h"
#include "runtime/input.h"
#include "runtime/platform.h"

enum {
   REACH_KEY_COMBINATIONS = 32,      // combinations of the five keys the controller reads
   REACH_NO_STATE = -1,              // no such state (no goal reached, no nearest point)
   REACH_DEFAULT_LIMIT = 40000000,   // most states kept: about 1.4 GB of tables
   REACH_RECENT_STATES = 1 << 16     // states looked up lately that are kept at hand, a power of two
};

// A rectangle of world pixels: columns x ... x + w - 1, rows y ... y + h - 1.
struct ReachRect {
   int x;   // left column, pixels
   int y;   // top row, pixels
   int w;   // width, pixels
   int h;   // height, pixels
};

// A body position: the reference point of the player (centre column, feet row).
struct ReachPoint {
   int x;   // pixels
   int y;   // pixels
};

// Memory for the large tables, in huge pages where the system grants them:
// a table of hundreds of megabytes is touched at random, and with small pages
// nearly every touch would miss the address cache as well as the data cache.
template <typename T> struct HugePageAllocator {
   typedef T value_type;
   HugePageAllocator() = default;
   template <typename U> HugePageAllocator(const HugePageAllocator<U> &) {}
   T *allocate(size_t n);
   void deallocate(T *p, size_t) { FreeHugePages(p); }
   template <typename U> bool operator==(const HugePageAllocator<U> &) const { return true; }
   template <typename U> bool operator!=(const HugePageAllocator<U> &) const { return false; }
};

template <typename T> T *HugePageAllocator<T>::allocate(size_t n)
{
   return static_cast<T *>(AllocateHugePages(n * sizeof(T)));
}

// An open-addressing set of 64-bit keys with linear probing; the key with
// every bit set marks an empty slot and is never stored.
struct ReachTable {
   std::vector<uint64_t, HugePageAllocator<uint64_t>> slots;   // a power of two of them
   size_t count = 0;              // keys held
};

// A state one tick leads to, with the keys held in that tick.
struct ReachSuccessor {
   uint64_t key;          // packed state
   uint8_t combination;   // the keys, one bit each: down, left, right, jump, dash
};

// ---------------------------------------------------------------------------
// One search. The states found are kept in the order they were found, which
// is the breadth-first queue itself; each keeps the index of the state it was
// found from and the keys held in that tick, so a path is read backwards.
// ---------------------------------------------------------------------------
struct ReachSearch {
   Player start;                    // the start: constants, character and untracked fields
   ReachTable visited;              // every packed state found
   std::vector<uint64_t> recent;    // states looked up lately, each in the slot of its hash: all in visited
   std::vector<uint64_t> states;    // packed states in the order found
   std::vector<uint32_t> parents;   // index of the state each was found from (the start its own)
   std::vector<uint8_t> keys;       // key combination of the tick that led to each
   size_t next = 0;                 // first state not yet expanded
   ReachSuccessor pending[REACH_KEY_COMBINATIONS];  // successors of the state expanded last, not yet looked up
   int pendingcount = 0;            // how many
   size_t pendingparent = 0;        // the state they come from
   ReachTable positions;            // distinct body positions found
   std::vector<uint64_t> seen;      // one bit a pixel of the map: a body position found there
   int seenwidth = 0, seenheight = 0;  // the pixels seen covers; 0 when the map is too large for it
   bool hasgoal = false;            // a goal was given
   ReachRect goal = {};             // the goal, when hasgoal
   int64_t reached = REACH_NO_STATE;   // the first state found with its feet in the goal
   int64_t nearest = REACH_NO_STATE;   // the state found nearest to the goal
   int64_t nearestsquare = 0;          // its squared distance to the goal, pixels squared
   int furthestx = 0;               // largest x found, pixels
   size_t limit = REACH_DEFAULT_LIMIT;  // most states kept
   bool full = false;               // the search stopped at the limit
   std::string error;               // a state the packing cannot hold; "" while none
};

std::string StartReachSearch(ReachSearch &search, const Player &start, const ReachRect *goal, size_t limit);  // Begin at start (goal may be null, limit 0 the default); "" or why not
bool StepReachSearch(ReachSearch &search, size_t budget);   // Expand up to budget states; false once finished (goal, nothing left, limit or error)
bool FinishedReachSearch(const ReachSearch &search);        // The search has nothing more to do
ReachPoint ReachStatePoint(const ReachSearch &search, size_t state);  // The body position of a found state
std::vector<size_t> ReachPath(const ReachSearch &search, size_t state);  // Indices of the states from the start to state, both included
std::vector<ControlState> ReachPathKeys(const ReachSearch &search, size_t state);  // The held keys of each tick from the start to state
std::vector<ReachPoint> ListReachPositions(const ReachSearch &search);  // Every distinct body position found, in no order
bool InsideRect(const ReachRect &rect, int x, int y);      // The pixel (x, y) lies in rect
int64_t SquareDistanceToRect(const ReachRect &rect, int x, int y);  // Squared distance of pixel (x, y) to rect, 0 inside

// The one call for another tool: every body position the controller can
// reach from start on the installed map, up to limit states; slot 0 and
// Controls are as they were afterwards.
std::string FindReachablePositions(const Player &start, size_t limit, std::vector<ReachPoint> &positions);  // "" or the fault
