#include "reach_breadth.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "reach/key.h"
#include "reach/moves.h"
#include "level/map.h"
#include "players/collision.h"
#include "players/controller.h"
#include "runtime/input.h"

namespace {

enum {
   SEEN_PIXEL_LIMIT = 1 << 28,   // the largest map, in pixels, whose positions are kept as bits
   RECENT_STATES = BREADTH_RECENT_STATES,
   HUGE_PAGE = 2 << 20           // bytes of a huge page on the machines we run on
};

const uint64_t EMPTY_KEY = ~uint64_t(0);   // marks a free slot of a BreadthTable
const double MAX_LOAD = 0.7;               // a table grows before it is fuller than this

// The key of a body position alone, for the table of positions.
uint64_t PositionKey(int x, int y)
{
   return uint64_t(uint32_t(x + REACH_COORD_BIAS)) << 32 | uint32_t(y + REACH_COORD_BIAS);
}

// ---------------------------------------------------------------------------
// The open-addressing table
// ---------------------------------------------------------------------------

size_t HomeSlot(const BreadthTable &table, uint64_t key)
{
   return size_t(HashReachKey(key)) & (table.slots.size() - 1);
}

// The slot of a key among the states looked up lately, from other bits of its
// hash than a table's home slot.
size_t RecentSlot(uint64_t key)
{
   return size_t(HashReachKey(key) >> 40) & (RECENT_STATES - 1);
}

// Stores key unless it is there; true when it was new.
bool InsertKey(BreadthTable &table, uint64_t key)
{
   size_t mask = table.slots.size() - 1;
   for (size_t slot = HomeSlot(table, key);; slot = (slot + 1) & mask) {
      uint64_t held = table.slots[slot];
      if (held == key)
         return false;
      if (held == EMPTY_KEY) {
         table.slots[slot] = key;
         table.count++;
         return true;
      }
   }
}

// Makes room for more keys, doubling and re-inserting when the table would
// pass its load limit.
void ReserveKeys(BreadthTable &table, size_t more)
{
   size_t size = table.slots.size();
   if (size != 0 && double(table.count + more) <= MAX_LOAD * double(size))
      return;
   size_t grown = size ? size : 1024;
   while (double(table.count + more) > MAX_LOAD * double(grown))
      grown *= 2;
   std::vector<uint64_t, BreadthAllocator<uint64_t>> old;
   old.swap(table.slots);
   table.slots.assign(grown, EMPTY_KEY);
   table.count = 0;
   for (uint64_t key : old)
      if (key != EMPTY_KEY)
         InsertKey(table, key);
}

// ---------------------------------------------------------------------------
// The search
// ---------------------------------------------------------------------------

// Whether (x, y) was found before, by the map's bit of it, marked now; false
// for a point outside the map, which only the table of positions holds.
bool SeenPosition(BreadthSearch &search, int x, int y)
{
   if (x < 0 || y < 0 || x >= search.seenwidth || y >= search.seenheight)
      return false;
   size_t bit = size_t(y) * size_t(search.seenwidth) + size_t(x);
   uint64_t mask = uint64_t(1) << (bit & 63);
   uint64_t &word = search.seen[bit >> 6];
   bool seen = (word & mask) != 0;
   word |= mask;
   return seen;
}

// Keeps a state just found: the queue, its link, its position, and what it
// means for the goal and the furthest point.
void AddState(BreadthSearch &search, uint64_t key, uint32_t parent, int combination)
{
   size_t index = search.states.size();
   search.states.push_back(key);
   search.parents.push_back(parent);
   search.keys.push_back(uint8_t(combination));
   int x = ReachKeyX(key), y = ReachKeyY(key);
   if (!SeenPosition(search, x, y)) {
      ReserveKeys(search.positions, 1);
      InsertKey(search.positions, PositionKey(x, y));
   }
   search.furthestx = std::max(search.furthestx, x);
   if (!search.hasgoal)
      return;
   if (search.reached == REACH_NO_STATE && InsideRect(search.goal, x, y))
      search.reached = int64_t(index);
   int64_t square = SquareDistanceToRect(search.goal, x, y);
   if (search.nearest == REACH_NO_STATE || square < search.nearestsquare) {
      search.nearest = int64_t(index);
      search.nearestsquare = square;
   }
}

// ---------------------------------------------------------------------------
// TickSuccessors
// in:  a packed state
// out: the states one controller tick leads to, for every combination of keys
//      that can matter (at most 20 on the ground, 16 in the air), each state once
//      with the first keys in ReachKeyOrder that lead to it; false and search.error
//      when a result cannot be packed
// ---------------------------------------------------------------------------
bool TickSuccessors(BreadthSearch &search, uint64_t state, BreadthSuccessor *next, int &count)
{
   Player &p = Players[0];
   p = search.start;
   UnpackReachState(state, p);
   bool airborne = InAir(0) == -1;
   bool rightwall = airborne && TouchingWall(0, 1) == -1;
   Player before = p;
   count = 0;
   for (int i = 0; i < REACH_KEY_COMBINATIONS; i++) {
      int combination = ReachKeyOrder[i];
      if (SameAsAnother(combination, airborne, rightwall, before))
         continue;
      p = before;
      Controls = ReachCombinationKeys(combination);
      MovePlayers();
      uint64_t key;
      if (!PackReachState(p, key)) {
         search.error = "a state outside the ranges the search holds (x " + std::to_string(p.x) +
                        ", y " + std::to_string(p.y) + ")";
         return false;
      }
      int j = 0;
      while (j < count && next[j].key != key)
         j++;
      if (j == count)
         next[count++] = {key, uint8_t(combination)};
   }
   return true;
}

// Looks up the successors fetched at the last expansion and keeps each that
// is new.
void KeepPending(BreadthSearch &search)
{
   int count = search.pendingcount;
   search.pendingcount = 0;
   for (int i = 0; i < count && search.reached == REACH_NO_STATE; i++) {
      const BreadthSuccessor &next = search.pending[i];
      bool added = InsertKey(search.visited, next.key);
      search.recent[RecentSlot(next.key)] = next.key;
      if (!added)
         continue;
      if (search.states.size() >= search.limit) {
         search.full = true;
         return;
      }
      AddState(search, next.key, uint32_t(search.pendingparent), next.combination);
   }
}

// ---------------------------------------------------------------------------
// ExpandState
// Runs the ticks from one state, drops the successors looked up a moment ago
// (most states are found again and again by their neighbours) and asks the
// processor for the table slots of the others; then keeps the successors of
// the state before, whose slots were asked for one expansion earlier: at tens
// of millions of states each first touch of a slot misses the cache, and this
// hides the wait.
// ---------------------------------------------------------------------------
void ExpandState(BreadthSearch &search, size_t index)
{
   BreadthSuccessor next[REACH_KEY_COMBINATIONS];
   int count;
   if (!TickSuccessors(search, search.states[index], next, count))
      return;
   ReserveKeys(search.visited, size_t(count + search.pendingcount));
   int kept = 0;
   for (int i = 0; i < count; i++) {
      if (search.recent[RecentSlot(next[i].key)] == next[i].key)
         continue;   // found a moment ago
      __builtin_prefetch(&search.visited.slots[HomeSlot(search.visited, next[i].key)]);
      next[kept++] = next[i];
   }
   KeepPending(search);
   std::copy(next, next + kept, search.pending);
   search.pendingcount = kept;
   search.pendingparent = index;
}

}  // namespace

void *AllocateBreadthPages(size_t bytes)
{
   size_t rounded = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
   void *memory = nullptr;
   if (rounded < bytes || posix_memalign(&memory, HUGE_PAGE, rounded) != 0)
      throw std::bad_alloc();
   madvise(memory, rounded, MADV_HUGEPAGE);   // a refusal only costs speed
   return memory;
}

void FreeBreadthPages(void *memory)
{
   std::free(memory);
}

std::string StartBreadthSearch(BreadthSearch &search, const Player &start, const ReachRect *goal, size_t limit)
{
   search = BreadthSearch();
   search.start = start;
   search.limit = limit ? limit : size_t(BREADTH_DEFAULT_LIMIT);
   search.hasgoal = goal != nullptr;
   if (goal)
      search.goal = *goal;
   uint64_t key;
   if (!PackReachState(start, key))
      return "the start state has a field outside the ranges the search holds";
   search.furthestx = start.x;
   int64_t pixels = int64_t(mapxsize) * TILE_SIZE * int64_t(mapysize) * TILE_SIZE;
   if (pixels > 0 && pixels <= SEEN_PIXEL_LIMIT) {
      search.seenwidth = mapxsize * TILE_SIZE;
      search.seenheight = mapysize * TILE_SIZE;
      search.seen.assign(size_t(pixels + 63) / 64, 0);
   }
   search.recent.assign(RECENT_STATES, EMPTY_KEY);
   ReserveKeys(search.visited, 1);
   InsertKey(search.visited, key);
   AddState(search, key, 0, 0);
   return "";
}

bool FinishedBreadthSearch(const BreadthSearch &search)
{
   return search.reached != REACH_NO_STATE || search.next >= search.states.size() || search.full ||
          !search.error.empty();
}

bool StepBreadthSearch(BreadthSearch &search, size_t budget)
{
   Player saved = Players[0];
   ControlState keys = Controls;
   for (size_t done = 0; done < budget && !FinishedBreadthSearch(search); done++) {
      ExpandState(search, search.next++);
      if (search.next == search.states.size())
         KeepPending(search);   // the queue waits for these
   }
   KeepPending(search);
   Players[0] = saved;
   Controls = keys;
   return !FinishedBreadthSearch(search);
}

std::vector<size_t> BreadthWay(const BreadthSearch &search, size_t state)
{
   std::vector<size_t> way(1, state);
   while (state != 0) {
      state = search.parents[state];
      way.push_back(state);
   }
   std::reverse(way.begin(), way.end());
   return way;
}

uint64_t BreadthSearchBytes(const BreadthSearch &search)
{
   return uint64_t(search.visited.slots.capacity() + search.positions.slots.capacity() + search.recent.capacity() +
                   search.states.capacity() + search.seen.capacity()) * sizeof(uint64_t) +
          uint64_t(search.parents.capacity()) * sizeof(uint32_t) + uint64_t(search.keys.capacity());
}
