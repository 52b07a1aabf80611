// The built-in level can be played through: the recorded replay, run through
// the real controller on the level the build made, reaches the goal flag and
// passes each section by the move that section is built around. The level's
// demands are checked as physics too: the moves that are not enough fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "art/tile_ids.h"
#include "game/loop.h"
#include "level/map.h"
#include "players/collision.h"
#include "players/player.h"
#include "replay_file.h"
#include "runtime/input.h"
#include "support/headless.h"

namespace {

enum {
   FULL_RISE = 136,    // take-off and 16 rising ticks of 8 px
   LEDGE_RISE = 128,   // the ledge of the full-jump section, 4 cells
   PLATEAU_ROW = 6,    // cells: the top row of the plateau's ground beside the shaft
   CHASM_BOTTOM = 575, // world pixels: the chasm section's bottom edge, where feet below its floor's underside are
   PLATFORM_BOTTOM = 736,  // world pixels: the high platform section's bottom edge, the top of the ground by the pit
   NOOK_ROW = 12,      // cells: the run-up's floor over the ground by the nook, the top edge of the nook's section
   LIP_X = 7232,       // world pixels: the left side of the lip past the pit under the cave's ceiling
   TICK_LIMIT = 600    // ticks a simulated move may take to land
};

// The sections the replay passes, in their order in the level.
const char *const SectionNames[] = {"walking and short hops", "full jump", "wall-jump shaft", "wall slide",
                                    "dash-jump gap", "duck", "chimney", "dash-jump chasm", "high platform",
                                    "wall-slide nook", "ground-dash pit", "goal"};

// One tick of the played replay: slot 0 before and after it.
struct TickRecord {
   Player before;
   Player after;
   bool airborne;   // after the tick
   int section;     // index into the replay's sections
};

// -------------------------
// The replay as read, and its run on the level.
Replay Recorded;                         // the committed replay, as the recorder wrote it
std::vector<TickRecord> Trace;           // one record a tick of the whole run

std::string LevelPath(void)
{
   return BuildPath("data/levels/level1.map");
}

bool HaveLevel(void)
{
   return std::ifstream(LevelPath()).good();
}

// The Controls of a tick line: letters of udlrxc, or "-" for none.
ControlState Keys(const std::string &text)
{
   ControlState keys = {};
   EXPECT_TRUE(ParseKeys(text, keys)) << "\"" << text << "\" is not a tick line";
   return keys;
}

void ReadReplay(void)
{
   std::string path = SourcePath("tests/level/level1.replay");
   ASSERT_EQ(ReadReplayFile(path.c_str(), Recorded), "");
}

void RunTick(const ControlState &keys)
{
   Controls = keys;
   StepGame();
}

// The level loaded fresh (LoadMap releases the layers before) and the
// character placed as start-up places it.
void StartLevel(void)
{
   LoadMap(LevelPath().c_str());
   Players[0] = Player();
   SetupPlayerInfo();
   SetCharacter(0, 0);
}

// ---------------------------------------------------------------------------
// PlayReplay
// Read and play the replay once, keeping slot 0 before and after each tick;
// later calls only reload the level.
// ---------------------------------------------------------------------------
void PlayReplay(void)
{
   StartHeadless();
   StartLevel();
   if (!Trace.empty())
      return;
   ReadReplay();
   int section = -1;
   for (size_t tick = 0; tick < Recorded.ticks.size(); tick++) {
      while (section + 1 < int(Recorded.sections.size()) &&
             Recorded.sections[section + 1].firsttick <= int(tick))
         section++;
      TickRecord record;
      record.before = Players[0];
      RunTick(Recorded.ticks[tick]);
      record.after = Players[0];
      record.airborne = InAir(0) == -1;
      record.section = section;
      Trace.push_back(record);
   }
}

// The ticks of the named section.
std::vector<TickRecord> SectionTicks(const std::string &name)
{
   std::vector<TickRecord> ticks;
   for (const TickRecord &record : Trace)
      if (record.section >= 0 && Recorded.sections[record.section].name == name)
         ticks.push_back(record);
   return ticks;
}

// Index of the first tick of ticks that starts a jump from the ground.
int TakeOff(const std::vector<TickRecord> &ticks, int from = 0)
{
   for (int i = from; i < int(ticks.size()); i++)
      if (ticks[i].after.action == ACTION_JUMPING && ticks[i].before.action != ACTION_JUMPING)
         return i;
   return -1;
}

// Index of the first tick at or after from that ends on the ground.
int Landing(const std::vector<TickRecord> &ticks, int from)
{
   for (int i = from; i < int(ticks.size()); i++)
      if (!ticks[i].airborne)
         return i;
   return -1;
}

// ---------------------------------------------------------------------------
// HoldThenLand
// Hold rising for a number of ticks, then after until the player stands on
// the ground; false if it never lands.
// ---------------------------------------------------------------------------
bool HoldThenLand(const char *rising, int ticks, const char *after)
{
   for (int i = 0; i < ticks; i++)
      RunTick(Keys(rising));
   for (int i = 0; i < TICK_LIMIT; i++) {
      RunTick(Keys(after));
      if (InAir(0) == 0)
         return true;
   }
   return false;
}

class LevelReplay : public ::testing::Test {
protected:
   void SetUp() override
   {
      ASSERT_TRUE(HaveLevel()) << LevelPath() << " is missing: the build makes it from assets/";
      PlayReplay();
      ASSERT_FALSE(Trace.empty());
   }
};

TEST_F(LevelReplay, MarksEverySectionInOrder)
{
   ASSERT_EQ(Recorded.sections.size(), std::size(SectionNames));
   for (size_t i = 0; i < Recorded.sections.size(); i++) {
      EXPECT_EQ(Recorded.sections[i].name, SectionNames[i]);
      if (i > 0) {
         EXPECT_LT(Recorded.sections[i - 1].firsttick, Recorded.sections[i].firsttick);
      }
   }
}

TEST_F(LevelReplay, StartLandsOnGroundNearTheStart)
{
   ASSERT_GT(Trace.size(), 10u);
   const Player &p = Trace[10].after;
   EXPECT_FALSE(Trace[10].airborne);
   EXPECT_EQ(p.x, 320);
   EXPECT_EQ(p.y / TILE_SIZE, 240 / TILE_SIZE) << "feet on the ground of the start's cell row";
}

// The goal flag stands in the back layer; the replay ends at rest at its foot.
TEST_F(LevelReplay, EndsStandingAtTheGoalFlag)
{
   int flagcol = -1, footrow = -1;
   for (int row = 0; row < mapysize; row++)
      for (int col = 0; col < mapxsize; col++)
         if (EntityLayer[row * mapxsize + col] == TILE_FLAG_POLE) {
            flagcol = col;
            footrow = row;
         }
   ASSERT_GE(flagcol, 0) << "no flag pole in the level";
   const TickRecord &last = Trace.back();
   EXPECT_EQ(Recorded.sections[last.section].name, "goal");
   EXPECT_FALSE(last.airborne);
   EXPECT_EQ(last.after.action, ACTION_STANDING);
   EXPECT_EQ(last.after.y, (footrow + 1) * TILE_SIZE - 1) << "standing on the flag's ground";
   EXPECT_LE(std::abs(last.after.x - (flagcol * TILE_SIZE + TILE_SIZE / 2)), TILE_SIZE);
}

// The picture and the collision layer agree: a cell is solid exactly where
// the back layer shows ground, stone or wood, and the front layer never does.
TEST_F(LevelReplay, SolidPicturesAreExactlyTheSolidCells)
{
   EXPECT_GE(mapxsize, 120);
   EXPECT_GE(mapysize, 30);
   for (int row = 0; row < mapysize; row++)
      for (int col = 0; col < mapxsize; col++) {
         int cell = row * mapxsize + col;
         int tile = EntityLayer[cell];
         bool pictured = (tile >= GRASS_BASE && tile < CAVE_BASE) ||
                         (tile >= EARTH_VARIANTS && tile < EARTH_VARIANTS_END);
         EXPECT_EQ(SlopeTable[cell] == COLLISION_SOLID, pictured) << "cell " << col << ", " << row;
         int front = ForegroundLayer[cell];
         EXPECT_FALSE((front >= GRASS_BASE && front < CAVE_BASE) ||
                      (front >= EARTH_VARIANTS && front < EARTH_VARIANTS_END))
            << "terrain in the front layer at " << col << ", " << row;
      }
}

// Every section is passed going right and ends on the ground.
TEST_F(LevelReplay, EachSectionEndsOnTheGroundFurtherRight)
{
   for (const char *name : SectionNames) {
      std::vector<TickRecord> ticks = SectionTicks(name);
      ASSERT_FALSE(ticks.empty()) << name;
      EXPECT_FALSE(ticks.back().airborne) << name;
      EXPECT_GT(ticks.back().after.x, ticks.front().before.x) << name;
   }
}

TEST_F(LevelReplay, WalksAndMakesOnlyShortHops)
{
   std::vector<TickRecord> ticks = SectionTicks("walking and short hops");
   int walking = 0, hops = 0;
   for (const TickRecord &t : ticks)
      walking += t.after.action == ACTION_WALKING;
   EXPECT_GT(walking, 60);
   for (int i = TakeOff(ticks); i >= 0; i = TakeOff(ticks, i + 1)) {
      int top = ticks[i].before.y;
      for (int j = i; j < int(ticks.size()) && ticks[j].airborne; j++)
         top = std::min(top, ticks[j].after.y);
      EXPECT_LE(ticks[i].before.y - top, 64) << "a hop at x " << ticks[i].before.x;
      hops++;
   }
   EXPECT_GE(hops, 2);
}

TEST_F(LevelReplay, ClimbsTheLedgeWithTheFullRise)
{
   std::vector<TickRecord> ticks = SectionTicks("full jump");
   int i = TakeOff(ticks);
   ASSERT_GE(i, 0) << "no jump";
   int ground = ticks[i].before.y;
   int top = ground;
   for (int j = i; j < int(ticks.size()) && ticks[j].airborne; j++)
      top = std::min(top, ticks[j].after.y);
   EXPECT_EQ(ground - top, FULL_RISE);
   int land = Landing(ticks, i);
   ASSERT_GE(land, 0);
   EXPECT_EQ(ticks[land].after.y, ground - LEDGE_RISE) << "on top of the ledge";
}

// The shaft is climbed off its walls: the player leaves its floor and next
// stands far higher than any jump from the ground rises.
TEST_F(LevelReplay, ClimbsTheShaftByWallJumps)
{
   std::vector<TickRecord> ticks = SectionTicks("wall-jump shaft");
   int i = TakeOff(ticks);
   ASSERT_GE(i, 0);
   int walljumps = 0;
   int land = Landing(ticks, i);
   ASSERT_GE(land, 0);
   for (int j = i; j < land; j++)
      walljumps += ticks[j].after.action == ACTION_SLIDEJUMPING &&
                   ticks[j].before.action != ACTION_SLIDEJUMPING;
   EXPECT_GE(walljumps, 2);
   EXPECT_GT(ticks[i].before.y - ticks[land].after.y, 3 * FULL_RISE);
}

TEST_F(LevelReplay, SlidesDownTheLongWall)
{
   std::vector<TickRecord> ticks = SectionTicks("wall slide");
   int longest = 0, run = 0, from = 0;
   for (size_t j = 0; j < ticks.size(); j++) {
      bool sliding = ticks[j].after.action == ACTION_SLIDING;
      if (sliding && run == 0)
         from = ticks[j].before.y;
      run = sliding ? run + 1 : 0;
      if (sliding)
         longest = std::max(longest, ticks[j].after.y - from);
   }
   EXPECT_GE(longest, 12 * TILE_SIZE) << "pixels slid in one go";
}

TEST_F(LevelReplay, CrossesTheGapWithADashJump)
{
   std::vector<TickRecord> ticks = SectionTicks("dash-jump gap");
   int i = TakeOff(ticks);
   ASSERT_GE(i, 0);
   EXPECT_EQ(ticks[i].before.action, ACTION_DASHING);
   int land = Landing(ticks, i);
   ASSERT_GE(land, 0);
   for (int j = i; j <= land; j++)
      EXPECT_EQ(ticks[j].after.dashjump, -1) << "tick " << j << " of the crossing";
   EXPECT_EQ(ticks[land].after.y, ticks[i].before.y) << "lands on the far side, not in the pit";
   EXPECT_GT(ticks[land].after.x - ticks[i].before.x, 12 * TILE_SIZE);
}

// The player ducks inside the hideout, under its roof, behind foliage of the
// front layer in one of the cells its body fills.
TEST_F(LevelReplay, DucksBehindFoliageUnderARoof)
{
   std::vector<TickRecord> ticks = SectionTicks("duck");
   int ducking = 0;
   for (const TickRecord &t : ticks) {
      if (t.after.action != ACTION_DUCKING)
         continue;
      ducking++;
      int top = (t.after.y - 63) / TILE_SIZE;
      int left = (t.after.x - 16) / TILE_SIZE;
      bool behind = false;
      for (int row = top; row <= t.after.y / TILE_SIZE; row++)
         for (int col = left; col <= left + 1; col++)
            behind = behind || ForegroundLayer[row * mapxsize + col] != TILE_EMPTY;
      EXPECT_TRUE(behind) << "nothing in front of the player at x " << t.after.x;
      EXPECT_EQ(SlopeTable[(top - 1) * mapxsize + t.after.x / TILE_SIZE], COLLISION_SOLID)
         << "no roof over the player at x " << t.after.x;
   }
   EXPECT_GE(ducking, 30);
}

// From the recorded running start at the ledge, a jump held for fewer ticks
// than the whole rise meets the ledge's face and drops back to the valley.
TEST_F(LevelReplay, LedgeNeedsTheFullRise)
{
   std::vector<TickRecord> ticks = SectionTicks("full jump");
   int i = TakeOff(ticks);
   ASSERT_GE(i, 0);
   const Player start = ticks[i].before;
   const struct {
      int held;
      bool reaches;
   } cases[] = {{1, false}, {6, false}, {12, false}, {16, false}, {17, true}, {30, true}};
   for (const auto &c : cases) {
      Players[0] = start;
      ASSERT_TRUE(HoldThenLand("rx", c.held, "r")) << c.held;
      EXPECT_EQ(Players[0].y, c.reaches ? start.y - LEDGE_RISE : start.y)
         << "jump key held " << c.held << " ticks";
   }
}

// From the recorded take-off at the pit's edge: a running jump falls into
// the pit however long it is held; a dash jump crosses, even one cut short
// to 13 of its 17 rising ticks.
TEST_F(LevelReplay, GapNeedsADashJump)
{
   std::vector<TickRecord> ticks = SectionTicks("dash-jump gap");
   int i = TakeOff(ticks);
   ASSERT_GE(i, 0);
   const Player start = ticks[i].before;
   const struct {
      const char *rising;
      int held;
      const char *after;
      bool crosses;
   } cases[] = {
      {"rx", 17, "r", false},   {"rx", 17, "rc", false}, {"rcx", 17, "r", true},
      {"rcx", 17, "rc", true}, {"rcx", 13, "r", true},
   };
   for (const auto &c : cases) {
      Players[0] = start;
      ASSERT_TRUE(HoldThenLand(c.rising, c.held, c.after));
      EXPECT_EQ(Players[0].y == start.y, c.crosses)
         << c.rising << " for " << c.held << " then " << c.after << ": landed at y "
         << Players[0].y << ", took off at " << start.y;
   }
}

// A player that falls short is not stuck, and needs no knack to get out:
// from every place on the pit's floor, from its far wall to the first step,
// plain jumps to the left, held to the top or let go early, climb back up to
// the edge it jumped from within five jumps.
TEST_F(LevelReplay, PitHasAFairWayBackUp)
{
   std::vector<TickRecord> ticks = SectionTicks("dash-jump gap");
   int i = TakeOff(ticks);
   ASSERT_GE(i, 0);
   const Player start = ticks[i].before;
   Players[0] = start;
   ASSERT_TRUE(HoldThenLand("rx", 17, "r"));
   ASSERT_GT(Players[0].y, start.y);
   for (int last = -1; Players[0].x != last;) {   // to the far wall
      last = Players[0].x;
      RunTick(Keys("r"));
   }
   const Player farwall = Players[0];
   const int helds[] = {10, 17};
   for (int held : helds) {
      Players[0] = farwall;
      int spots = 0;
      for (int last = -1; Players[0].x != last; spots++) {
         const Player here = Players[0];
         for (int jump = 0; jump < 5 && Players[0].y != start.y; jump++) {
            RunTick(Keys("-"));
            ASSERT_TRUE(HoldThenLand("lx", held, "l"));
         }
         EXPECT_EQ(Players[0].y, start.y)
            << "still in the pit after five jumps held " << held << " ticks from x " << here.x;
         Players[0] = here;
         last = here.x;
         RunTick(Keys("l"));   // two steps on, or against the first step's face
         RunTick(Keys("l"));
      }
      EXPECT_GT(spots, 10) << "the floor is wider than that";
   }
}

// The nook is climbed off the end of the run-up, whose floor hangs seven rows
// over the ground: a jump from under it, held to its full rise, brings the
// head 7 px into that row. Only a slide on both the tick the jump key is let
// go and the tick it is pressed again keeps the player beside the face for
// the wall jump that lands it on the run-up; a fall on either is past it.
TEST_F(LevelReplay, NookNeedsTheSlide)
{
   std::vector<TickRecord> ticks = SectionTicks("wall-slide nook");
   int i = TakeOff(ticks);
   ASSERT_GE(i, 0);
   const Player start = ticks[i].before;
   const struct {
      const char *letgo, *press;   // the tick after the rise, and the next
      bool climbs;
   } cases[] = {{"r", "rx", true}, {"-", "x", false}, {"r", "x", false}, {"-", "rx", false}};
   for (const auto &c : cases) {
      Players[0] = start;
      for (int t = 0; t < 16; t++)
         RunTick(Keys("x"));
      RunTick(Keys("rx"));   // the rise's top, against the face
      RunTick(Keys(c.letgo));
      RunTick(Keys(c.press));
      ASSERT_TRUE(HoldThenLand("rx", 11, "r"));
      EXPECT_EQ(Players[0].y, c.climbs ? NOOK_ROW * TILE_SIZE - 1 : start.y)
         << c.letgo << " then " << c.press << ": landed at y " << Players[0].y;
   }
}

// From the end of a rise, a wall jump pressed after each number of ticks in
// turn and held; true when one lands on the floor past the pit.
bool LandsPastThePit(const Player risen)
{
   for (int wait = 0; wait < 40; wait++) {
      Players[0] = risen;
      for (int t = 0; t < wait; t++)
         RunTick(Keys("r"));
      if (!HoldThenLand("rx", 12, "r"))
         return false;
      if (Players[0].y == NOOK_ROW * TILE_SIZE - 1 && Players[0].x + 16 > LIP_X)   // the body's right half over the lip
         return true;
   }
   return false;
}

// Under the cave's ceiling, the lip past the pit is reached by the ground
// dash's start alone: from the recorded take-off at the run-up's very end, a
// dash jump held against the ceiling comes down on the lip's face in time
// for a wall jump onto it. A running jump, the dash jump from 14 px further
// back and a dash jump off the run-up's face come down past the lip
// whenever their wall jump is pressed.
TEST_F(LevelReplay, PitNeedsTheGroundDash)
{
   std::vector<TickRecord> ticks = SectionTicks("ground-dash pit");
   int i = TakeOff(ticks);
   ASSERT_GE(i, 1);
   EXPECT_EQ(ticks[i].before.action, ACTION_DASHING);
   const struct {
      const char *name;
      int earlier;                  // ticks of the recording before the take-off to start from
      const char *steps[4];         // keys held a tick each before the rise
      const char *rising;           // then held for the rise
      bool lands;
   } cases[] = {
      {"the recorded dash jump", 0, {}, "rcx", true},
      {"a running jump", 0, {}, "rx", false},
      {"a dash jump a tick earlier", 1, {}, "rcx", false},
      {"a dash jump off the run-up's face", 0, {"rc", "l", "l", "lcx"}, "rcx", false},
   };
   for (const auto &c : cases) {
      Players[0] = ticks[i - c.earlier].before;
      for (const char *step : c.steps)
         if (step)
            RunTick(Keys(step));
      for (int t = 0; t < 17; t++)
         RunTick(Keys(c.rising));
      EXPECT_EQ(LandsPastThePit(Players[0]), c.lands) << c.name;
   }
}

// A player that falls into the pit climbs back out with plain jumps to the
// left onto the ground under the run-up, and can try the nook again.
TEST_F(LevelReplay, CavePitHasAWayBackUp)
{
   std::vector<TickRecord> ticks = SectionTicks("ground-dash pit");
   int i = TakeOff(ticks);
   ASSERT_GE(i, 0);
   Players[0] = ticks[i].before;
   ASSERT_TRUE(HoldThenLand("rcx", 17, "r"));
   const int pit = Players[0].y;
   ASSERT_GT(pit, NOOK_ROW * TILE_SIZE) << "the dash jump without the wall jump lands in the pit";
   for (int jump = 0; jump < 8 && Players[0].y == pit; jump++) {
      RunTick(Keys("-"));
      ASSERT_TRUE(HoldThenLand("lx", 17, "l"));
   }
   EXPECT_EQ(Players[0].y, (NOOK_ROW + 7) * TILE_SIZE - 1) << "on the ground under the run-up";
}

// A rectangle of a Tiled object, in world pixels.
struct ObjectArea {
   std::string name, type;
   int x, y, w, h;
   bool Holds(const Player &p) const
   {
      return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
   }
};

// ---------------------------------------------------------------------------
// ReadObjects
// The objects of the level's TMX, in the order written, scaled from the
// TMX's 16 px cells to the world's.
// ---------------------------------------------------------------------------
std::vector<ObjectArea> ReadObjects(void)
{
   std::ifstream file(SourcePath("assets/level1.tmx"));
   std::stringstream text;
   text << file.rdbuf();
   std::string xml = text.str();
   static const std::regex object(R"re(<object id="\d+" name="([^"]*)"(?: type="([^"]*)")? )re"
                                  R"re(x="(\d+)" y="(\d+)" width="(\d+)" height="([0-9.]+)")re");
   std::vector<ObjectArea> areas;
   const int scale = TILE_SIZE / 16;
   for (std::sregex_iterator m(xml.begin(), xml.end(), object), end; m != end; ++m)
      areas.push_back({(*m)[1], (*m)[2], scale * std::stoi((*m)[3]), scale * std::stoi((*m)[4]),
                       scale * std::stoi((*m)[5]), int(scale * std::stod((*m)[6]))});
   return areas;
}

// The level names its stretches and its goal for the tools beside the game:
// one object of type "section" a section, named as the replay names it, in
// the replay's order, side by side over the whole map's width, each from the
// map's top to its bottom but four, whose edges are where they are left or
// fallen out of: the shaft starts at the plateau's ground so that standing
// on the plateau is past its top edge, the nook at the run-up's floor so
// that standing on the run-up is past its top edge, the chasm ends where feet below its
// floor's underside are, past its bottom edge, and the high platform's
// section ends at the top of the ground by its pit; each holds the player where the
// replay pictures that section; and a "goal" object at the flag, where the
// replay ends.
TEST_F(LevelReplay, ObjectsNameTheSectionsAndTheGoal)
{
   std::vector<ObjectArea> areas = ReadObjects();
   std::vector<ObjectArea> sections, goals;
   for (const ObjectArea &a : areas)
      (a.type == "section" ? sections : goals).push_back(a);
   ASSERT_EQ(sections.size(), Recorded.sections.size());
   ASSERT_EQ(goals.size(), 1u);
   EXPECT_EQ(goals[0].name, "goal");
   EXPECT_EQ(goals[0].type, "");
   EXPECT_TRUE(goals[0].Holds(Trace.back().after)) << "the replay ends outside the goal";
   for (size_t i = 0; i < sections.size(); i++) {
      EXPECT_EQ(sections[i].name, Recorded.sections[i].name);
      EXPECT_EQ(sections[i].x, i == 0 ? 0 : sections[i - 1].x + sections[i - 1].w);
      EXPECT_EQ(sections[i].y, sections[i].name == "wall-jump shaft"   ? PLATEAU_ROW * TILE_SIZE
                               : sections[i].name == "wall-slide nook" ? NOOK_ROW * TILE_SIZE : 0)
         << sections[i].name;
      EXPECT_EQ(sections[i].y + sections[i].h,
                sections[i].name == "dash-jump chasm" ? int(CHASM_BOTTOM)
                : sections[i].name == "high platform" ? int(PLATFORM_BOTTOM) : mapysize * TILE_SIZE) << sections[i].name;
   }
   EXPECT_EQ(sections.back().x + sections.back().w, mapxsize * TILE_SIZE);
   ASSERT_EQ(Recorded.shots.size(), sections.size());
   for (size_t i = 0; i < sections.size(); i++) {
      const Player &p = Trace[Recorded.shots[i]].after;
      EXPECT_TRUE(sections[i].Holds(p))
         << sections[i].name << ": pictured at " << p.x << ", " << p.y;
   }
}

// A full jump from the shaft's floor, off either wall, comes back down to it.
TEST_F(LevelReplay, ShaftIsTooTallForAGroundJump)
{
   std::vector<TickRecord> ticks = SectionTicks("wall-jump shaft");
   int i = TakeOff(ticks);
   ASSERT_GE(i, 0);
   const Player start = ticks[i].before;
   const struct {
      const char *rising, *after;
   } cases[] = {{"rx", "r"}, {"lx", "l"}, {"x", "-"}};
   for (const auto &c : cases) {
      Players[0] = start;
      ASSERT_TRUE(HoldThenLand(c.rising, 17, c.after));
      EXPECT_EQ(Players[0].y, start.y) << c.rising << " then " << c.after;
   }
}

}   // namespace
