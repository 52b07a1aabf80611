// The reach search and its command: the search against a plain breadth-first
// search over every key, its paths replayed through the controller, the goal
// and sections of Tiled objects, the written replay and picture, and the
// walled-off goal.
#include <gtest/gtest.h>

#include <allegro.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <unordered_set>
#include <string>
#include <thread>
#include <vector>

#include "asset/build.h"
#include "asset/commands.h"
#include "asset/files.h"
#include "asset/pcx.h"
#include "asset/png.h"
#include "reach/reach.h"
#include "reach/bound.h"
#include "reach/key.h"
#include "reach/moves.h"
#include "reach/marks.h"
#include "reach/picture.h"
#include "asset/reachrun.h"
#include "asset/tmx.h"
#include "asset/units.h"
#include "asset_fixtures.h"
#include "level/map.h"
#include "level/tiles.h"
#include "players/collision.h"
#include "players/controller.h"
#include "players/player.h"
#include "replay_file.h"
#include "support/headless.h"

namespace {

// A small room with a block to climb onto, the start on its floor.
const std::vector<std::string> Room = {
   "######",
   "#....#",
   "#....#",
   "#..#.#",
   "######",
};
const ReachRect OnTheBlock = {96, 64, 32, 32};   // feet on top of the block

Player StartOnFloor(void)
{
   Players[0] = Player();
   SetupPlayerInfo();
   SetCharacter(0, 0);
   Players[0].x = 48;
   Players[0].y = 127;
   Players[0].action = ACTION_STANDING;
   return Players[0];
}

// Every field of the player record but the animation's.
typedef std::array<int, 9> Fields;

Fields FieldsOf(const Player &p)
{
   return {p.x, p.y, p.action, p.direction, p.jumplatch, p.dashlock, p.dashcount, p.dashjump, p.jumpcount};
}

// start with the fields given.
Player WithFields(const Player &start, const Fields &f)
{
   Player p = start;
   p.x = f[0], p.y = f[1], p.action = f[2], p.direction = f[3], p.jumplatch = f[4];
   p.dashlock = f[5], p.dashcount = f[6], p.dashjump = f[7], p.jumpcount = f[8];
   return p;
}

ControlState KeysOf(int bits)
{
   ControlState keys = {};
   unsigned char *fields[] = {&keys.up, &keys.down, &keys.left, &keys.right, &keys.jump, &keys.dash};
   for (int k = 0; k < 6; k++)
      *fields[k] = bits & (1 << k) ? KEY_HELD : 0;
   return keys;
}

// ---------------------------------------------------------------------------
// PlainSearch
// Breadth first over all 64 combinations of the six keys, each state a full
// record of the controller's fields in a std::map, to a depth of ticks; the
// depth of every state found.
// ---------------------------------------------------------------------------
std::map<Fields, int> PlainSearch(const Player &start, int ticks)
{
   std::map<Fields, int> depth;
   std::deque<Player> queue = {start};
   depth[FieldsOf(start)] = 0;
   while (!queue.empty()) {
      Player from = queue.front();
      queue.pop_front();
      int d = depth[FieldsOf(from)];
      if (d == ticks)
         break;
      for (int bits = 0; bits < 64; bits++) {
         Players[0] = from;
         Controls = KeysOf(bits);
         ProcessPlayers();
         if (depth.emplace(FieldsOf(Players[0]), d + 1).second)
            queue.push_back(Players[0]);
      }
   }
   return depth;
}

// Every state a search found, with the fewest ticks it took.
std::map<Fields, int> FoundStates(const ReachSearch &search)
{
   std::map<Fields, int> found;
   ForEachReachState(search, [](const Player &p, int ticks, void *data) {
      (*static_cast<std::map<Fields, int> *>(data))[FieldsOf(p)] = ticks;
   }, &found);
   return found;
}

// The state as the search holds it: its fields settled.
Player Settled(const Player &state)
{
   Player saved = Players[0];
   Players[0] = state;
   SettleReachState();
   Player settled = Players[0];
   Players[0] = saved;
   return settled;
}

// The states a state's jump latch and dash lock cleared make, as far as
// ClearReachLatches clears them: itself first.
std::vector<Fields> ClearedStates(const Player &state)
{
   uint64_t key;
   EXPECT_TRUE(PackReachState(state, key));
   std::vector<Fields> cleared;
   for (int keys : {0, int(REACH_KEY_JUMP), int(REACH_KEY_DASH), REACH_KEY_JUMP | REACH_KEY_DASH}) {
      Player p = state;
      UnpackReachState(ClearReachLatches(key, keys, state.info), p);
      if (std::find(cleared.begin(), cleared.end(), FieldsOf(p)) == cleared.end())
         cleared.push_back(FieldsOf(p));
   }
   return cleared;
}

// Whether found holds the state, or one with its latch or lock cleared (and
// then any dash count), with no more ticks: a way on from there as short as
// any from the state.
bool Outdone(const std::map<Fields, int> &found, const Player &state, int ticks)
{
   for (Fields fields : ClearedStates(state)) {
      int most = fields[5] != state.dashlock ? state.info.dashtime + 1 : fields[6];
      for (fields[6] = fields[5] != state.dashlock ? 0 : fields[6]; fields[6] <= most; fields[6]++) {
         auto it = found.find(fields);
         if (it != found.end() && it->second <= ticks)
            return true;
      }
   }
   return false;
}

// A search keeps every way of a plain search's: each state it found is one
// the plain search found (settled) at no fewer ticks, and each plain state
// is found, or outdone, at no more.
void ExpectEveryWayKept(const std::map<Fields, int> &found, const std::map<Fields, int> &plain, const Player &start,
                        const std::string &what)
{
   std::map<Fields, int> settled;
   for (const auto &entry : plain) {
      Player p = WithFields(start, entry.first);
      Fields fields = FieldsOf(Settled(p));
      auto it = settled.find(fields);
      if (it == settled.end() || entry.second < it->second)
         settled[fields] = entry.second;
   }
   size_t missing = 0, early = 0;
   for (const auto &entry : found) {
      auto it = settled.find(entry.first);
      missing += it == settled.end();
      early += it != settled.end() && entry.second < it->second;
   }
   EXPECT_EQ(missing, 0u) << what << ": states no plain way reaches";
   EXPECT_EQ(early, 0u) << what << ": states found sooner than any plain way reaches them";
   size_t lost = 0;
   for (const auto &entry : settled) {
      Player p = WithFields(start, entry.first);
      lost += !Outdone(found, p, entry.second);
   }
   EXPECT_EQ(lost, 0u) << what << ": plain states neither found nor outdone";
   EXPECT_LT(found.size(), settled.size()) << what << ": some states outdone";
}

void SearchToEnd(ReachSearch &search, const Player &start, ReachOptions options)
{
   ASSERT_EQ(StartReachSearch(search, {start}, options), "");
   RunReachSearch(search);
}

ReachOptions Toward(const ReachRect &goal, int jobs = 0)
{
   ReachOptions options;
   options.hasgoal = true;
   options.goal = goal;
   options.jobs = jobs;
   return options;
}

class Reach : public ::testing::Test {
protected:
   void SetUp() override
   {
      StartHeadless();
      UseMap(Room);
   }
};

// The pruned keys (never the up arrow, no down arrow in the air) and the
// packed states find exactly the states, and each with the fewest ticks,
// that the plain search finds; toward a goal the best-first search finds
// the plain search's fewest ticks, on any number of threads.
TEST_F(Reach, FindsWhatAPlainSearchOverEveryKeyFinds)
{
   enum { TICKS = 10 };
   Player start = StartOnFloor();
   std::map<Fields, int> plain = PlainSearch(start, TICKS);
   int fewest = -1;
   for (const auto &entry : plain)
      if (InsideRect(OnTheBlock, entry.first[0], entry.first[1]) && (fewest < 0 || entry.second < fewest))
         fewest = entry.second;
   EXPECT_GT(plain.size(), 1000u) << "a fixture with room to jump, dash and slide";
   ASSERT_GT(fewest, 0) << "the fixture's block must be reachable";

   std::vector<ReachPoint> firstway;   // the way the first run finds: any number of threads finds the same
   for (int jobs : {1, 3}) {
      ReachOptions options;
      options.ticks = TICKS;
      options.jobs = jobs;
      ReachSearch search;
      SearchToEnd(search, start, options);
      EXPECT_EQ(search.outcome, REACH_EXHAUSTED);
      ExpectEveryWayKept(FoundStates(search), plain, start, std::to_string(jobs) + " threads");

      ReachSearch goal;
      SearchToEnd(goal, start, Toward(OnTheBlock, jobs));
      ASSERT_EQ(goal.outcome, REACH_REACHED);
      EXPECT_EQ(goal.ticks, fewest);
      EXPECT_EQ(int(ReachWayKeys(goal, goal.reached).size()), fewest);
      std::vector<ReachPoint> way = ReachWayPoints(goal, goal.reached);
      if (firstway.empty())
         firstway = way;
      ASSERT_EQ(way.size(), firstway.size());
      for (size_t i = 0; i < way.size(); i++)
         EXPECT_TRUE(way[i].x == firstway[i].x && way[i].y == firstway[i].y) << jobs << " threads, tick " << i;
   }
}

// The keys of a path, run through the controller from the start, end exactly
// where the search says; the search leaves slot 0 and Controls as it found them.
TEST_F(Reach, PathKeysReplayToTheStateFoundAndSlotZeroIsKept)
{
   Player start = StartOnFloor();
   Players[0].animcount = 5;
   Controls = KeysOf(2);
   Player before = Players[0];
   ReachSearch search;
   SearchToEnd(search, start, Toward(OnTheBlock));
   EXPECT_EQ(FieldsOf(Players[0]), FieldsOf(before));
   EXPECT_EQ(Players[0].animcount, 5);
   EXPECT_EQ(Controls.down, KEY_HELD);
   ASSERT_EQ(search.outcome, REACH_REACHED);

   std::vector<ControlState> keys = ReachWayKeys(search, search.reached);
   std::vector<ReachPoint> points = ReachWayPoints(search, search.reached);
   ASSERT_EQ(points.size(), keys.size() + 1);
   Players[0] = start;
   for (size_t i = 0; i < keys.size(); i++) {
      EXPECT_EQ(keys[i].up, 0);
      Controls = keys[i];
      ProcessPlayers();
      EXPECT_EQ(Players[0].x, points[i + 1].x);
      EXPECT_EQ(Players[0].y, points[i + 1].y);
   }
   EXPECT_TRUE(InsideRect(OnTheBlock, Players[0].x, Players[0].y));
}

// A narrow room with a ledge five cells above its floor, out from the right
// wall under a low ceiling: too high for any jump from the floor, so only
// wall jumps get there.
const std::vector<std::string> Climb = {
   "########",
   "#......#",
   "#......#",
   "#......#",
   "#....###",
   "#......#",
   "#......#",
   "#......#",
   "#......#",
   "########",
};
const ReachRect OnTheLedge = {160, 96, 64, 32};   // feet on top of the ledge

// The moves of one tick as their rules name them, read off the player
// before and after it: a jump, from the ground or off a wall, that rises on
// in the air with the jump key held from half its rise; a jump that starts in the air (off a
// wall); a tick that ends sliding; a ground tick with the dash key held and
// the dash lock clear; a jump that starts as a dash jump; a tick that ends
// ducking.
unsigned TickMoves(const Player &before, bool airborne, const ControlState &keys, const Player &after)
{
   bool jump = keys.jump == KEY_HELD, dash = keys.dash == KEY_HELD;
   bool started = before.jumplatch == 0 && after.jumplatch == -1;
   int half = before.info.jumptime / 2;
   unsigned moves = 0;
   bool rising = before.action == ACTION_JUMPING || before.action == ACTION_SLIDEJUMPING;
   if (airborne && jump && rising && before.jumpcount >= half && before.jumpcount <= before.info.jumptime - 1)
      moves |= REACH_FULLJUMP;
   if (airborne && started)
      moves |= REACH_WALLJUMP;
   if (after.action == ACTION_SLIDING)
      moves |= REACH_WALLSLIDE;
   if (!airborne && dash && before.dashlock == 0)
      moves |= REACH_DASH;
   if (started && after.dashjump == -1)
      moves |= REACH_DASHJUMP;
   if (after.action == ACTION_DUCKING)
      moves |= REACH_DUCK;
   return moves;
}

// ---------------------------------------------------------------------------
// FewestTicksWithout
// Breadth first over all 64 combinations of the six keys, every tick that
// makes one of the moves in without left out, up to a depth of ticks: the
// fewest ticks to a state with its feet in goal, or -1.
// ---------------------------------------------------------------------------
// A hash of the fields, for the plain searches' sets.
struct FieldsHash {
   size_t operator()(const Fields &fields) const
   {
      size_t hash = 0;
      for (int field : fields)
         hash = hash * 1000003u ^ size_t(unsigned(field));
      return hash;
   }
};

int FewestTicksWithout(const Player &start, unsigned without, const ReachRect &goal, int ticks)
{
   std::unordered_set<Fields, FieldsHash> seen = {FieldsOf(start)};
   std::vector<Player> level = {start};
   for (int depth = 0; depth <= ticks && !level.empty(); depth++) {
      std::vector<Player> next;
      for (const Player &from : level) {
         if (InsideRect(goal, from.x, from.y))
            return depth;
         Players[0] = from;
         bool airborne = InAir(0) == -1;
         for (int bits = 0; bits < 64; bits++) {
            Players[0] = from;
            Controls = KeysOf(bits);
            ProcessPlayers();
            if (!(TickMoves(from, airborne, Controls, Players[0]) & without) &&
                seen.insert(FieldsOf(Players[0])).second)
               next.push_back(Players[0]);
         }
      }
      level.swap(next);
   }
   return -1;
}

// Denied each move in turn, the search finds a way exactly when the plain
// search that leaves out the ticks making that move does, as short; the
// room asks for wall jumps, and the other moves shorten the climb or change
// nothing.
TEST(ReachWithout, LeavesOutTheTicksOfTheMoveAsAPlainSearchDoes)
{
   enum { TICKS = 34 };
   StartHeadless();
   UseMap(Climb);
   Player start = StartOnFloor();
   start.y = 287;
   const unsigned denied[] = {0u, REACH_FULLJUMP, REACH_WALLJUMP, REACH_WALLSLIDE, REACH_DASH, REACH_DASHJUMP, REACH_DUCK};
   // The plain searches, one a thread: each thread has its own player and keys.
   std::map<unsigned, int> fewest;
   std::vector<int> plains(std::size(denied));
   std::vector<std::thread> threads;
   for (size_t i = 0; i < std::size(denied); i++)
      threads.emplace_back([&, i] { plains[i] = FewestTicksWithout(start, denied[i], OnTheLedge, TICKS); });
   for (std::thread &thread : threads)
      thread.join();
   for (size_t i = 0; i < std::size(denied); i++) {
      unsigned without = denied[i];
      int plain = plains[i];
      fewest[without] = plain;
      ReachOptions options = Toward(OnTheLedge);
      options.without = without;
      options.ticks = TICKS;
      ReachSearch search;
      SearchToEnd(search, start, options);
      ASSERT_EQ(search.outcome, plain < 0 ? REACH_EXHAUSTED : REACH_REACHED) << ReachMoveName(without);
      if (plain >= 0) {
         EXPECT_EQ(search.ticks, plain) << ReachMoveName(without);
      }
   }
   EXPECT_GT(fewest[0], 0) << "the ledge must be reachable";
   EXPECT_EQ(fewest[REACH_WALLJUMP], -1) << "the ledge must ask for wall jumps";
}

TEST_F(Reach, StopsAtItsLimitAndRefusesAStartItCannotHold)
{
   ReachOptions options;
   options.maxstates = 100;
   ReachSearch search;
   SearchToEnd(search, StartOnFloor(), options);
   EXPECT_EQ(search.outcome, REACH_GAVE_UP);
   EXPECT_GE(search.found, 100u);
   EXPECT_EQ(search.limit, "100 states");
   options = ReachOptions();
   options.memory = 1000;
   SearchToEnd(search, StartOnFloor(), options);
   EXPECT_EQ(search.outcome, REACH_GAVE_UP);
   EXPECT_EQ(search.limit, "memory (1000 bytes)");

   Player odd = StartOnFloor();
   odd.jumplatch = 5;
   EXPECT_NE(StartReachSearch(search, {odd}, ReachOptions()), "");
   odd = StartOnFloor();
   odd.x = 1 << 24;
   EXPECT_NE(StartReachSearch(search, {odd}, ReachOptions()), "");
}

// Goals no way reaches: one the bound rules out at once, walled off beside
// the room, and one in open air above a wide hall with no wall jumps, which
// the bound cannot tell from a reachable one. Either way every state is
// explored once, with its fewest ticks, as the search with no goal finds
// it, and the nearest point is the nearest of those states.
TEST(ReachUnreachable, ExploresEveryStateOnceWithItsFewestTicks)
{
   struct Case {
      const char *name;
      std::vector<std::string> map;
      ReachRect goal;
      unsigned without;   // moves denied
      bool ruledout;      // the bound leaves no way from the start
   };
   const Case cases[] = {
      {"walled off",
       {"..........", "..........", "..........", "..........", "##########", "##########", "##########",
        "#....###.#", "#....###.#", "#..#.###.#", "##########"},
       {256, 224, 32, 96}, 0, true},
      {"high in the air, no wall jumps",
       {"........................", "........................", "........................",
        "........................", "........................", "........................",
        "........................", "#......................#", "#......................#",
        "########################"},
       {352, 0, 64, 64}, REACH_WALLJUMP, false},
   };
   StartHeadless();
   for (const Case &c : cases) {
      UseMap(c.map);
      Player start = StartOnFloor();
      start.y = int(c.map.size()) * 32 - 33;
      ReachOptions everywhere;
      everywhere.without = c.without;
      ReachSearch all;
      SearchToEnd(all, start, everywhere);
      ASSERT_EQ(all.outcome, REACH_EXHAUSTED) << c.name;
      std::map<Fields, int> states = FoundStates(all);
      int64_t nearest = -1;
      for (const auto &entry : states) {
         ASSERT_FALSE(InsideRect(c.goal, entry.first[0], entry.first[1])) << c.name << ": the goal must be out of reach";
         int64_t square = SquareDistanceToRect(c.goal, entry.first[0], entry.first[1]);
         if (nearest < 0 || square < nearest)
            nearest = square;
      }
      EXPECT_GT(states.size(), 1000u) << c.name;
      for (int jobs : {1, 3}) {
         ReachOptions toward = Toward(c.goal, jobs);
         toward.without = c.without;
         ReachSearch search;
         SearchToEnd(search, start, toward);
         ASSERT_EQ(search.outcome, REACH_EXHAUSTED) << c.name;
         EXPECT_EQ(search.explored, search.found) << c.name << ", " << jobs << " threads";
         EXPECT_EQ(search.found, all.found) << c.name;
         EXPECT_TRUE(FoundStates(search) == states) << c.name << ", " << jobs << " threads";
         EXPECT_EQ(search.nearestsquare, nearest) << c.name;
         EXPECT_EQ(search.progress.stage, REACH_RULED_OUT) << c.name;
      }
      // Stopped at its first round, the search knows already whether the bound rules the goal out.
      ReachOptions first = Toward(c.goal, 1);
      first.maxstates = 1;
      first.without = c.without;
      ReachSearch stopped;
      SearchToEnd(stopped, start, first);
      EXPECT_EQ(stopped.outcome, REACH_GAVE_UP) << c.name;
      EXPECT_EQ(stopped.progress.stage, c.ruledout ? REACH_RULED_OUT : REACH_TOWARD) << c.name;
   }
}

// Walls to jump off, a ceiling to bump, a ledge with an overhang, a pit and
// the map's edges, for the bound toward a goal on the far ledge. Its body is
// two cells tall: the start stands in the bottom-left corner.
const std::vector<std::string> Ledges = {
   "........................",
   "..........######........",
   "...............#........",
   "...##..........#...#####",
   "...##...............####",
   "...##................###",
   "......####.......#......",
   "#.........#......#......",
   "#.........#......#..###.",
   "#.........#####..#..###.",
   "#.......................",
   "####..##################",
};
const ReachRect OnTheFarLedge = {640, 64, 96, 32};

struct StateTicks {
   std::vector<Player> states;
   std::vector<int> ticks;
};

// One tick from state with combination's keys, the state it leaves (not
// settled) and the moves it makes.
Player Tick(const Player &state, int combination, unsigned &moves)
{
   Players[0] = state;
   bool airborne = InAir(0) == -1;
   Controls = ReachCombinationKeys(combination);
   MovePlayers();
   moves = MovesOfTick(state, airborne, combination, Players[0]);
   return Players[0];
}

// Whether a can do all that b can: equal, or b's jump latch set with no rise
// going on where a's is clear, or b's dash lock set where a's is clear,
// whatever a's dash count.
bool CanDoAllOf(const Player &a, const Player &b)
{
   Fields fa = FieldsOf(a), fb = FieldsOf(b);
   bool latch = fa[4] == fb[4] || (fb[4] == -1 && fa[4] == 0 && !CanRise(b));
   bool lock = (fa[5] == fb[5] && fa[6] == fb[6]) || (fb[5] == -1 && fa[5] == 0);
   fa[4] = fb[4], fa[5] = fb[5], fa[6] = fb[6];
   return latch && lock && fa == fb;
}

// Settled states are searched in place of the states they stand for, and a
// state with its latch or lock cleared in place of the state: over every
// state of fixtures with walls, a ceiling, ledges and a shaft, and every
// combination of keys, a settled state's tick leads where the state's does
// with the same moves; the state that can do all another can has, for each
// of the other's ticks, one with fewer keys held to the same position, with
// no more moves, to a state that again can do all the other's can; and a
// tick with idle keys held is outdone so by the same tick without them.
TEST(ReachStatesTest, SettledAndClearedStatesKeepEveryWay)
{
   StartHeadless();
   size_t settled = 0, latches = 0, locks = 0, idles = 0;
   for (const std::vector<std::string> *map : {&Room, &Climb, &Ledges}) {
      UseMap(*map);
      Player start = StartOnFloor();
      start.y = int(map->size()) * 32 - 33;
      for (const auto &entry : PlainSearch(start, 14)) {
         Player state = WithFields(start, entry.first);
         Player settle = Settled(state);
         settled += FieldsOf(settle) != FieldsOf(state);
         for (int c = 0; c < REACH_KEY_COMBINATIONS; c++) {
            unsigned moves, settledmoves;
            Player next = Settled(Tick(state, c, moves)), settlednext = Settled(Tick(settle, c, settledmoves));
            ASSERT_EQ(FieldsOf(next), FieldsOf(settlednext)) << "keys " << c;
            ASSERT_EQ(moves, settledmoves) << "keys " << c;
         }
         int idle = IdleReachKeys(settle);
         for (int c = 0; c < REACH_KEY_COMBINATIONS; c++) {
            if (!(c & idle))
               continue;
            idles++;
            unsigned moves, fewermoves;
            Player next = Settled(Tick(settle, c, moves)), fewer = Settled(Tick(settle, c & ~idle, fewermoves));
            ASSERT_TRUE(fewer.x == next.x && fewer.y == next.y && CanDoAllOf(fewer, next)) << "keys " << c;
            ASSERT_EQ(fewermoves & ~moves, 0u) << "keys " << c;
         }
         std::vector<Player> betters;
         for (const Fields &fields : ClearedStates(settle)) {
            Player better = WithFields(start, fields);
            if (better.dashlock == settle.dashlock)
               betters.push_back(better);
            else
               for (better.dashcount = 0; better.dashcount <= start.info.dashtime + 1; better.dashcount++)
                  betters.push_back(better);
         }
         for (const Player &better : betters) {
            if (FieldsOf(better) == FieldsOf(settle))
               continue;
            latches += better.jumplatch != settle.jumplatch;
            locks += better.dashlock != settle.dashlock;
            int unheld = (better.jumplatch != settle.jumplatch ? REACH_KEY_JUMP : 0) |
                         (better.dashlock != settle.dashlock ? REACH_KEY_DASH : 0);
            for (int c = 0; c < REACH_KEY_COMBINATIONS; c++) {
               unsigned moves, bettermoves;
               Player next = Settled(Tick(settle, c, moves)), betternext = Settled(Tick(better, c & ~unheld, bettermoves));
               ASSERT_EQ(betternext.x, next.x) << "keys " << c;
               ASSERT_EQ(betternext.y, next.y) << "keys " << c;
               ASSERT_TRUE(CanDoAllOf(betternext, next)) << "keys " << c;
               ASSERT_EQ(bettermoves & ~moves, 0u) << "keys " << c;
            }
         }
      }
   }
   EXPECT_GT(settled, 1000u);
   EXPECT_GT(latches, 1000u);
   EXPECT_GT(locks, 1000u);
   EXPECT_GT(idles, 1000u);
}

// A pillar hanging from the map's top with a door under it, a shaft between
// it and a block, a ceiling in the top rows with a gap: the start on the
// floor left of the pillar, the goal on the block's roof.
const std::vector<std::string> TopRows = {
   "....#.......##.#",
   "....#...........",
   "....#...........",
   "....#..#####....",
   "....#..#####....",
   "....#..#####....",
   "#......#####....",
   "#...............",
   "################",
};
const ReachRect OnTheBlockRoof = {224, 64, 160, 32};

// The bound never overestimates and falls by at most one a tick: for states
// all over a whole search of each fixture and every key, the bound where the
// tick starts is at most one more than where it ends, and it is 0 in the
// goal. So the best-first search's ticks are the breadth-first search's. No
// state a tick leads to from a clear start has its body inside a wall, which
// the bound counts on, at the map's top too.
TEST(ReachBoundTest, NeverFallsByMoreThanATickAndKeepsTheFewestTicks)
{
   struct Case {
      const char *name;
      const std::vector<std::string> *map;
      ReachRect goal;
      size_t states;   // at least so many states found
      bool prunes;     // the bound at the start is more than half the fewest ticks
   };
   const Case cases[] = {{"ledges", &Ledges, OnTheFarLedge, 100000, true},
                         {"top rows", &TopRows, OnTheBlockRoof, 10000, false}};
   StartHeadless();
   for (const Case &c : cases) {
      SCOPED_TRACE(c.name);
      UseMap(*c.map);
      SetupPlayerInfo();
      Players[0] = Player();
      SetCharacter(0, 0);
      Players[0].x = 48;
      Players[0].y = int(c.map->size() - 2) * 32 + 31;
      Player start = Players[0];
      ReachBound bound = MakeReachBound(start.info, int((*c.map)[0].size()) * 32 + 32, c.goal);

      ReachSearch all;
      ASSERT_EQ(StartReachSearch(all, {start}, ReachOptions()), "");
      RunReachSearch(all);
      ASSERT_EQ(all.outcome, REACH_EXHAUSTED);
      StateTicks found;
      ForEachReachState(all, [](const Player &p, int ticks, void *data) {
         static_cast<StateTicks *>(data)->states.push_back(p);
         static_cast<StateTicks *>(data)->ticks.push_back(ticks);
      }, &found);
      ASSERT_GT(found.states.size(), c.states) << "a fixture with room to use every move";
      int fewest = -1;
      size_t checked = 0, inside = 0, neartop = 0;
      for (size_t i = 0; i < found.states.size(); i++) {
         const Player &from = found.states[i];
         Players[0] = from;
         inside += CollisionAt(0, from.x, from.y) != 0;
         neartop += from.y < 3 * 32;
         int before = BoundAt(bound, from.x, from.y);
         if (InsideRect(c.goal, from.x, from.y)) {
            EXPECT_EQ(before, 0);
            fewest = fewest < 0 ? found.ticks[i] : std::min(fewest, found.ticks[i]);
         }
         if (i % 61 != 0)
            continue;   // a sample spread over the whole search: every 61st state, every key
         for (int bits = 0; bits < 64; bits++) {
            Players[0] = from;
            Controls = KeysOf(bits);
            ProcessPlayers();
            int after = BoundAt(bound, Players[0].x, Players[0].y);
            ASSERT_LE(before, after + 1) << "from x " << from.x << " y " << from.y << " action " << from.action
                                         << " keys " << bits << " to x " << Players[0].x << " y " << Players[0].y;
            checked++;
         }
      }
      EXPECT_EQ(inside, 0u) << "states with the body inside a wall";
      EXPECT_GT(neartop, 100u) << "states in the map's top rows";
      EXPECT_GT(checked, 64 * c.states / 61);
      ASSERT_GT(fewest, 0) << "the goal must be reachable";
      if (c.prunes) {
         EXPECT_GT(BoundAt(bound, start.x, start.y), fewest / 2) << "a bound that prunes";
      }

      ReachSearch toward;
      ASSERT_EQ(StartReachSearch(toward, {start}, Toward(c.goal)), "");
      RunReachSearch(toward);
      ASSERT_EQ(toward.outcome, REACH_REACHED);
      EXPECT_EQ(toward.ticks, fewest);
      EXPECT_LT(toward.explored, all.explored);
   }
}

// The states a watched stretch is entered by come from both its sides, or,
// with the region past its right edge set beyond, from its left alone.
TEST(ReachWatchTest, EntriesFromBeyondTheExitAreLeftOut)
{
   StartHeadless();
   UseMap({"##################", "#................#", "#................#", "#................#",
           "##################"});
   Player start = StartOnFloor();
   const ReachRect stretch = {192, 0, 192, 160}, past = {384, 0, 1 << 20, 160};
   for (bool beyond : {false, true}) {
      ReachOptions options;
      options.watch.push_back(ReachWatch{stretch, beyond, past});
      ReachSearch search;
      SearchToEnd(search, start, options);
      ASSERT_EQ(search.outcome, REACH_EXHAUSTED);
      ASSERT_EQ(search.entries.size(), 1u);
      int left = 0, right = 0;
      for (const Player &entry : search.entries[0]) {
         EXPECT_TRUE(InsideRect(stretch, entry.x, entry.y));
         (entry.x < stretch.x + stretch.w / 2 ? left : right)++;
      }
      EXPECT_GT(left, 0);
      EXPECT_EQ(right > 0, !beyond) << (beyond ? "with" : "without") << " the region beyond";
   }
}

TEST(ReachRect, ParsesFourWholeNumbersWithASize)
{
   struct Case {
      const char *text;
      bool good;
      ReachRect rect;
   };
   const Case cases[] = {
      {"4480,576,32,96", true, {4480, 576, 32, 96}},
      {"-5,-7,1,1", true, {-5, -7, 1, 1}},
      {"1,2,0,4", false, {}},
      {"1,2,3,-4", false, {}},
      {"1,2,3", false, {}},
      {"1,2,3,4,5", false, {}},
      {"1,2,3,4,", false, {}},
      {"1, 2,3,4", false, {}},
      {"a,2,3,4", false, {}},
      {"99999999999,2,3,4", false, {}},
      {"", false, {}},
   };
   for (const Case &c : cases) {
      ReachRect rect = {};
      EXPECT_EQ(ParseReachRect(c.text, rect), c.good) << c.text;
      if (c.good) {
         EXPECT_EQ(rect.x, c.rect.x) << c.text;
         EXPECT_EQ(rect.y, c.rect.y) << c.text;
         EXPECT_EQ(rect.w, c.rect.w) << c.text;
         EXPECT_EQ(rect.h, c.rect.h) << c.text;
      }
   }
   ToolRun run = RunTool({"reach", "level.map", "--goal", "1,2,3"});
   EXPECT_EQ(run.status, EXIT_USAGE);
   EXPECT_TRUE(HasMatch(run.err, "--goal 1,2,3: the goal is X,Y,W,H")) << run.err;
}

// ---------------------------------------------------------------------------
// The command on files
// ---------------------------------------------------------------------------

// A map of rows as Room takes them ('#' solid), as a MapFile.
MapFile RowsMap(const std::vector<std::string> &rows)
{
   MapFile map;
   map.width = int(rows[0].size());
   map.height = int(rows.size());
   for (const std::string &row : rows)
      for (char c : row) {
         map.entity.push_back(0);
         map.slope.push_back(c == '#' ? 1 : 0);
         map.foreground.push_back(0);
      }
   return map;
}

// 80 cells wide: the start (320, 240) shut in a room of columns 8 to 12, the
// goal in a pocket of its own further right.
std::vector<std::string> WalledOffRows(void)
{
   std::vector<std::string> rows(10, std::string(80, '#'));
   for (int row = 5; row <= 7; row++) {
      for (int col = 8; col <= 12; col++)
         rows[row][col] = '.';
      for (int col = 20; col <= 22; col++)
         rows[row][col] = '.';
   }
   return rows;
}

// A level map with the game's tile set (every pixel 7, 7, 7) and a black
// background picture beside it; its path.
std::string WriteWalledOffLevel(void)
{
   std::string dir = MakeDir("reach-walled");
   std::string path = dir + "/level1.map";
   EXPECT_EQ(WriteDataFile(path, EncodeMapFile(RowsMap(WalledOffRows()))), "");
   EXPECT_EQ(WriteDataFile(dir + "/level0.tle", std::vector<unsigned char>(TILE_FILE_BYTES, 7)), "");
   RgbaImage black = {640, 240, std::vector<unsigned char>(640 * 240 * 4, 0)};
   std::vector<unsigned char> pcx;
   EXPECT_EQ(EncodePcx("background", black, pcx), "");
   EXPECT_EQ(WriteDataFile(dir + "/level0.pcx", pcx), "");
   return path;
}

const unsigned char *PicturePixel(const RgbaImage &image, int x, int y)
{
   return &image.rgba[(size_t(y) * image.width + x) * 4];
}

// A background picture whose every pixel tells its place: red counts the
// columns, green the rows, blue the blocks of 32 columns and 64 rows, each
// in steps the game's 16-bit colours keep apart.
RgbaImage PlacedBackground(void)
{
   RgbaImage image = {640, 240, std::vector<unsigned char>(640 * 240 * 4, 255)};
   for (int y = 0; y < image.height; y++)
      for (int x = 0; x < image.width; x++) {
         unsigned char *p = &image.rgba[(size_t(y) * image.width + x) * 4];
         p[0] = (unsigned char)(x % 32 * 8);
         p[1] = (unsigned char)(y % 64 * 4);
         p[2] = (unsigned char)((x / 32 * 3 + y / 64 * 5) % 32 * 8);
      }
   return image;
}

// The picture shows one background under the whole level, without a seam
// where one screen of the game meets the next (every 640 world pixels
// across, 480 down): each world pixel shows the background's pixel at its
// column, wrapped at the background's 1280 world pixels, and at its share
// of the level's height, row for row on a level one screen tall. The
// tiles are all transparent, and the player is shut in a room around the
// start, whose marks and tint are left out of the comparison.
TEST(ReachCommand, ThePicturesBackgroundHasNoSeams)
{
   StartHeadless();
   struct Case {
      int cols, rows;   // the level's size in cells; at most 2048 world pixels across, so drawn at the world's scale
   };
   const Case cases[] = {{64, 30}, {40, 15}, {40, 45}};
   RgbaImage placed = PlacedBackground();
   for (const Case &c : cases) {
      SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows) + " cells");
      std::vector<std::string> rows(c.rows, std::string(c.cols, '#'));
      for (int row = 5; row <= 7; row++)
         rows[row].replace(8, 5, ".....");
      std::string dir = MakeDir("reach-seams");
      ASSERT_EQ(WriteDataFile(dir + "/level1.map", EncodeMapFile(RowsMap(rows))), "");
      std::vector<unsigned char> magenta(TILE_FILE_BYTES, 0);
      for (size_t i = 0; i < magenta.size(); i += 3)
         magenta[i] = magenta[i + 2] = 255;
      ASSERT_EQ(WriteDataFile(dir + "/level0.tle", magenta), "");
      std::vector<unsigned char> pcx;
      ASSERT_EQ(EncodePcx("background", placed, pcx), "");
      ASSERT_EQ(WriteDataFile(dir + "/level0.pcx", pcx), "");
      std::string picture = dir + "/reach.png";
      ToolRun run = RunTool({"reach", dir + "/level1.map", "--picture", picture});
      ASSERT_EQ(run.status, EXIT_OK) << run.err;

      RgbaImage image;
      ASSERT_EQ(ReadPngFile(picture.c_str(), image), "");
      int worldh = c.rows * TILE_SIZE, height = std::max(worldh, 480);
      ASSERT_EQ(image.width, c.cols * TILE_SIZE);
      ASSERT_EQ(image.height, worldh);
      int wrong = 0;
      std::string first;
      for (int y = 0; y < image.height; y++)
         for (int x = 0; x < image.width; x++) {
            if (x >= 224 && x < 448 && y >= 128 && y < 288)
               continue;   // the room, the start's square and the tint
            const unsigned char *want = PicturePixel(placed, x % 1280 / 2, y * 480 / height / 2);
            int colour = makecol(want[0], want[1], want[2]);
            const unsigned char *got = PicturePixel(image, x, y);
            if (got[0] == getr(colour) && got[1] == getg(colour) && got[2] == getb(colour))
               continue;
            if (wrong++ == 0)
               first = "world (" + std::to_string(x) + ", " + std::to_string(y) + ") is not background.png's pixel (" +
                       std::to_string(x % 1280 / 2) + ", " + std::to_string(y * 480 / height / 2) + ")";
         }
      EXPECT_EQ(wrong, 0) << first;
   }
}

// The goal walled off: status 1, the nearest point named, and the picture
// written all the same, scaled to 2048 pixels, with its marks and tint.
TEST(ReachCommand, WalledOffGoalNamesTheNearestPointAndStillDrawsThePicture)
{
   std::string map = WriteWalledOffLevel();
   std::string picture = TempPath("reach-walled.png");
   ToolRun run = RunTool({"reach", map, "--goal", "672,192,32,64", "--picture", picture});
   EXPECT_EQ(run.status, EXIT_FAULT);
   EXPECT_TRUE(HasMatch(run.err, "^reach: goal not reachable \\(Tiled \\(336, 96, 16 x 32\\), cells \\(21, 6\\) to "
                                 "\\(21, 7\\); world \\(672, 192, 32 x 64\\)\\): the nearest reachable point, Tiled "
                                 "\\(200, 1[12][0-9.]+\\), cell \\(12, [67]\\); world \\(400, 2[2-5][0-9]\\), is 136\\.0 "
                                 "Tiled pixels \\(272\\.0 world pixels\\) from it\n$"))
      << run.err;
   EXPECT_TRUE(HasMatch(run.out, "states explored .* distinct body positions\n")) << run.out;

   RgbaImage image;
   ASSERT_EQ(ReadPngFile(picture.c_str(), image), "");
   EXPECT_EQ(image.width, REACH_PICTURE_WIDTH);
   EXPECT_EQ(image.height, 256);   // 320 pixels at 2048 / 2560
   const unsigned char *start = PicturePixel(image, 256, 192);
   EXPECT_EQ(start[0], ReachStart.r);
   EXPECT_EQ(start[1], ReachStart.g);
   EXPECT_EQ(start[2], ReachStart.b);
   const unsigned char *goal = PicturePixel(image, 537, 153);
   EXPECT_EQ(goal[0], ReachGoal.r);
   EXPECT_EQ(goal[1], ReachGoal.g);
   EXPECT_EQ(goal[2], ReachGoal.b);
   EXPECT_GE(PicturePixel(image, 217, 204)[0], 100) << "a reached place (272, 255) is tinted";
   EXPECT_LT(PicturePixel(image, 800, 40)[0], 20) << "solid rock is not";
}

// A search that stops at its limit has no answer: status 3, apart from both
// "not reachable" and a fault, and stdout and stderr say it gave up, with
// the point found nearest the goal. Searched to the end, the same map says
// what it found there.
TEST(ReachCommand, GivingUpAtTheLimitIsNeitherAnAnswerNorAFault)
{
   std::string map = WriteWalledOffLevel();
   struct Case {
      std::vector<std::string> words;
      int status;
      const char *out, *err;
   };
   const Case cases[] = {
      {{"--max-states", "100"}, EXIT_GAVE_UP,
       "\nreach: gave up at the limit of 100 states with [0-9]+ found states not explored: more may be reachable\n$",
       "^reach: the search gave up at its limit of 100 states before it explored every reachable state\n$"},
      {{"--max-states", "100", "--goal", "672,192,32,64"}, EXIT_GAVE_UP,
       "\nreach: gave up at the limit of 100 states with [0-9]+ found states not explored: the goal is ruled out, "
       "no way to it is left, but a nearer point may be\n$",
       "^reach: the search gave up at its limit of 100 states before it reached the goal \\(Tiled \\(336, 96, 16 x "
       "32\\), [^;]*; world \\(672, 192, 32 x 64\\)\\): the nearest point found, Tiled \\([0-9.]+, [0-9.]+\\), "
       "cell \\([0-9]+, [0-9]+\\); world \\([0-9]+, [0-9]+\\), is [0-9]+\\.[0-9] Tiled pixels \\([0-9]+\\.[0-9] "
       "world pixels\\) from it\n$"},
      {{"--max-states", "1"}, EXIT_GAVE_UP,
       "\nreach: gave up at the limit of 1 state with 1 found state not explored: more may be reachable\n$",
       "^reach: the search gave up at its limit of 1 state before"},
      {{}, EXIT_OK, "\nreach: no goal given; every reachable state explored\n$", "^$"},
      {{"--goal", "672,192,32,64"}, EXIT_FAULT, "\nreach: every reachable state explored; the goal is not among them\n$",
       "^reach: goal not reachable"},
   };
   for (const Case &c : cases) {
      std::vector<std::string> words = {"reach", map};
      words.insert(words.end(), c.words.begin(), c.words.end());
      ToolRun run = RunTool(words);
      EXPECT_EQ(run.status, c.status) << c.out;
      // The summary follows any progress lines a slow build prints first.
      EXPECT_TRUE(HasMatch(run.out, "(^|\n)reach: [0-9]+ states explored \\([0-9]+ found\\)")) << run.out;
      EXPECT_TRUE(HasMatch(run.out, c.out)) << run.out;
      EXPECT_TRUE(HasMatch(run.err, c.err)) << run.err;
      if (c.status == EXIT_GAVE_UP) {
         EXPECT_FALSE(HasMatch(run.out, "every reachable state explored")) << run.out;
      }
   }
}

// The files a run writes are tried, their folders made, before the search:
// one that cannot be written is named at once, with nothing searched.
TEST(ReachCommand, OutputsAreCheckedBeforeTheSearch)
{
   std::string map = WriteWalledOffLevel();
   std::string dir = MakeDir("reach-outputs");
   struct Case {
      const char *option;
      std::string path;
      int status;
      const char *err;
   };
   const Case cases[] = {
      {"--picture", dir, EXIT_FAULT, "^.*reach-outputs: cannot write the file: it is a directory\n$"},
      {"--replay", dir, EXIT_FAULT, "^.*reach-outputs: cannot write the file: it is a directory\n$"},
      {"--picture", dir + "/in/folders/p.png", EXIT_OK, "^$"},
   };
   for (const Case &c : cases) {
      std::vector<std::string> words = {"reach", map, c.option, c.path};
      if (std::string(c.option) == "--replay")
         words.insert(words.end(), {"--goal", "64,64,32,32"});
      ToolRun run = RunTool(words);
      EXPECT_EQ(run.status, c.status) << c.option << " " << c.path << ": " << run.err;
      EXPECT_TRUE(HasMatch(run.err, c.err)) << run.err;
      EXPECT_EQ(HasMatch(run.out, "states explored"), c.status == EXIT_OK) << run.out;
      if (c.status == EXIT_OK) {
         EXPECT_TRUE(std::filesystem::is_regular_file(c.path)) << c.path;
         EXPECT_FALSE(std::filesystem::exists(c.path + ".part")) << c.path;
      }
   }
}

// 20 x 10 cells: a floor and a step of two cells to jump onto.
std::vector<std::string> StepRows(void)
{
   std::vector<std::string> rows(10, std::string(20, '.'));
   rows[8] = rows[9] = std::string(20, '#');
   rows[6][13] = rows[6][14] = rows[7][13] = rows[7][14] = '#';
   return rows;
}

// The step level as a TMX written as level.tmx in a fresh directory, with
// more layers (the marks) after its three tile layers; its path.
std::string WriteStepLevelLayers(const std::string &name, const std::string &layers)
{
   std::string dir = MakeDir(name);
   WriteGameTilesets(dir);
   std::string text = EncodeTmxMap(RowsMap(StepRows()), "tiles.tsx", "collision.tsx");
   text.insert(text.rfind("</map>"), layers);
   WriteText(dir + "/level.tmx", text);
   return dir + "/level.tmx";
}

// The step level with the goal beyond the step and two sections, objects
// in Tiled's pixels (half the game's), in one object layer.
std::string WriteStepLevel(const std::string &name, const std::string &objects)
{
   return WriteStepLevelLayers(name, " <objectgroup id=\"9\" name=\"marks\">\n" + objects + " </objectgroup>\n");
}

const char StepObjects[] =
   "  <object id=\"1\" name=\"section\" type=\"start\" x=\"0\" y=\"0\" width=\"208\" height=\"160\"/>\n"
   "  <object id=\"2\" name=\"section\" x=\"208\" y=\"0\" width=\"112\" height=\"160\">\n"
   "   <properties><property name=\"section\" value=\"step\"/></properties>\n  </object>\n"
   "  <object id=\"3\" name=\"goal\" x=\"272\" y=\"112\" width=\"32\" height=\"16\"/>\n";

// The goal and sections of the map's objects: the replay's sections start at
// the ticks that bring the feet into them, and the replay, played through
// the controller, ends in the goal.
TEST(ReachCommand, ReplayFromTiledMarksEndsInTheGoal)
{
   StartHeadless();
   std::string map = WriteStepLevel("reach-step", StepObjects);
   std::string path = TempPath("reach-step.replay");
   ToolRun run = RunTool({"reach", map, "--replay", path});
   ASSERT_EQ(run.status, EXIT_OK) << run.err;
   EXPECT_TRUE(HasMatch(run.out, "reach: goal Tiled \\(272, 112, 32 x 16\\), cells \\(17, 7\\) to \\(18, 7\\); "
                                 "world \\(544, 224, 64 x 32\\) reached in [0-9]+ ticks\n")) << run.out;

   Replay replay;
   ASSERT_EQ(ReadReplayFile(path.c_str(), replay), "");
   ASSERT_EQ(replay.sections.size(), 2u);
   EXPECT_EQ(replay.sections[0].name, "start");
   EXPECT_EQ(replay.sections[0].firsttick, 0);
   EXPECT_EQ(replay.sections[1].name, "step");

   ReachMarks marks;
   ASSERT_EQ(InstallReachMap(map.c_str(), marks), "");
   Players[0] = Player();
   SetupPlayerInfo();
   SetCharacter(0, 0);
   for (size_t tick = 0; tick < replay.ticks.size(); tick++) {
      int before = Players[0].x;
      Controls = replay.ticks[tick];
      ProcessPlayers();
      if (int(tick) == replay.sections[1].firsttick) {
         EXPECT_LT(before, 416);
         EXPECT_GE(Players[0].x, 416);
      }
   }
   EXPECT_TRUE(InsideRect(marks.goal, Players[0].x, Players[0].y));
}

// The picture outlines each start object of the map: around the start's
// square where it belongs, and alone where one is misplaced, at world
// (200, 120) on a picture of the world's own size.
TEST(ReachCommand, ThePictureOutlinesTheMapsStartObjects)
{
   StartHeadless();
   std::string map = WriteStepLevel("reach-starts", std::string(StepObjects) +
                                    "  <object id=\"8\" name=\"start\" x=\"100\" y=\"60\"><point/></object>\n");
   std::string dir = map.substr(0, map.rfind('/'));
   ASSERT_EQ(WritePngFile((dir + "/tiles.png").c_str(), MakeImage(256, 256, 3)), "");
   ASSERT_EQ(WritePngFile((dir + "/background.png").c_str(), MakeImage(640, 240, 4)), "");
   std::string picture = TempPath("reach-starts.png");
   ToolRun run = RunTool({"reach", map, "--picture", picture});
   ASSERT_EQ(run.status, EXIT_OK) << run.err;
   RgbaImage image;
   ASSERT_EQ(ReadPngFile(picture.c_str(), image), "");
   ASSERT_EQ(image.width, 640);
   struct { int x, y; } outlined[] = {{313, 236}, {193, 120}, {207, 120}, {200, 113}, {200, 127}};
   for (const auto &at : outlined) {
      const unsigned char *pixel = PicturePixel(image, at.x, at.y);
      EXPECT_EQ(pixel[0], ReachStart.r) << at.x << ", " << at.y;
      EXPECT_EQ(pixel[1], ReachStart.g) << at.x << ", " << at.y;
      EXPECT_EQ(pixel[2], ReachStart.b) << at.x << ", " << at.y;
   }
}

// A section's name that holds line breaks, a carriage return and what would
// pass for tick lines stays one mark: the replay holds exactly the ticks the
// search reports, and its names read back as the map gives them.
TEST(ReachCommand, SectionNamesWithLineBreaksStayOneMark)
{
   StartHeadless();
   std::string objects = StepObjects;
   objects.replace(objects.find("type=\"start\""), 12, "type=\"start&#10;r&#10;r&#13;\"");
   objects.replace(objects.find("value=\"step\""), 12, "value=\"step&#10;# shot&#10;x\\\"");
   std::string map = WriteStepLevel("reach-broken-names", objects);
   std::string path = TempPath("reach-broken-names.replay");
   ToolRun run = RunTool({"reach", map, "--replay", path});
   ASSERT_EQ(run.status, EXIT_OK) << run.err;
   std::smatch ticks;
   ASSERT_TRUE(std::regex_search(run.out, ticks, std::regex("reached in ([0-9]+) ticks"))) << run.out;

   Replay replay;
   ASSERT_EQ(ReadReplayFile(path.c_str(), replay), "");
   EXPECT_EQ(replay.ticks.size(), std::stoul(ticks[1]));
   ASSERT_EQ(replay.sections.size(), 2u);
   EXPECT_EQ(replay.sections[0].name, "start\nr\nr\r");
   EXPECT_EQ(replay.sections[1].name, "step\n# shot\nx\\");
   EXPECT_TRUE(replay.shots.empty());
}

// The pictures beside a map are read as the game reads its data: a FIFO in
// place of tiles.png is refused unread, and so is a level0.pcx far longer
// than its picture can use, each with one line naming it and status 1.
TEST(ReachCommandDeathTest, PicturesBesideTheMapAreReadAsDataFiles)
{
   StartHeadless();
   std::string tiled = WriteStepLevel("reach-fifo", StepObjects);
   std::string tiles = tiled.substr(0, tiled.rfind('/')) + "/tiles.png";
   ASSERT_EQ(mkfifo(tiles.c_str(), 0600), 0);
   std::string map = WriteWalledOffLevel();
   std::string pcx = map.substr(0, map.rfind('/')) + "/level0.pcx";
   ASSERT_EQ(truncate(pcx.c_str(), off_t(256) << 20), 0);
   struct { std::string map, err; } cases[] = {
      {tiled, tiles + ": cannot read: it is a FIFO, not a regular file\n"},
      {map, pcx + ": file is 268435456 bytes, more than a 640x240 PCX picture can use \\([0-9]+\\)\n"},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.map);
      EXPECT_EXIT(RunToolGuarded({"reach", c.map, "--picture", TempPath("never.png")}),
                  ::testing::ExitedWithCode(1), "^" + c.err + "$");
   }
}

// The step level as a Tiled JSON map, written as level.tmj in a fresh
// directory, with more layers (the marks) after its three tile layers; its
// path.
std::string WriteStepLevelJson(const std::string &name, const std::string &layers)
{
   std::string empty, collision;
   for (const std::string &row : StepRows())
      for (char c : row) {
         empty += std::string(empty.empty() ? "" : ",") + "0";
         collision += std::string(collision.empty() ? "" : ",") + (c == '#' ? "258" : "0");
      }
   std::string layer = "{\"type\":\"tilelayer\",\"width\":20,\"height\":10,\"name\":";
   std::string tileset = ",\"tilewidth\":16,\"tileheight\":16,\"tilecount\":256,\"columns\":16,"
                         "\"image\":\"tiles.png\",\"imagewidth\":256}";
   std::string text =
      "{\"type\":\"map\",\"orientation\":\"orthogonal\",\"infinite\":false,\"width\":20,\"height\":10,"
      "\"tilewidth\":16,\"tileheight\":16,\"tilesets\":[{\"firstgid\":1,\"name\":\"tiles\"" + tileset +
      ",{\"firstgid\":257,\"name\":\"collision\"" + tileset + "],\"layers\":[" +
      layer + "\"back\",\"data\":[" + empty + "]}," + layer + "\"collision\",\"data\":[" + collision + "]}," +
      layer + "\"front\",\"data\":[" + empty + "]}," + layers + "]}";
   std::string dir = MakeDir(name);
   WriteText(dir + "/level.tmj", text);
   return dir + "/level.tmj";
}

// The objects of StepObjects in a JSON object layer.
const char StepObjectsJson[] =
   "{\"type\":\"objectgroup\",\"name\":\"marks\",\"objects\":["
   "{\"id\":1,\"name\":\"section\",\"class\":\"start\",\"x\":0,\"y\":0,\"width\":208,\"height\":160},"
   "{\"id\":2,\"name\":\"section\",\"x\":208,\"y\":0,\"width\":112,\"height\":160,"
   "\"properties\":[{\"name\":\"section\",\"type\":\"string\",\"value\":\"step\"}]},"
   "{\"id\":3,\"name\":\"goal\",\"x\":272,\"y\":112,\"width\":32,\"height\":16}]}";

// The marks of StepObjects, as InstallReachMap reads them.
void ExpectStepMarks(const ReachMarks &marks, const std::string &what)
{
   ASSERT_TRUE(marks.hasgoal) << what;
   EXPECT_EQ(FormatArea(marks.goal), "Tiled (272, 112, 32 x 16), cells (17, 7) to (18, 7); world (544, 224, 64 x 32)")
      << what;
   ASSERT_EQ(marks.sections.size(), 2u) << what;
   EXPECT_EQ(marks.sections[0].label, "start") << what;
   EXPECT_EQ(marks.sections[1].label, "step") << what;
   EXPECT_EQ(FormatArea(marks.sections[1].rect),
             "Tiled (208, 0, 112 x 160), cells (13, 0) to (19, 9); world (416, 0, 224 x 320)") << what;
}

// The same level as a JSON map, its marks inside a group layer: the goal and
// the sections read as from the TMX.
TEST(ReachCommand, JsonMapMarksInAGroupReadAsTheTmxs)
{
   std::string map = WriteStepLevelJson("reach-json", "{\"type\":\"group\",\"name\":\"g\",\"layers\":[" +
                                                         std::string(StepObjectsJson) + "]}");
   ReachMarks marks;
   ASSERT_EQ(InstallReachMap(map.c_str(), marks), "");
   ExpectStepMarks(marks, "json");
   ToolRun run = RunTool({"reach", map});
   EXPECT_EQ(run.status, EXIT_OK) << run.err;
}

// A world rectangle as "(x, y, w x h)", to compare in one go.
static std::string WorldRect(const ReachRect &rect)
{
   return "(" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " + std::to_string(rect.w) +
          " x " + std::to_string(rect.h) + ")";
}
// A section is an object of class "section", called by its name, else its
// property "section"; older maps marked their sections with the name
// "section" and called them by the property, else the class. Tiled writes
// the class as "type" (1.8, 1.10) or "class" (1.9), in TMX and JSON alike.
// A section may be called goal: the goal is the object of that name that is
// no section.
TEST(ReachCommand, SectionObjectsOfEitherFormAreNamed)
{
   struct Case {
      const char *name, *key, *kind;   // the object's name and class, under the key Tiled writes it by
      const char *property;            // its property "section"; "" for none
      const char *label;               // the section it marks; nullptr for none
   };
   const Case cases[] = {
      {"full jump", "type", "section", "", "full jump"},
      {"full jump", "class", "section", "", "full jump"},
      {"full jump", "type", "section", "step", "full jump"},
      {"", "type", "section", "step", "step"},
      {"", "class", "section", "", "section 7"},
      {"section", "type", "full jump", "", "full jump"},
      {"section", "class", "full jump", "step", "step"},
      {"section", "type", "", "", "section 7"},
      {"goal", "type", "section", "", "goal"},
      {"full jump", "type", "", "step", nullptr},
      {"full jump", "class", "platform", "", nullptr},
   };
   for (const Case &c : cases) {
      std::string kind = *c.kind ? std::string(c.key) + "=\"" + c.kind + "\" " : "";
      std::string tmx = "  <object id=\"7\" name=\"" + std::string(c.name) + "\" " + kind +
                        "x=\"208\" y=\"0\" width=\"112\" height=\"160\">\n";
      if (*c.property)
         tmx += "   <properties><property name=\"section\" value=\"" + std::string(c.property) + "\"/></properties>\n";
      tmx += "  </object>\n  <object id=\"3\" name=\"goal\" x=\"272\" y=\"112\" width=\"32\" height=\"16\"/>\n";
      std::string json = "{\"type\":\"objectgroup\",\"name\":\"marks\",\"objects\":[{\"id\":7,\"name\":\"" +
                         std::string(c.name) + "\"," +
                         (*c.kind ? "\"" + std::string(c.key) + "\":\"" + c.kind + "\"," : "") +
                         "\"x\":208,\"y\":0,\"width\":112,\"height\":160" +
                         (*c.property ? ",\"properties\":[{\"name\":\"section\",\"type\":\"string\",\"value\":\"" +
                                           std::string(c.property) + "\"}]" : "") +
                         "},{\"id\":3,\"name\":\"goal\",\"x\":272,\"y\":112,\"width\":32,\"height\":16}]}";
      for (const std::string &map : {WriteStepLevel("reach-section-form", tmx),
                                     WriteStepLevelJson("reach-section-form-json", json)}) {
         std::string what = std::string(c.name) + " " + c.key + "=" + c.kind + " " + c.property + ": " + map;
         ReachMarks marks;
         ASSERT_EQ(InstallReachMap(map.c_str(), marks), "") << what;
         ASSERT_TRUE(marks.hasgoal) << what;
         EXPECT_EQ(WorldRect(marks.goal), "(544, 224, 64 x 32)") << what;
         if (!c.label) {
            EXPECT_TRUE(marks.sections.empty()) << what;
            continue;
         }
         ASSERT_EQ(marks.sections.size(), 1u) << what;
         EXPECT_EQ(marks.sections[0].label, c.label) << what;
         EXPECT_EQ(WorldRect(marks.sections[0].rect), "(416, 0, 224 x 320)") << what;
      }
   }
}

// A section's property needs names the move its stretch demands (none, as
// Tiled shows the default of its dropdown, names none) and exit the edge it
// is left by (right when there is none), in TMX and JSON alike, plain or
// typed by the project's enums as Tiled 1.8 saves them; a value that is
// neither is a fault naming the file, the object and it.
TEST(ReachCommand, SectionsNameTheMoveTheyNeedAndTheirExit)
{
   struct Case {
      const char *needs, *exit;   // the properties' values; nullptr for none
      unsigned move;              // the move read
      ReachExit edge;             // the edge read
      const char *fault;          // the fault, a pattern; nullptr for none
   };
   const Case cases[] = {
      {nullptr, nullptr, 0, REACH_EXIT_RIGHT, nullptr},
      {"fulljump", nullptr, REACH_FULLJUMP, REACH_EXIT_RIGHT, nullptr},
      {"walljump", "top", REACH_WALLJUMP, REACH_EXIT_TOP, nullptr},
      {"wallslide", "bottom", REACH_WALLSLIDE, REACH_EXIT_BOTTOM, nullptr},
      {"dash", "left", REACH_DASH, REACH_EXIT_LEFT, nullptr},
      {"dashjump", "right", REACH_DASHJUMP, REACH_EXIT_RIGHT, nullptr},
      {"duck", nullptr, REACH_DUCK, REACH_EXIT_RIGHT, nullptr},
      {"none", "top", 0, REACH_EXIT_TOP, nullptr},
      {"wall jump", nullptr, 0, REACH_EXIT_RIGHT,
       "object 7 \\(\"step\"\\): needs \"wall jump\": not a move \\(fulljump, walljump, wallslide, dash, dashjump, "
       "duck, or none\\)"},
      {"None", nullptr, 0, REACH_EXIT_RIGHT, "object 7 \\(\"step\"\\): needs \"None\": not a move"},
      {"", nullptr, 0, REACH_EXIT_RIGHT, "object 7 \\(\"step\"\\): needs \"\": not a move"},
      {"dash", "up", 0, REACH_EXIT_RIGHT,
       "object 7 \\(\"step\"\\): exit \"up\": not an edge \\(right, left, top, bottom\\)"},
      {nullptr, "Top", 0, REACH_EXIT_RIGHT, "object 7 \\(\"step\"\\): exit \"Top\": not an edge"},
   };
   for (const Case &c : cases) {
      std::string tmx, typed, json;
      for (const auto &property : {std::make_pair("needs", c.needs), std::make_pair("exit", c.exit)}) {
         if (!property.second)
            continue;
         std::string name = property.first, value = property.second;
         std::string type = name == "needs" ? "move" : "edge";
         tmx += "<property name=\"" + name + "\" value=\"" + value + "\"/>";
         typed += "<property name=\"" + name + "\" propertytype=\"" + type + "\" value=\"" + value + "\"/>";
         json += std::string(json.empty() ? "" : ",") + "{\"name\":\"" + name + "\",\"propertytype\":\"" + type +
                 "\",\"type\":\"string\",\"value\":\"" + value + "\"}";
      }
      auto tmxobject = [](const std::string &properties) {
         return "  <object id=\"7\" name=\"step\" type=\"section\" x=\"208\" y=\"0\" width=\"112\" "
                "height=\"160\">\n   <properties>" + properties + "</properties>\n  </object>\n";
      };
      std::string jsonobject = "{\"type\":\"objectgroup\",\"objects\":[{\"id\":7,\"name\":\"step\",\"type\":\"section\","
                               "\"x\":208,\"y\":0,\"width\":112,\"height\":160,\"properties\":[" + json + "]}]}";
      for (const std::string &map : {WriteStepLevel("reach-needs", tmxobject(tmx)),
                                     WriteStepLevel("reach-needs-typed", tmxobject(typed)),
                                     WriteStepLevelJson("reach-needs-json", jsonobject)}) {
         std::string what = std::string(c.needs ? c.needs : "-") + " " + (c.exit ? c.exit : "-") + ": " + map;
         ReachMarks marks;
         std::string fault = InstallReachMap(map.c_str(), marks);
         if (c.fault) {
            EXPECT_TRUE(HasMatch(fault, "level\\.tm[xj]: " + std::string(c.fault))) << what << ": " << fault;
            continue;
         }
         ASSERT_EQ(fault, "") << what;
         ASSERT_EQ(marks.sections.size(), 1u) << what;
         EXPECT_EQ(marks.sections[0].needs, c.move) << what;
         EXPECT_EQ(marks.sections[0].exit, c.edge) << what;
      }
   }
}

// Templates as Tiled 1.8 writes them: a section with its properties, a goal
// in Tiled's JSON and a start point.
const char SectionTemplate[] =
   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<template>\n"
   " <object name=\"climb\" type=\"section\" width=\"112\" height=\"160\">\n  <properties>\n"
   "   <property name=\"needs\" propertytype=\"move\" value=\"fulljump\"/>\n"
   "   <property name=\"exit\" propertytype=\"edge\" value=\"top\"/>\n  </properties>\n </object>\n</template>\n";
const char GoalTemplate[] = "{ \"type\": \"template\", \"object\": { \"name\": \"goal\", \"width\": 32, \"height\": 16 } }";
const char StartTemplate[] = "<?xml version=\"1.0\"?>\n<template>\n <object name=\"start\">\n  <point/>\n </object>\n</template>\n";

// The step level with its objects all instances of the templates beside it
// in templates/, as TMX or JSON; its path.
std::string WriteTemplateLevel(const std::string &name, bool json, const std::string &starty)
{
   std::string map;
   if (json)
      map = WriteStepLevelJson(name, "{\"type\":\"objectgroup\",\"name\":\"marks\",\"objects\":["
         "{\"id\":1,\"template\":\"templates/section.tx\",\"x\":208,\"y\":0,"
         "\"properties\":[{\"name\":\"needs\",\"propertytype\":\"move\",\"type\":\"string\",\"value\":\"dashjump\"}]},"
         "{\"id\":2,\"template\":\"templates/section.tx\",\"x\":0,\"y\":0,\"name\":\"run-up\",\"width\":208},"
         "{\"id\":3,\"template\":\"templates/goal.tj\",\"x\":272,\"y\":112},"
         "{\"id\":4,\"template\":\"templates/start.tx\",\"x\":160,\"y\":" + starty + "}]}");
   else
      map = WriteStepLevel(name,
         "  <object id=\"1\" template=\"templates/section.tx\" x=\"208\" y=\"0\">\n   <properties>\n"
         "    <property name=\"needs\" propertytype=\"move\" value=\"dashjump\"/>\n   </properties>\n  </object>\n"
         "  <object id=\"2\" template=\"templates/section.tx\" name=\"run-up\" x=\"0\" y=\"0\" width=\"208\"/>\n"
         "  <object id=\"3\" template=\"templates/goal.tj\" x=\"272\" y=\"112\"/>\n"
         "  <object id=\"4\" template=\"templates/start.tx\" x=\"160\" y=\"" + starty + "\"/>\n");
   std::string dir = map.substr(0, map.rfind('/'));
   std::filesystem::create_directories(dir + "/templates");
   WriteText(dir + "/templates/section.tx", SectionTemplate);
   WriteText(dir + "/templates/goal.tj", GoalTemplate);
   WriteText(dir + "/templates/start.tx", StartTemplate);
   return map;
}

// An instance of a template is what Tiled shows: the template's name, type,
// size, shape and properties, each but those the instance gives itself, in
// TMX and JSON maps alike and from XML and JSON templates; each template
// file is read once, and the build counts it among the files it read, for
// the preview to watch. A misplaced start from a template is warned of.
TEST(ReachCommand, TemplateInstancesReadAsTiledShowsThem)
{
   StartHeadless();
   for (bool json : {false, true}) {
      std::string map = WriteTemplateLevel(json ? "templates-json" : "templates-tmx", json, "120");
      std::string dir = map.substr(0, map.rfind('/'));
      ReachMarks marks;
      ASSERT_EQ(InstallReachMap(map.c_str(), marks), "") << map;
      ASSERT_TRUE(marks.hasgoal) << map;
      EXPECT_EQ(FormatArea(marks.goal), "Tiled (272, 112, 32 x 16), cells (17, 7) to (18, 7); world (544, 224, 64 x 32)");
      ASSERT_EQ(marks.sections.size(), 2u) << map;
      EXPECT_EQ(marks.sections[0].label, "climb");
      EXPECT_EQ(marks.sections[0].needs, REACH_DASHJUMP);
      EXPECT_EQ(marks.sections[0].exit, REACH_EXIT_TOP);
      EXPECT_EQ(FormatArea(marks.sections[0].rect),
                "Tiled (208, 0, 112 x 160), cells (13, 0) to (19, 9); world (416, 0, 224 x 320)");
      EXPECT_EQ(marks.sections[1].label, "run-up");
      EXPECT_EQ(marks.sections[1].needs, REACH_FULLJUMP);
      EXPECT_EQ(marks.sections[1].rect.w, 416);
      auto start = std::find_if(marks.notes.starts.begin(), marks.notes.starts.end(),
                                [](const MarkedPoint &point) { return point.id == "4"; });
      ASSERT_NE(start, marks.notes.starts.end()) << map;
      EXPECT_EQ(start->x, TOVARICK_START_X);
      EXPECT_EQ(start->y, TOVARICK_START_Y);
      std::vector<std::string> templates = {dir + "/templates/section.tx", dir + "/templates/goal.tj",
                                            dir + "/templates/start.tx"};
      EXPECT_EQ(marks.notes.templates, templates);

      ASSERT_EQ(WritePngFile((dir + "/tiles.png").c_str(), MakeImage(256, 256, 3)), "");
      BuiltData data;
      ConvertSources(map, dir, data);
      for (const std::string &file : templates)
         EXPECT_NE(std::find(data.read.begin(), data.read.end(), file), data.read.end()) << file;
      EXPECT_TRUE(data.goal.marked && data.goal.fault.empty()) << data.goal.fault;

      ToolRun run = RunTool({"reach", WriteTemplateLevel(json ? "templates-json-up" : "templates-tmx-up", json, "100")});
      EXPECT_EQ(run.status, EXIT_OK) << run.err;
      EXPECT_TRUE(HasMatch(run.err, "^warning: [^\n]*level\\.tm[xj]: object 4 \\(\"start\"\\) is at Tiled \\(160, "
                                    "100\\)[^\n]*put the object there\n$")) << run.err;
   }
}

// A template that cannot be read, or holds no object, is a fault naming the
// map, the object and the template's file.
TEST(ReachCommand, ABrokenTemplateIsAFaultNamingIt)
{
   const struct {
      const char *name, *file, *text;   // the template the object names, the file written there (nullptr: none)
      const char *fault;                // the fault after "MAP: object 1: template DIR/", a pattern
   } cases[] = {
      {"templates/none.tx", nullptr, nullptr, "templates/none\\.tx: "},
      {"templates/map.tx", "templates/map.tx", "<map><objectgroup/></map>",
       "templates/map\\.tx: not a Tiled template: no <object> in a <template>$"},
      {"templates/bad.tj", "templates/bad.tj", "{\"type\":\"template\",\"object\":[1]}",
       "templates/bad\\.tj: not a Tiled template: no \"object\" in it$"},
      {"templates/broken.tx", "templates/broken.tx", "<template><object name=\"goal\"",
       "templates/broken\\.tx: not a Tiled template"},
   };
   for (const auto &c : cases) {
      std::string map = WriteStepLevel("templates-broken",
                                       std::string("  <object id=\"1\" template=\"") + c.name + "\" x=\"0\" y=\"0\"/>\n");
      std::string dir = map.substr(0, map.rfind('/'));
      if (c.file) {
         std::filesystem::create_directories(dir + "/templates");
         WriteText(dir + "/" + c.file, c.text);
      }
      ReachMarks marks;
      std::string fault = InstallReachMap(map.c_str(), marks);
      EXPECT_TRUE(HasMatch(fault, "^" + map + ": object 1: template " + dir + "/" + c.fault)) << fault;
      ObjectNotes notes;
      EXPECT_EQ(ReadTiledNotes(map.c_str(), notes), fault);
   }
}

// The built-in level's sections are those of its recorded play-through, in
// its order, so the marks of a way that reach writes name them alike; its
// last stretch, called goal, leaves the flag the goal.
TEST(ReachCommand, BuiltInLevelsSectionsAreThePlayThroughs)
{
   ReachMarks marks;
   ASSERT_EQ(ReadTiledMarks(SourcePath("assets/level1.tmx").c_str(), marks), "");
   Replay recorded;
   ASSERT_EQ(ReadReplayFile(SourcePath("tests/level/level1.replay").c_str(), recorded), "");
   std::vector<std::string> labels, names;
   for (const ReachMark &mark : marks.sections)
      labels.push_back(mark.label);
   for (const ReplaySection &section : recorded.sections)
      names.push_back(section.name);
   EXPECT_EQ(labels, names);
   ASSERT_TRUE(marks.hasgoal);
   EXPECT_EQ(WorldRect(marks.goal), "(8064, 576, 32 x 96)");
}

// Marks inside groups nested deeper than any stack of calls could follow
// are read as the converter reads layers that deep, in either syntax.
TEST(ReachCommand, MarksInsideGroupsOfAnyDepthAreRead)
{
   enum { DEPTH = 100000 };
   std::string tmxopen, tmxclose, jsonopen, jsonclose;
   for (int i = 0; i < DEPTH; i++) {
      tmxopen += "<group>";
      tmxclose += "</group>";
      jsonopen += "{\"type\":\"group\",\"layers\":[";
      jsonclose += "]}";
   }
   std::string tmx = WriteStepLevelLayers("reach-deep-tmx", tmxopen + "<objectgroup>\n" + StepObjects +
                                                              "</objectgroup>" + tmxclose + "\n");
   std::string json = WriteStepLevelJson("reach-deep-json", jsonopen + StepObjectsJson + jsonclose);
   for (const std::string &map : {tmx, json}) {
      MapFile converted;
      ASSERT_EQ(ReadTmxMap(map.c_str(), TmxLayerNames(), converted), "") << map;
      ReachMarks marks;
      ASSERT_EQ(InstallReachMap(map.c_str(), marks), "") << map;
      ExpectStepMarks(marks, map);
   }
}

// Objects that cannot mark the goal are named with their fault.
TEST(ReachCommand, FaultyGoalObjectsAreNamed)
{
   struct Case {
      const char *object;
      const char *fault;
   };
   const Case cases[] = {
      {"<object id=\"7\" name=\"goal\" x=\"0\" y=\"0\" width=\"16\" height=\"16\"/>", "a second goal"},
      {"<object id=\"7\" name=\"goal\" x=\"0\" y=\"0\"><point/></object>", "not a rectangle"},
      {"<object id=\"7\" name=\"goal\" x=\"0\" y=\"0\" width=\"16\" height=\"16\" rotation=\"90\"/>", "rotated"},
      {"<object id=\"7\" name=\"goal\" x=\"0\" y=\"0\" width=\"0\" height=\"16\"/>", "a rectangle without width or height"},
      {"<object id=\"7\" name=\"goal\" x=\"ten\" y=\"0\" width=\"16\" height=\"16\"/>", "a position or size that is not a number"},
   };
   for (const Case &c : cases) {
      std::string objects = c.object;
      if (std::string(c.fault) == "a second goal")
         objects = std::string(StepObjects) + objects;
      std::string map = WriteStepLevel("reach-faulty", objects + "\n");
      ToolRun run = RunTool({"reach", map});
      EXPECT_EQ(run.status, EXIT_FAULT) << c.fault;
      EXPECT_TRUE(HasMatch(run.err, "level\\.tmx: object 7 \\(\"goal\"\\): " + std::string(c.fault))) << run.err;
   }
}

// JSON objects of shapes Tiled does not write are named with their fault
// too: an id of any depth, a flag that is not true or false.
TEST(ReachCommand, OddJsonGoalObjectsAreNamed)
{
   std::string deep = std::string(100000, '[') + std::string(100000, ']');
   struct Case {
      std::string object;
      const char *fault;
   };
   const Case cases[] = {
      {"\"id\":" + deep + ",\"width\":0,\"height\":16", "object \\? \\(\"goal\"\\): a rectangle without width"},
      {"\"id\":7,\"width\":16,\"height\":16,\"point\":1", "object 7 \\(\"goal\"\\): not a rectangle"},
      {"\"id\":7,\"width\":16,\"height\":16,\"ellipse\":\"yes\"", "object 7 \\(\"goal\"\\): not a rectangle"},
      {"\"id\":7.5,\"width\":16,\"height\":16,\"x\":\"1\"", "object 7.5 \\(\"goal\"\\): a position or size that"},
   };
   for (const Case &c : cases) {
      std::string map = WriteStepLevelJson("reach-odd-json", "{\"type\":\"objectgroup\",\"objects\":[{\"name\":\"goal\"," +
                                                                c.object + "}]}");
      ToolRun run = RunTool({"reach", map});
      EXPECT_EQ(run.status, EXIT_FAULT) << c.fault;
      EXPECT_TRUE(HasMatch(run.err, "level\\.tmj: " + std::string(c.fault))) << run.err;
   }
}

// A fault quotes the object and the file as every fault of the converter
// does, escaped: a line break and an escape sequence in either reach the
// terminal as text, on the fault's one line.
TEST(ReachCommand, FaultsAreOnePrintableLine)
{
   struct Case {
      const char *what;
      std::string map;
      const char *fault;
   };
   const Case cases[] = {
      {"a TMX object's id",
       WriteStepLevel("reach-escape-tmx", "<object id=\"7&#10;\x1b[31m\" name=\"goal\" x=\"0\" y=\"0\" width=\"0\" "
                                          "height=\"16\"/>\n"),
       "level\\.tmx: object 7\\\\x0A\\\\x1B\\[31m \\(\"goal\"\\): a rectangle without width or height\n$"},
      {"a JSON object's id",
       WriteStepLevelJson("reach-escape-json", "{\"type\":\"objectgroup\",\"objects\":[{\"id\":\"7\\n\\u001b[31m\","
                                               "\"name\":\"goal\",\"x\":0,\"y\":0,\"width\":0,\"height\":16}]}"),
       "level\\.tmj: object 7\\\\x0A\\\\x1B\\[31m \\(\"goal\"\\): a rectangle without width or height\n$"},
      {"the map's name", TempPath("no\nsuch\x1b[31m.map"), "no\\\\x0Asuch\\\\x1B\\[31m\\.map: cannot open"},
      {"a map of another kind", TempPath("no\nsuch\x1b[31m.txt"), "no\\\\x0Asuch\\\\x1B\\[31m\\.txt: not a Tiled map"},
   };
   for (const Case &c : cases) {
      ToolRun run = RunTool({"reach", c.map});
      EXPECT_EQ(run.status, EXIT_FAULT) << c.what;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
      EXPECT_TRUE(std::none_of(run.err.begin(), run.err.end() - 1, [](char k) { return (unsigned char)k < 0x20; }))
         << c.what << ": " << run.err;
      EXPECT_TRUE(HasMatch(run.err, c.fault)) << c.what << ": " << run.err;
   }
}

}  // namespace
