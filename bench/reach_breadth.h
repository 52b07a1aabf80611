// The single-threaded breadth-first search of the states the controller
// reaches, kept beside the best-first search of reach/reach.h as the measure
// that search is judged by. It packs a state as that search does and tries the
// same key combinations, one logic tick at a time, but keeps every state found
// in one table and explores them in the order found, so the first way it
// finds to the goal has the fewest ticks only because every shorter way was
// tried before. Its names begin with Breadth, so that they stand beside
// reach/reach.h's in one program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "reach/reach.h"
#include "players/player.h"

enum {
   BREADTH_DEFAULT_LIMIT = 40000000,   // most states kept: about 1.4 GB of tables
   BREADTH_RECENT_STATES = 1 << 16     // states looked up lately that are kept at hand, a power of two
};

// Memory for the large tables, in huge pages where the system grants them:
// a table of hundreds of megabytes is touched at random, and with small pages
// nearly every touch would miss the address cache as well as the data cache.
// Linux only, as the benchmarks are.
void *AllocateBreadthPages(size_t bytes);   // Memory aligned to a huge page, advised to be huge pages; throws std::bad_alloc
void FreeBreadthPages(void *memory);        // Give back memory of AllocateBreadthPages

template <typename T> struct BreadthAllocator {
   typedef T value_type;
   BreadthAllocator() = default;
   template <typename U> BreadthAllocator(const BreadthAllocator<U> &) {}
   T *allocate(size_t n) { return static_cast<T *>(AllocateBreadthPages(n * sizeof(T))); }
   void deallocate(T *p, size_t) { FreeBreadthPages(p); }
   template <typename U> bool operator==(const BreadthAllocator<U> &) const { return true; }
   template <typename U> bool operator!=(const BreadthAllocator<U> &) const { return false; }
};

// An open-addressing set of 64-bit keys with linear probing; the key with
// every bit set marks an empty slot and is never stored.
struct BreadthTable {
   std::vector<uint64_t, BreadthAllocator<uint64_t>> slots;   // a power of two of them
   size_t count = 0;              // keys held
};

// A state one tick leads to, with the keys held in that tick.
struct BreadthSuccessor {
   uint64_t key;          // packed state
   uint8_t combination;   // the keys, one bit each: down, left, right, jump, dash
};

// ---------------------------------------------------------------------------
// One search. The states found are kept in the order they were found, which
// is the breadth-first queue itself; each keeps the index of the state it was
// found from and the keys held in that tick, so a way is read backwards.
// ---------------------------------------------------------------------------
struct BreadthSearch {
   Player start;                    // the start: constants, character and untracked fields
   BreadthTable visited;            // every packed state found
   std::vector<uint64_t> recent;    // states looked up lately, each in the slot of its hash: all in visited
   std::vector<uint64_t> states;    // packed states in the order found
   std::vector<uint32_t> parents;   // index of the state each was found from (the start its own)
   std::vector<uint8_t> keys;       // key combination of the tick that led to each
   size_t next = 0;                 // first state not yet expanded
   BreadthSuccessor pending[REACH_KEY_COMBINATIONS];  // successors of the state expanded last, not yet looked up
   int pendingcount = 0;            // how many
   size_t pendingparent = 0;        // the state they come from
   BreadthTable positions;          // distinct body positions found
   std::vector<uint64_t> seen;      // one bit a pixel of the map: a body position found there
   int seenwidth = 0, seenheight = 0;  // the pixels seen covers; 0 when the map is too large for it
   bool hasgoal = false;            // a goal was given
   ReachRect goal = {};             // the goal, when hasgoal
   int64_t reached = REACH_NO_STATE;   // the first state found with its feet in the goal
   int64_t nearest = REACH_NO_STATE;   // the state found nearest to the goal
   int64_t nearestsquare = 0;          // its squared distance to the goal, pixels squared
   int furthestx = 0;               // largest x found, pixels
   size_t limit = BREADTH_DEFAULT_LIMIT;  // most states kept
   bool full = false;               // the search stopped at the limit
   std::string error;               // a state the packing cannot hold; "" while none
};

std::string StartBreadthSearch(BreadthSearch &search, const Player &start, const ReachRect *goal, size_t limit);  // Begin at start (goal may be null, limit 0 the default); "" or why not
bool StepBreadthSearch(BreadthSearch &search, size_t budget);   // Expand up to budget states; false once finished (goal, nothing left, limit or error)
bool FinishedBreadthSearch(const BreadthSearch &search);        // The search has nothing more to do
std::vector<size_t> BreadthWay(const BreadthSearch &search, size_t state);  // Indices of the states from the start to state, both included
uint64_t BreadthSearchBytes(const BreadthSearch &search);       // Bytes its tables and queue take
