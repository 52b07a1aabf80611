#include "reach/reach.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "reach/bound.h"
#include "reach/key.h"
#include "reach/moves.h"
#include "level/map.h"
#include "players/collision.h"
#include "players/controller.h"
#include "runtime/platform.h"

// ---------------------------------------------------------------------------
// The store. States live in shards chosen by the low bits of their hash, so
// that one thread at a time owns a shard while the states of a round are
// merged, and a shard's table and records are small enough to stay in the
// processor's cache while it does. A state's id is its index in its shard
// and the shard's number: (index << SHARD_BITS) | shard.
// ---------------------------------------------------------------------------
enum {
   SHARD_BITS = 10,
   SHARDS = 1 << SHARD_BITS,
   INDEX_BITS = 32 - SHARD_BITS,
   INDEX_MASK = (1 << INDEX_BITS) - 1,
   INDEX_LIMIT = INDEX_MASK - 1,             // most states of one shard
   TAG_BITS = 32 - INDEX_BITS,               // hash bits kept beside an index in a table slot
   MOST_TICKS = 65535,                       // the longest way a state records
   CHUNK_STATES = 256,                       // states expanded in one piece of a round
   ROUND_STATES = 1 << 16,                   // most states expanded in one round
   NO_WAY_ROUND = 1 << 30,                   // the rounds of the states no tick leads to the goal from, last: this plus their ticks
   SEEN_BIT_LIMIT = 1 << 30,                 // most pixels whose positions are kept as bits
   RECENT_BITS = 14,                         // a thread's recent successors: 2^RECENT_BITS of them
   PREFETCH_AHEAD = 8,                       // successors whose table slot is asked for ahead of their turn
   FULL_SLOTS = 85,                          // percent of a shard's table in use before it grows
   HEAP_SHARE = 8,                           // 1 / HEAP_SHARE of the memory allowed is left for the heap's own
   BOUND_SHARE = 2                           // the bound is made when it takes at most 1 / BOUND_SHARE of the memory allowed
};

static const uint32_t EMPTY_SLOT = ~uint32_t(0);
static const uint32_t NO_PARENT = ~uint32_t(0);

// A state one tick leads to, from the state expanded.
struct Successor {
   uint64_t key;        // packed state
   uint32_t parent;     // id of the state it was found from
   uint16_t ticks;      // the ticks of its way
   uint16_t start;      // 1 for a start
};

struct Shard {
   std::vector<uint64_t> keys;       // packed states by index
   std::vector<uint32_t> parents;    // id of the state each was found from; NO_PARENT for a start
   std::vector<uint16_t> ticks;      // the fewest ticks each is known to take
   std::vector<uint32_t> slots;      // open addressing: TAG_BITS of hash above the index; EMPTY_SLOT free
   std::vector<std::pair<int, uint32_t>> pushed;   // (round, id) of each state found or bettered in the round: RoundOf
   int64_t goal = REACH_NO_STATE;    // best state in the goal found in the round: fewest ticks, then first
   int64_t nearest = REACH_NO_STATE; // the state found nearest the goal
   int64_t nearestsquare = 0;
   int furthestx = 0;
   uint64_t positions = 0;           // body positions first found by this shard (those outside seen: in outside)
   std::vector<uint64_t> outside;    // positions of states outside the map's grid, packed as keys with no fields
};

// One piece of a round: the successors of its states sorted by shard.
struct Chunk {
   std::vector<Successor> found;           // in shard order
   std::vector<uint32_t> first;            // index in found of each shard's first, SHARDS + 1 of them
   std::vector<std::pair<int, uint64_t>> entries;   // (watched rectangle, key) of the ticks that enter one
   uint64_t explored = 0;
   bool toolong = false;                   // a state was left unexplored at the longest way a state records
   std::string error;
};

struct ReachStore {
   Shard shards[SHARDS];
   std::vector<std::vector<uint32_t>> open;   // ids to explore by the bound of their ticks
   std::vector<std::vector<uint32_t>> noway;  // ids to explore last, by their ticks: no tick from where they are leads to the goal
   ReachBound bound;                 // the fewest ticks left to the goal by position
   bool wantbound = false;           // the bound is to be made before the first round
   int boundwidth = 0;               // pixels across it is made for
   std::vector<uint64_t> seen;       // one bit a pixel of the position grid: a body position found there
   int seenwidth = 0, seenheight = 0;
   std::vector<std::vector<uint64_t>> entries;   // by watched rectangle, packed
   std::vector<Chunk> chunks;
   std::vector<std::vector<uint64_t>> recentkeys;   // by thread: a successor it gave lately, in the slot of its hash
   std::vector<std::vector<uint16_t>> recentticks;  // the ticks it gave it with
};

static int ShardOf(uint64_t hash)
{
   return int(hash & (SHARDS - 1));
}

static uint32_t IdOf(int shard, uint32_t index)
{
   return index << SHARD_BITS | uint32_t(shard);
}

static const Shard &ShardOfId(const ReachStore &store, uint32_t id)
{
   return store.shards[id & (SHARDS - 1)];
}

static uint32_t IndexOfId(uint32_t id)
{
   return id >> SHARD_BITS;
}

// ---------------------------------------------------------------------------
// The table of a shard
// ---------------------------------------------------------------------------

static uint32_t TagOf(uint64_t hash)
{
   return uint32_t(hash >> SHARD_BITS) & ((1u << TAG_BITS) - 1);
}

// The slot a key's probe starts at: 32 more bits of its hash scaled to the
// table's size, which need not be a power of two.
static size_t HomeSlot(const Shard &shard, uint64_t hash)
{
   return size_t((uint64_t(uint32_t(hash >> 32)) * shard.slots.size()) >> 32);
}

static size_t NextSlot(const Shard &shard, size_t slot)
{
   return slot + 1 == shard.slots.size() ? 0 : slot + 1;
}

// The index of key in the shard, or the slot where it would go, as -1 - slot.
static int64_t FindKey(const Shard &shard, uint64_t key, uint64_t hash)
{
   uint32_t tag = TagOf(hash) << INDEX_BITS;
   for (size_t slot = HomeSlot(shard, hash);; slot = NextSlot(shard, slot)) {
      uint32_t held = shard.slots[slot];
      if (held == EMPTY_SLOT)
         return -1 - int64_t(slot);
      if ((held & ~uint32_t(INDEX_MASK)) == tag) {
         uint32_t index = held & INDEX_MASK;
         if (shard.keys[index] == key)
            return index;
      }
   }
}

// Room for one more key: the table grows by a quarter before it is more
// than FULL_SLOTS percent full. The tags keep most probes off the records,
// so a full table costs little time and saves much memory.
static void ReserveSlot(Shard &shard)
{
   size_t size = shard.slots.size();
   if (size != 0 && (shard.keys.size() + 1) * 100 <= size * FULL_SLOTS)
      return;
   size_t grown = size ? size + size / 4 : 64;
   shard.slots.assign(grown, EMPTY_SLOT);
   for (uint32_t index = 0; index < shard.keys.size(); index++) {
      uint64_t hash = HashReachKey(shard.keys[index]);
      size_t slot = HomeSlot(shard, hash);
      while (shard.slots[slot] != EMPTY_SLOT)
         slot = NextSlot(shard, slot);
      shard.slots[slot] = TagOf(hash) << INDEX_BITS | index;
   }
}

// ---------------------------------------------------------------------------
// A set of threads that share the pieces of one job, the calling thread
// among them.
// ---------------------------------------------------------------------------
class WorkerPool {
public:
   explicit WorkerPool(int threads)
   {
      for (int i = 1; i < threads; i++)
         workers.emplace_back([this, i] { Work(i); });
   }

   ~WorkerPool()
   {
      {
         std::lock_guard<std::mutex> lock(mutex);
         quit = true;
      }
      wake.notify_all();
      for (std::thread &worker : workers)
         worker.join();
   }

   int Threads(void) const { return int(workers.size()) + 1; }

   // Runs job(0, t) ... job(count - 1, t), each once, on every thread t
   // (0 the caller, 1 ... the workers); returns when all are done.
   void Run(size_t count, const std::function<void(size_t, int)> &job)
   {
      {
         std::lock_guard<std::mutex> lock(mutex);
         task = &job;
         total = count;
         next = 0;
         busy = workers.size();
         generation++;
      }
      wake.notify_all();
      Share(0);
      std::unique_lock<std::mutex> lock(mutex);
      done.wait(lock, [this] { return busy == 0; });
      task = nullptr;
   }

private:
   void Share(int thread)
   {
      for (size_t i; (i = next.fetch_add(1)) < total;)
         (*task)(i, thread);
   }

   void Work(int thread)
   {
      uint64_t seen = 0;
      for (;;) {
         {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return quit || generation != seen; });
            if (quit)
               return;
            seen = generation;
         }
         Share(thread);
         std::lock_guard<std::mutex> lock(mutex);
         if (--busy == 0)
            done.notify_one();
      }
   }

   std::vector<std::thread> workers;
   std::mutex mutex;
   std::condition_variable wake, done;
   const std::function<void(size_t, int)> *task = nullptr;
   size_t total = 0;
   std::atomic<size_t> next{0};
   size_t busy = 0;
   uint64_t generation = 0;
   bool quit = false;
};

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

bool InsideRect(const ReachRect &rect, int x, int y)
{
   return x >= rect.x && x - rect.x < rect.w && y >= rect.y && y - rect.y < rect.h;
}

int64_t SquareDistanceToRect(const ReachRect &rect, int x, int y)
{
   int64_t dx = 0, dy = 0;
   if (x < rect.x)
      dx = int64_t(rect.x) - x;
   else if (x > int64_t(rect.x) + rect.w - 1)
      dx = x - (int64_t(rect.x) + rect.w - 1);
   if (y < rect.y)
      dy = int64_t(rect.y) - y;
   else if (y > int64_t(rect.y) + rect.h - 1)
      dy = y - (int64_t(rect.y) + rect.h - 1);
   return dx * dx + dy * dy;
}

// The fewest ticks from the state's position to the goal, as far as the
// bound can tell: 0 beyond its table, which never overestimates.
static int BoundOf(const ReachStore &store, uint64_t key)
{
   return BoundAt(store.bound, ReachKeyX(key), ReachKeyY(key));
}

// The round a state found with ticks is explored in: the ticks and the bound
// together, or, where the bound says no tick leads to the goal, after every
// such round, by its ticks alone, breadth first, so that each is explored
// once with its fewest ticks.
static int RoundOf(const ReachStore &store, uint64_t key, int ticks)
{
   int bound = BoundOf(store, key);
   return bound >= REACH_NO_WAY ? NO_WAY_ROUND + ticks : ticks + bound;
}

// ---------------------------------------------------------------------------
// The search
// ---------------------------------------------------------------------------

ReachSearch::ReachSearch() = default;
ReachSearch::~ReachSearch() = default;

// Bytes of the threads' recent successors.
static uint64_t StoreRecentBytes(const ReachStore &store)
{
   return uint64_t(store.recentkeys.size()) * (uint64_t(1) << RECENT_BITS) * 10;
}

// Bytes the search's tables take now.
static uint64_t StoreBytes(const ReachStore &store)
{
   uint64_t bytes = store.bound.ticks.capacity() * 2 + store.seen.capacity() * 8 + StoreRecentBytes(store);
   for (const Shard &shard : store.shards)
      bytes += shard.keys.capacity() * 8 + shard.parents.capacity() * 4 + shard.ticks.capacity() * 2 +
               shard.slots.capacity() * 4 + shard.pushed.capacity() * 8 +
               shard.outside.capacity() * 8;
   for (const std::vector<uint32_t> &open : store.open)
      bytes += open.capacity() * 4 + sizeof open;
   for (const std::vector<uint32_t> &open : store.noway)
      bytes += open.capacity() * 4 + sizeof open;
   for (const Chunk &chunk : store.chunks)
      bytes += chunk.found.capacity() * sizeof(Successor) + chunk.first.capacity() * 4 +
               chunk.entries.capacity() * 16;
   return bytes;
}

// Marks a body position found; true when it had not been.
static bool MarkPosition(ReachStore &store, Shard &shard, int x, int y)
{
   if (x < 0 || y < 0 || x >= store.seenwidth || y >= store.seenheight) {
      uint64_t position = uint64_t(uint32_t(x + REACH_COORD_BIAS)) << REACH_X_SHIFT |
                          uint64_t(uint32_t(y + REACH_COORD_BIAS)) << REACH_Y_SHIFT;
      shard.outside.push_back(position);
      return false;   // counted once they are gathered
   }
   size_t bit = size_t(y) * size_t(store.seenwidth) + size_t(x);
   uint64_t mask = uint64_t(1) << (bit & 63);
   return !(__atomic_fetch_or(&store.seen[bit >> 6], mask, __ATOMIC_RELAXED) & mask);
}

// What a state newly found or bettered means for the goal and the nearest point.
static void NoteState(const ReachSearch &search, Shard &shard, uint32_t id, uint64_t key, int ticks)
{
   int x = ReachKeyX(key), y = ReachKeyY(key);
   shard.furthestx = std::max(shard.furthestx, x);
   if (!search.options.hasgoal)
      return;
   if (InsideRect(search.options.goal, x, y)) {
      int best = shard.goal == REACH_NO_STATE ? MOST_TICKS + 1
                                              : ShardOfId(*search.store, uint32_t(shard.goal)).ticks[IndexOfId(uint32_t(shard.goal))];
      if (ticks < best)
         shard.goal = id;
   }
   int64_t square = SquareDistanceToRect(search.options.goal, x, y);
   if (shard.nearest == REACH_NO_STATE || square < shard.nearestsquare) {
      shard.nearest = id;
      shard.nearestsquare = square;
   }
}

// Grows a shard's records by an eighth at a time: they are most of the
// search's memory, and doubling would leave a quarter of it unused on average.
template <typename T> static void Append(std::vector<T> &records, const T &value)
{
   if (records.size() == records.capacity())
      records.reserve(records.size() + records.size() / 8 + 256);
   records.push_back(value);
}

// ---------------------------------------------------------------------------
// Keep
// in:  a shard and one successor of the round that belongs to it
// out: a new state stored, or a known one given the shorter way, and either
//      pushed to be explored; a way no shorter changes nothing
// ---------------------------------------------------------------------------
static bool Keep(ReachSearch &search, int shardnumber, const Successor &next, uint64_t hash)
{
   ReachStore &store = *search.store;
   Shard &shard = store.shards[shardnumber];
   if (!shard.slots.empty()) {
      int64_t found = FindKey(shard, next.key, hash);
      if (found >= 0) {
         uint32_t index = uint32_t(found);
         if (next.ticks >= shard.ticks[index])
            return true;
         shard.ticks[index] = next.ticks;
         shard.parents[index] = next.parent;
         uint32_t id = IdOf(shardnumber, index);
         shard.pushed.push_back({RoundOf(store, next.key, next.ticks), id});
         NoteState(search, shard, id, next.key, next.ticks);
         return true;
      }
   }
   if (shard.keys.size() >= INDEX_LIMIT)
      return false;
   ReserveSlot(shard);
   int64_t free = FindKey(shard, next.key, hash);
   uint32_t index = uint32_t(shard.keys.size());
   shard.slots[size_t(-1 - free)] = TagOf(hash) << INDEX_BITS | index;
   Append(shard.keys, next.key);
   uint32_t id = IdOf(shardnumber, index);
   Append(shard.parents, next.start ? NO_PARENT : next.parent);
   Append(shard.ticks, next.ticks);
   shard.pushed.push_back({RoundOf(store, next.key, next.ticks), id});
   if (MarkPosition(store, shard, ReachKeyX(next.key), ReachKeyY(next.key)))
      shard.positions++;
   NoteState(search, shard, id, next.key, next.ticks);
   return true;
}

// Sorts a chunk's successors by shard, keeping their order within each.
static void SortByShard(Chunk &chunk, std::vector<Successor> &scratch)
{
   chunk.first.assign(SHARDS + 1, 0);
   for (const Successor &next : scratch)
      chunk.first[size_t(ShardOf(HashReachKey(next.key))) + 1]++;
   for (int s = 0; s < SHARDS; s++)
      chunk.first[size_t(s) + 1] += chunk.first[size_t(s)];
   chunk.found.resize(scratch.size());
   std::vector<uint32_t> at(chunk.first.begin(), chunk.first.end() - 1);
   for (const Successor &next : scratch)
      chunk.found[at[size_t(ShardOf(HashReachKey(next.key)))]++] = next;
}

// Whether the tick of combination to key is passed over for one with fewer
// keys held: keys[c] is the state combination c led to, where have[c].
static bool OutdoneByFewerKeys(uint64_t key, int combination, const uint64_t *keys, const bool *have,
                               const PlayerInfo &info)
{
   uint64_t cleared = ClearReachLatches(key, combination, info);
   if (cleared == key)
      return false;
   for (int without : {int(REACH_KEY_JUMP), int(REACH_KEY_DASH), REACH_KEY_JUMP | REACH_KEY_DASH}) {
      int fewer = combination & ~without;
      if (fewer != combination && have[fewer] && keys[fewer] == ClearReachLatches(key, combination & without, info))
         return true;
   }
   return false;
}

// ---------------------------------------------------------------------------
// Expand
// in:  a state to explore
// out: its successors for every combination of keys that can matter, each
//      once with the first keys in ReachKeyOrder that lead to it, none by a
//      tick that makes a move the search is denied; false and the fault when
//      a result cannot be packed
// ---------------------------------------------------------------------------
static bool Expand(const ReachSearch &search, uint32_t id, uint64_t state, int ticks,
                   std::vector<Successor> &out, Chunk &chunk, uint64_t *recentkeys, uint16_t *recentticks)
{
   Player &p = Players[0];
   p = search.start;
   UnpackReachState(state, p);
   Player before = p;
   bool airborne = InAir(0) == -1;
   bool rightwall = airborne && TouchingWall(0, 1) == -1;
   unsigned without = search.options.without;
   const std::vector<ReachWatch> &watch = search.options.watch;
   size_t first = out.size();
   uint64_t keys[REACH_KEY_COMBINATIONS];
   bool have[REACH_KEY_COMBINATIONS] = {};
   static const std::vector<ControlState> combinationkeys = [] {
      std::vector<ControlState> all;
      for (int c = 0; c < REACH_KEY_COMBINATIONS; c++)
         all.push_back(ReachCombinationKeys(c));
      return all;
   }();
   int idle = IdleReachKeys(before);
   for (int i = 0; i < REACH_KEY_COMBINATIONS; i++) {
      int combination = ReachKeyOrder[i];
      if ((combination & idle) || SameAsAnother(combination, airborne, rightwall, before))
         continue;
      p = before;
      Controls = combinationkeys[combination];
      MovePlayers();
      if (without && (MovesOfTick(before, airborne, combination, p) & without))
         continue;
      SettleReachState();
      uint64_t key;
      if (!PackReachState(p, key)) {
         chunk.error = "a state outside the ranges the search holds (x " + std::to_string(p.x) + ", y " +
                       std::to_string(p.y) + ")";
         return false;
      }
      keys[combination] = key;
      have[combination] = true;
      if (OutdoneByFewerKeys(key, combination, keys, have, before.info))
         continue;
      size_t j = first;
      while (j < out.size() && out[j].key != key)
         j++;
      if (j < out.size())
         continue;
      for (size_t k = 0; k < watch.size(); k++)
         if (InsideRect(watch[k].rect, p.x, p.y) && !InsideRect(watch[k].rect, before.x, before.y) &&
             !(watch[k].hasbeyond && InsideRect(watch[k].beyond, before.x, before.y)))
            chunk.entries.push_back({int(k), key});
      // A successor this thread gave lately by a way no longer reaches the
      // merge before this one, so this one would change nothing.
      size_t slot = size_t(HashReachKey(key) >> 40) & ((1u << RECENT_BITS) - 1);
      if (recentkeys[slot] == key && recentticks[slot] <= ticks + 1)
         continue;
      recentkeys[slot] = key;
      recentticks[slot] = uint16_t(ticks + 1);
      out.push_back({key, id, uint16_t(ticks + 1), 0});
   }
   return true;
}

// Whether no start's body lies inside a wall, as the bound takes for every
// state: a start inside one is searched without it.
static bool StartsClear(const std::vector<Player> &starts)
{
   Player saved = Players[0];
   bool clear = true;
   for (const Player &start : starts) {
      Players[0] = start;
      clear = clear && CollisionAt(0, start.x, start.y) == 0;
   }
   Players[0] = saved;
   return clear;
}

// The starts as the search holds them, settled.
static std::vector<Player> SettledStates(const std::vector<Player> &states)
{
   Player saved = Players[0];
   std::vector<Player> settled;
   for (const Player &state : states) {
      Players[0] = state;
      SettleReachState();
      settled.push_back(Players[0]);
   }
   Players[0] = saved;
   return settled;
}

// ---------------------------------------------------------------------------
// StartReachSearch
// ---------------------------------------------------------------------------
std::string StartReachSearch(ReachSearch &search, const std::vector<Player> &unsettled, const ReachOptions &options)
{
   std::vector<Player> starts = SettledStates(unsettled);
   search.store.reset(new ReachStore());
   search.cancel = false;
   search.outcome = REACH_SEARCHING;
   search.error.clear();
   search.limit.clear();
   search.ticks = -1;
   search.reached = search.nearest = REACH_NO_STATE;
   search.nearestsquare = 0;
   search.found = search.explored = search.positions = 0;
   search.entries.clear();
   search.progress.found = search.progress.explored = search.progress.bytes = 0;
   search.progress.bound = 0;
   search.progress.stage = REACH_STARTING;
   search.progress.nearestsquare = -1;
   search.progress.furthestx = 0;
   search.options = options;
   if (starts.empty())
      return "no start to search from";
   search.start = starts[0];
   ReachOptions &o = search.options;
   if (o.jobs <= 0)
      o.jobs = UsableProcessors();
   if (o.memory == 0)
      o.memory = MachineMemory() / 4;
   ReachStore &store = *search.store;
   store.entries.assign(o.watch.size(), {});
   search.furthestx = starts[0].x;

   int64_t width = int64_t(mapxsize) * TILE_SIZE, height = int64_t(mapysize) * TILE_SIZE;
   for (const Player &start : starts) {
      uint64_t key;
      if (!PackReachState(start, key))
         return "the start state has a field outside the ranges the search holds";
      width = std::max<int64_t>(width, int64_t(start.x) + 1);
      height = std::max<int64_t>(height, int64_t(start.y) + 1);
   }
   if (width * height <= SEEN_BIT_LIMIT) {
      store.seenwidth = int(width);
      store.seenheight = int(height);
      store.seen.assign(size_t(width * height + 63) / 64, 0);
   }
   // The bound is made as the search starts running. A map too large for
   // it in the memory allowed is searched without one, breadth first.
   int64_t positions = (width + TILE_SIZE) * std::max(mapysize, 1) * (TILE_SIZE / 8);
   if (o.hasgoal && positions < (int64_t(1) << 32) && StartsClear(starts) &&
       ReachBoundBytes(int(width + TILE_SIZE)) * BOUND_SHARE <= o.memory) {
      store.wantbound = true;
      store.boundwidth = int(width + TILE_SIZE);
   }

   Chunk chunk;
   std::vector<Successor> scratch;
   for (const Player &start : starts) {
      uint64_t key;
      PackReachState(start, key);
      scratch.push_back({key, 0, 0, 1});
      for (size_t k = 0; k < o.watch.size(); k++)
         if (InsideRect(o.watch[k].rect, start.x, start.y))
            store.entries[k].push_back(key);
   }
   SortByShard(chunk, scratch);
   for (int s = 0; s < SHARDS; s++)
      for (uint32_t i = chunk.first[size_t(s)]; i < chunk.first[size_t(s) + 1]; i++)
         Keep(search, s, chunk.found[i], HashReachKey(chunk.found[i].key));
   return "";
}

void CancelReachSearch(ReachSearch &search)
{
   search.cancel = true;
}

// The lowest round with states still to explore, at or after from, or -1
// when none is left. Every state a round finds goes to that round or a
// later one, so no earlier round can have any.
static int LowestOpen(ReachStore &store, int from)
{
   for (int f = std::max(from, 0); f < int(store.open.size()); f++)
      if (!store.open[size_t(f)].empty())
         return f;
   for (int t = std::max(from - NO_WAY_ROUND, 0); t < int(store.noway.size()); t++)
      if (!store.noway[size_t(t)].empty())
         return NO_WAY_ROUND + t;
   return -1;
}

// The open list of round f.
static std::vector<uint32_t> &OpenList(ReachStore &store, int f)
{
   return f >= NO_WAY_ROUND ? store.noway[size_t(f - NO_WAY_ROUND)] : store.open[size_t(f)];
}

// The ids pushed in a round into the open lists, shard by shard; the goal,
// nearest point and furthest x of the round gathered.
static void GatherRound(ReachSearch &search)
{
   ReachStore &store = *search.store;
   for (int s = 0; s < SHARDS; s++) {
      Shard &shard = store.shards[s];
      for (const std::pair<int, uint32_t> &push : shard.pushed) {
         std::vector<std::vector<uint32_t>> &lists = push.first >= NO_WAY_ROUND ? store.noway : store.open;
         size_t f = size_t(push.first >= NO_WAY_ROUND ? push.first - NO_WAY_ROUND : push.first);
         if (f >= lists.size())
            lists.resize(f + 1);
         lists[f].push_back(push.second);
      }
      shard.pushed.clear();
      search.furthestx = std::max(search.furthestx, shard.furthestx);
      if (shard.goal != REACH_NO_STATE) {
         auto ticks = [&](int64_t id) { return ShardOfId(store, uint32_t(id)).ticks[IndexOfId(uint32_t(id))]; };
         if (search.reached == REACH_NO_STATE || ticks(shard.goal) < ticks(search.reached))
            search.reached = shard.goal;
         shard.goal = REACH_NO_STATE;
      }
      if (shard.nearest != REACH_NO_STATE &&
          (search.nearest == REACH_NO_STATE || shard.nearestsquare < search.nearestsquare)) {
         search.nearest = shard.nearest;
         search.nearestsquare = shard.nearestsquare;
      }
   }
}

// States found so far, over the shards.
static uint64_t CountStates(const ReachStore &store)
{
   uint64_t count = 0;
   for (const Shard &shard : store.shards)
      count += shard.keys.size();
   return count;
}

static uint64_t CountPositions(const ReachStore &store)
{
   uint64_t count = 0;
   std::vector<uint64_t> outside;
   for (const Shard &shard : store.shards) {
      count += shard.positions;
      outside.insert(outside.end(), shard.outside.begin(), shard.outside.end());
   }
   std::sort(outside.begin(), outside.end());
   return count + uint64_t(std::unique(outside.begin(), outside.end()) - outside.begin());
}

// ---------------------------------------------------------------------------
// RunRound
// Takes up to ROUND_STATES ids from the open list of round f (the bound f,
// or, once no bound is left, the states no tick leads to the goal from with
// f - NO_WAY_ROUND ticks, which are explored for the nearest point and the
// positions), the newest first, and explores those still of that round (a
// state found again by a shorter way has gone to an earlier one): the pieces expand on every thread into their
// successors sorted by shard, then every shard takes the successors that
// belong to it, the pieces in order, so the round keeps the same states with
// the same ways whatever the number of threads.
// ---------------------------------------------------------------------------
static void RunRound(ReachSearch &search, WorkerPool &pool, int f)
{
   ReachStore &store = *search.store;
   std::vector<uint32_t> &open = OpenList(store, f);
   size_t take = std::min<size_t>(open.size(), ROUND_STATES);
   std::vector<uint32_t> round(open.end() - ptrdiff_t(take), open.end());
   open.resize(open.size() - take);
   if (open.empty())
      std::vector<uint32_t>().swap(open);
   size_t pieces = (round.size() + CHUNK_STATES - 1) / CHUNK_STATES;
   store.chunks.resize(std::max(store.chunks.size(), pieces));
   const ReachOptions &o = search.options;

   pool.Run(pieces, [&](size_t piece, int thread) {
      Chunk &chunk = store.chunks[piece];
      chunk.entries.clear();
      chunk.explored = 0;
      chunk.toolong = false;
      thread_local std::vector<Successor> scratch;
      scratch.clear();
      size_t end = std::min(round.size(), (piece + 1) * CHUNK_STATES);
      for (size_t i = piece * CHUNK_STATES; i < end && chunk.error.empty(); i++) {
         uint32_t id = round[i];
         const Shard &shard = ShardOfId(store, id);
         uint32_t index = IndexOfId(id);
         uint64_t key = shard.keys[index];
         int ticks = shard.ticks[index];
         if (RoundOf(store, key, ticks) != f)
            continue;   // found again by a shorter way since it was pushed
         if (o.haswithin && !InsideRect(o.within, ReachKeyX(key), ReachKeyY(key)))
            continue;
         if (o.ticks && ticks >= o.ticks)
            continue;
         if (ticks >= MOST_TICKS) {
            chunk.toolong = true;
            continue;
         }
         chunk.explored++;
         Expand(search, id, key, ticks, scratch, chunk, store.recentkeys[size_t(thread)].data(),
                store.recentticks[size_t(thread)].data());
      }
      SortByShard(chunk, scratch);
   });
   for (size_t piece = 0; piece < pieces; piece++) {
      Chunk &chunk = store.chunks[piece];
      search.explored += chunk.explored;
      for (const std::pair<int, uint64_t> &entry : chunk.entries)
         store.entries[size_t(entry.first)].push_back(entry.second);
      if (search.error.empty() && !chunk.error.empty())
         search.error = chunk.error;
      if (chunk.toolong && search.limit.empty())
         search.limit = std::to_string(int(MOST_TICKS)) + " ticks, the longest way a state records";
      chunk.error.clear();
   }
   if (!search.error.empty())
      return;

   std::atomic<bool> full{false};
   pool.Run(SHARDS, [&](size_t s, int) {
      thread_local std::vector<Successor> mine;
      thread_local std::vector<uint64_t> hashes;
      mine.clear();
      for (size_t piece = 0; piece < pieces; piece++) {
         const Chunk &chunk = store.chunks[piece];
         mine.insert(mine.end(), chunk.found.begin() + chunk.first[s], chunk.found.begin() + chunk.first[s + 1]);
      }
      hashes.resize(mine.size());
      for (size_t i = 0; i < mine.size(); i++)
         hashes[i] = HashReachKey(mine[i].key);
      Shard &shard = store.shards[s];
      for (size_t i = 0; i < mine.size(); i++) {
         if (i + PREFETCH_AHEAD < mine.size() && !shard.slots.empty())
            __builtin_prefetch(&shard.slots[HomeSlot(shard, hashes[i + PREFETCH_AHEAD])]);
         if (!Keep(search, int(s), mine[i], hashes[i]))
            full = true;
      }
   });
   if (full)
      search.limit = std::to_string(uint64_t(INDEX_LIMIT) * SHARDS) + " states, all a shard holds";
   GatherRound(search);
}

// Publishes how far the search has come.
static void Report(ReachSearch &search, int f)
{
   ReachProgress &progress = search.progress;
   progress.found = search.found;
   progress.explored = search.explored;
   if (!search.options.hasgoal)
      progress.stage = REACH_EVERYWHERE;
   else if (search.reached == REACH_NO_STATE && (f < 0 || f >= NO_WAY_ROUND))
      progress.stage = REACH_RULED_OUT;
   else {
      if (f >= 0)
         progress.bound = f;
      progress.stage = REACH_TOWARD;
   }
   progress.nearestsquare = search.nearest == REACH_NO_STATE ? -1 : search.nearestsquare;
   progress.furthestx = search.furthestx;
}

void RunReachSearch(ReachSearch &search)
{
   if (search.outcome != REACH_SEARCHING || !search.store)
      return;
   Player saved = Players[0];
   ControlState keys = Controls;
   ReachStore &store = *search.store;
   if (store.wantbound) {
      store.wantbound = false;
      search.progress.bytes = StoreBytes(store) + ReachBoundBytes(store.boundwidth);
      search.progress.stage = REACH_BOUNDING;
      store.bound = MakeReachBound(search.start.info, store.boundwidth, search.options.goal, &search.cancel);
      for (Shard &shard : store.shards)
         for (std::pair<int, uint32_t> &push : shard.pushed) {
            uint32_t index = IndexOfId(push.second);
            push.first = RoundOf(store, shard.keys[index], shard.ticks[index]);
         }
   }
   GatherRound(search);
   GiveBackLargeBlocks();
   WorkerPool pool(search.options.jobs);
   store.recentkeys.assign(size_t(pool.Threads()), std::vector<uint64_t>(1u << RECENT_BITS, ~uint64_t(0)));
   store.recentticks.assign(size_t(pool.Threads()), std::vector<uint16_t>(1u << RECENT_BITS, 0));
   int f = LowestOpen(store, 0);
   // What the next round may add: as much as the last one did, and, while it
   // runs, its successors once more as each shard gathers and hashes its own.
   uint64_t before = StoreBytes(store), ahead = 0;
   for (;;) {
      search.found = CountStates(store);
      uint64_t bytes = StoreBytes(store);
      search.progress.bytes = bytes;
      for (const Chunk &chunk : store.chunks)
         ahead += chunk.found.size() * (sizeof(Successor) + sizeof(uint64_t));
      ahead += bytes > before ? bytes - before : 0;
      before = bytes;
      Report(search, f);
      if (!search.error.empty()) {
         search.outcome = REACH_FAULT;
         break;
      }
      int best = search.reached == REACH_NO_STATE
                    ? -1 : ShardOfId(store, uint32_t(search.reached)).ticks[IndexOfId(uint32_t(search.reached))];
      if (best >= 0 && (f < 0 || best <= f)) {
         search.outcome = REACH_REACHED;
         search.ticks = best;
         break;
      }
      if (f < 0) {
         search.outcome = REACH_EXHAUSTED;
         break;
      }
      if (search.cancel) {
         search.outcome = REACH_CANCELLED;
         break;
      }
      // The heap holds some memory beyond what the tables ask of it: a
      // eighth of what is allowed is left for it.
      bool full = bytes + ahead > search.options.memory - search.options.memory / HEAP_SHARE;
      ahead = 0;
      if (!search.limit.empty() || full ||
          (search.options.maxstates && search.found >= search.options.maxstates)) {
         if (search.limit.empty())
            search.limit = full
                              ? "memory (" + std::to_string(search.options.memory) + " bytes)"
                              : std::to_string(search.options.maxstates) +
                                   (search.options.maxstates == 1 ? " state" : " states");
         search.outcome = REACH_GAVE_UP;
         break;
      }
      RunRound(search, pool, f);
      f = LowestOpen(store, f);
   }
   if (search.outcome != REACH_REACHED)
      search.reached = REACH_NO_STATE;   // a way found, but not yet known to be the shortest
   store.chunks = std::vector<Chunk>();
   search.positions = CountPositions(store);
   search.entries.assign(store.entries.size(), {});
   for (size_t k = 0; k < store.entries.size(); k++) {
      std::vector<uint64_t> &keys = store.entries[k];
      std::sort(keys.begin(), keys.end());
      keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
      for (uint64_t key : keys) {
         Player p = search.start;
         UnpackReachState(key, p);
         search.entries[k].push_back(p);
      }
   }
   Report(search, f);
   Players[0] = saved;
   Controls = keys;
}

// ---------------------------------------------------------------------------
// Results
// ---------------------------------------------------------------------------

static uint64_t KeyOf(const ReachSearch &search, int64_t state)
{
   return ShardOfId(*search.store, uint32_t(state)).keys[IndexOfId(uint32_t(state))];
}

// The ids from the start to state, both included.
static std::vector<uint32_t> WayIds(const ReachSearch &search, int64_t state)
{
   std::vector<uint32_t> way;
   for (uint32_t id = uint32_t(state); id != NO_PARENT; id = ShardOfId(*search.store, id).parents[IndexOfId(id)])
      way.push_back(id);
   std::reverse(way.begin(), way.end());
   return way;
}

std::vector<ReachPoint> ReachWayPoints(const ReachSearch &search, int64_t state)
{
   std::vector<ReachPoint> points;
   for (uint32_t id : WayIds(search, state))
      points.push_back(ReachStatePoint(search, id));
   return points;
}

// ---------------------------------------------------------------------------
// ReachWayKeys
// The keys of each tick are not stored: from each state of the way the tick
// is run again with each combination in ReachKeyOrder until one leads to the
// next state without a move the search was denied.
// ---------------------------------------------------------------------------
std::vector<ControlState> ReachWayKeys(const ReachSearch &search, int64_t state)
{
   std::vector<uint32_t> way = WayIds(search, state);
   std::vector<ControlState> keys;
   Player saved = Players[0];
   ControlState held = Controls;
   for (size_t i = 1; i < way.size(); i++) {
      Player before = search.start;
      UnpackReachState(KeyOf(search, way[i - 1]), before);
      uint64_t next = KeyOf(search, way[i]);
      Players[0] = before;
      bool airborne = InAir(0) == -1;
      for (int k = 0; k < REACH_KEY_COMBINATIONS; k++) {
         int combination = ReachKeyOrder[k];
         Players[0] = before;
         Controls = ReachCombinationKeys(combination);
         MovePlayers();
         Player after = Players[0];
         SettleReachState();
         uint64_t key;
         if (PackReachState(Players[0], key) && key == next &&
             !(MovesOfTick(before, airborne, combination, after) & search.options.without)) {
            keys.push_back(Controls);
            break;
         }
      }
   }
   Players[0] = saved;
   Controls = held;
   return keys;
}

ReachPoint ReachStatePoint(const ReachSearch &search, int64_t state)
{
   uint64_t key = KeyOf(search, state);
   return {ReachKeyX(key), ReachKeyY(key)};
}

std::vector<ReachPoint> ListReachPositions(const ReachSearch &search)
{
   std::vector<ReachPoint> points;
   const ReachStore &store = *search.store;
   std::vector<uint64_t> outside;
   for (const Shard &shard : store.shards) {
      outside.insert(outside.end(), shard.outside.begin(), shard.outside.end());
      if (!store.seenwidth)
         for (uint64_t key : shard.keys)
            outside.push_back(key >> REACH_Y_SHIFT << REACH_Y_SHIFT);
   }
   for (size_t word = 0; word < store.seen.size(); word++)
      for (uint64_t bits = store.seen[word]; bits; bits &= bits - 1) {
         size_t bit = word * 64 + size_t(__builtin_ctzll(bits));
         points.push_back({int(bit % size_t(store.seenwidth)), int(bit / size_t(store.seenwidth))});
      }
   std::sort(outside.begin(), outside.end());
   outside.erase(std::unique(outside.begin(), outside.end()), outside.end());
   for (uint64_t key : outside)
      points.push_back({ReachKeyX(key), ReachKeyY(key)});
   return points;
}

void ForEachReachState(const ReachSearch &search, void (*visit)(const Player &state, int ticks, void *data), void *data)
{
   for (const Shard &shard : search.store->shards)
      for (size_t i = 0; i < shard.keys.size(); i++) {
         Player p = search.start;
         UnpackReachState(shard.keys[i], p);
         visit(p, shard.ticks[i], data);
      }
}
