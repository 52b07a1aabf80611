#include "reach_breadth.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "level/map.h"
#include "players/collision.h"
#include "players/controller.h"
#include "runtime/input.h"

namespace {

// ---------------------------------------------------------------------------
// The packed state: every field of the player record that the controller
// reads and that can change, in one 64-bit key, as the best-first search
// packs it.
//
//    bits  0 ...  3   action
//    bit   4          direction (0 left, 1 right)
//    bits  5 ...  7   jumplatch, dashlock, dashjump (1 for -1)
//    bits  8 ... 12   dashcount
//    bits 13 ... 17   jumpcount
//    bits 18 ... 40   y + COORD_BIAS
//    bits 41 ... 63   x + COORD_BIAS
//
// The character and the constants in info never change during a search; the
// animation's frame and animcount are never read by the controller.
// ---------------------------------------------------------------------------
enum {
   COUNTER_BITS = 5,
   COUNTER_LIMIT = (1 << COUNTER_BITS) - 1,   // largest dashcount or jumpcount held
   COORD_BITS = 23,
   COORD_BIAS = 1 << (COORD_BITS - 1),        // x and y from -COORD_BIAS ...
   COORD_LIMIT = (1 << COORD_BITS) - 2,       // ... to COORD_LIMIT - COORD_BIAS
   Y_SHIFT = 18,
   X_SHIFT = Y_SHIFT + COORD_BITS,
   JUMPLATCH_BIT = 1 << 5,                    // the jump latch is set
   DASHLOCK_BIT = 1 << 6                      // the dash lock is set
};

enum {
   SEEN_PIXEL_LIMIT = 1 << 28,   // the largest map, in pixels, whose positions are kept as bits
   RECENT_STATES = BREADTH_RECENT_STATES,
   HUGE_PAGE = 2 << 20           // bytes of a huge page on the machines we run on
};

const uint64_t EMPTY_KEY = ~uint64_t(0);   // marks a free slot of a BreadthTable
const double MAX_LOAD = 0.7;               // a table grows before it is fuller than this

// The keys of one tick by bit: down, left, right, jump, dash. The up arrow is
// never read by the controller, so no combination holds it.
enum {
   KEY_COMBINATIONS = REACH_KEY_COMBINATIONS,
   KEY_DOWN_BIT = 1, KEY_LEFT_BIT = 2, KEY_RIGHT_BIT = 4, KEY_JUMP_BIT = 8, KEY_DASH_BIT = 16
};

// Combinations that lead where another one does, found from where the
// controller reads the keys: the down arrow is read on the ground alone, and
// there only when neither or both of left and right are held; on the ground
// both arrows together take neither arrow's way but one, the dash in place,
// which needs the dash key, so without it they lead where no arrow does; and
// the dash in place itself (the dash key, no arrow, the dash lock clear)
// reads no down arrow. In the air the dash key only keeps the dash lock
// (released, it clears the lock and the dash count, and the air sets the
// count anew) and starts a dash jump off a wall, which needs the jump key
// held and the jump latch clear: with the lock clear and no wall jump
// possible it leads where the same keys without it do, and those come first
// in KeyOrder. In the air both arrows steer as the left one alone does; they
// differ only where the right arrow starts a slide down a wall on the right,
// so away from one they lead where the left arrow does.
bool SameAsAnother(int combination, bool airborne, bool rightwall, uint64_t state)
{
   bool down = combination & KEY_DOWN_BIT, dash = combination & KEY_DASH_BIT;
   bool left = combination & KEY_LEFT_BIT, right = combination & KEY_RIGHT_BIT;
   bool jump = combination & KEY_JUMP_BIT;
   if (down && (airborne || left != right))
      return true;
   if (!airborne && down && dash && !left && !right && !(state & DASHLOCK_BIT))
      return true;
   if (airborne && dash && !(state & DASHLOCK_BIT) && !(jump && !(state & JUMPLATCH_BIT)))
      return true;
   if (airborne && left && right && !rightwall)
      return true;
   return !airborne && left && right && !dash;
}

// The combinations in the order they are tried: fewest keys first, so that
// of several ways to one state the way keeps the plainest.
const uint8_t KeyOrder[KEY_COMBINATIONS] = {
   0,
   1, 2, 4, 8, 16,
   3, 5, 6, 9, 10, 12, 17, 18, 20, 24,
   7, 11, 13, 14, 19, 21, 22, 25, 26, 28,
   15, 23, 27, 29, 30,
   31
};

ControlState CombinationKeys(int combination)
{
   unsigned char held = KEY_HELD;
   ControlState keys = {};
   keys.down = combination & KEY_DOWN_BIT ? held : 0;
   keys.left = combination & KEY_LEFT_BIT ? held : 0;
   keys.right = combination & KEY_RIGHT_BIT ? held : 0;
   keys.jump = combination & KEY_JUMP_BIT ? held : 0;
   keys.dash = combination & KEY_DASH_BIT ? held : 0;
   return keys;
}

// Every combination's Controls, by combination.
const ControlState *CombinationTable(void)
{
   static ControlState table[KEY_COMBINATIONS];
   static bool made = false;
   if (!made) {
      for (int i = 0; i < KEY_COMBINATIONS; i++)
         table[i] = CombinationKeys(i);
      made = true;
   }
   return table;
}

// Unsigned comparisons test a range in one step: 1 unless value lies in
// 0 ... most. A number, not a bool, so that a record's tests combine with |.
unsigned Above(int value, uint32_t most)
{
   return uint32_t(value) > most;
}

// ---------------------------------------------------------------------------
// PackState
// in:  a player record
// out: true and its key, or false when a field lies outside what the key
//      holds (a flag other than -1 or 0, a counter past 31, a position more
//      than four million pixels out)
// ---------------------------------------------------------------------------
bool PackState(const Player &p, uint64_t &key)
{
   unsigned outside = Above(p.jumplatch + 1, 1) | Above(p.dashlock + 1, 1) | Above(p.dashjump + 1, 1) |
                      Above(p.action, 15) | Above(p.direction, 1) | Above(p.dashcount, COUNTER_LIMIT) |
                      Above(p.jumpcount, COUNTER_LIMIT) | Above(p.x + COORD_BIAS, COORD_LIMIT) |
                      Above(p.y + COORD_BIAS, COORD_LIMIT);
   key = uint64_t(p.action) | uint64_t(p.direction) << 4 | uint64_t(p.jumplatch & 1) << 5 |
         uint64_t(p.dashlock & 1) << 6 | uint64_t(p.dashjump & 1) << 7 | uint64_t(p.dashcount) << 8 |
         uint64_t(p.jumpcount) << 13 | uint64_t(uint32_t(p.y + COORD_BIAS)) << Y_SHIFT |
         uint64_t(uint32_t(p.x + COORD_BIAS)) << X_SHIFT;
   return !outside;
}

int KeyX(uint64_t key)
{
   return int(key >> X_SHIFT) - COORD_BIAS;
}

int KeyY(uint64_t key)
{
   return int((key >> Y_SHIFT) & ((uint64_t(1) << COORD_BITS) - 1)) - COORD_BIAS;
}

// Writes the fields of key into p; every other field of p stays.
void UnpackState(uint64_t key, Player &p)
{
   p.action = int(key & 15);
   p.direction = int(key >> 4 & 1);
   p.jumplatch = key >> 5 & 1 ? -1 : 0;
   p.dashlock = key >> 6 & 1 ? -1 : 0;
   p.dashjump = key >> 7 & 1 ? -1 : 0;
   p.dashcount = int(key >> 8 & COUNTER_LIMIT);
   p.jumpcount = int(key >> 13 & COUNTER_LIMIT);
   p.y = KeyY(key);
   p.x = KeyX(key);
}

uint64_t PositionKey(int x, int y)
{
   return uint64_t(uint32_t(x + COORD_BIAS)) << 32 | uint32_t(y + COORD_BIAS);
}

// ---------------------------------------------------------------------------
// The open-addressing table
// ---------------------------------------------------------------------------

// A 64-bit mix, so that keys differing in few bits land far apart.
uint64_t HashKey(uint64_t key)
{
   key ^= key >> 30;
   key *= 0xbf58476d1ce4e5b9ull;
   key ^= key >> 27;
   key *= 0x94d049bb133111ebull;
   return key ^ (key >> 31);
}

size_t HomeSlot(const BreadthTable &table, uint64_t key)
{
   return size_t(HashKey(key)) & (table.slots.size() - 1);
}

// The slot of a key among the states looked up lately, from other bits of its
// hash than a table's home slot.
size_t RecentSlot(uint64_t key)
{
   return size_t(HashKey(key) >> 40) & (RECENT_STATES - 1);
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
   int x = KeyX(key), y = KeyY(key);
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
//      with the first keys in KeyOrder that lead to it; false and search.error
//      when a result cannot be packed
// ---------------------------------------------------------------------------
bool TickSuccessors(BreadthSearch &search, uint64_t state, BreadthSuccessor *next, int &count)
{
   Player &p = Players[0];
   p = search.start;
   UnpackState(state, p);
   bool airborne = InAir(0) == -1;
   bool rightwall = airborne && TouchingWall(0, 1) == -1;
   const ControlState *combinations = CombinationTable();
   count = 0;
   for (int i = 0; i < KEY_COMBINATIONS; i++) {
      int combination = KeyOrder[i];
      if (SameAsAnother(combination, airborne, rightwall, state))
         continue;
      UnpackState(state, p);
      Controls = combinations[combination];
      MovePlayers();
      uint64_t key;
      if (!PackState(p, key)) {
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
   BreadthSuccessor next[KEY_COMBINATIONS];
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
   if (!PackState(start, key))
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
