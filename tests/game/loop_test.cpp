// Catching up with the timer: one logic tick for each timer tick owed, right
// across the wrap of the counters.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/loop.h"
#include "players/player.h"
#include "runtime/input.h"
#include "support/headless.h"

namespace {

// Tovarick starts at (320, 240) in the open air of a tall empty map, so every
// tick that really runs drops him by his falling step: his height counts the
// ticks independently of gspeed.
class CatchUp : public ::testing::Test {
protected:
   void SetUp() override { Restart(); }
   // A fresh map and player, no key held, the game running.
   void Restart()
   {
      StartHeadless();
      std::memset((void *)key, 0, KEY_MAX);
      UseMap(std::vector<std::string>(400, std::string(20, '.')));
      SetupPlayerInfo();
      Players[0] = Player();
      SetCharacter(0, CHAR_TOVARICK);
      ExitSystem = 0;
   }
   void TearDown() override
   {
      std::memset((void *)key, 0, KEY_MAX);
      ExitSystem = 0;
      aspeed = 0;
      gspeed = 0;
   }
   int Fallen() { return Players[0].y - 240; }
};

struct Owed {
   const char *name;
   unsigned gspeed;   // logic ticks run before
   int owed;          // aspeed - gspeed, wrapping as the counters do
   unsigned ticks;    // ticks RunOwedTicks must run
};

TEST_F(CatchUp, RunsExactlyTheTicksOwed)
{
   const Owed cases[] = {
      {"nothing owed", 0, 0, 0},
      {"one", 0, 1, 1},
      {"two seconds of loading", 0, 120, 120},
      {"timer past 2^31", 0x7FFFFFFEu, 4, 4},
      {"timer past 2^32", 0xFFFFFFFEu, 4, 4},
      {"both past 2^32", 0xFFFFFFFFu, 1, 1},
      {"logic ahead of the timer", 5, -3, 0},
      {"logic ahead across 2^31", 0x80000001u, -2, 0},
      {"logic ahead across 2^32", 0, -1, 0},
   };
   for (const Owed &c : cases) {
      SCOPED_TRACE(c.name);
      Restart();
      unsigned timer = c.gspeed + unsigned(c.owed);
      gspeed = c.gspeed;
      aspeed = timer;
      EXPECT_EQ(TickOwed(), c.ticks > 0 ? -1 : 0);
      RunOwedTicks();
      EXPECT_EQ(gspeed, c.gspeed + c.ticks);
      EXPECT_EQ(aspeed.load(), timer);
      EXPECT_EQ(Fallen(), 7 * int(c.ticks));
      EXPECT_EQ(TickOwed(), 0);
      RunOwedTicks();   // once caught up, nothing more runs
      EXPECT_EQ(gspeed, c.gspeed + c.ticks);
   }
}

TEST_F(CatchUp, EscDoesNotCutTheOwedTicksShort)
{
   key[KEY_ESC] = 1;
   aspeed = 5;
   RunOwedTicks();
   EXPECT_EQ(ExitSystem, -1);
   EXPECT_EQ(gspeed, 5u);
   EXPECT_EQ(Fallen(), 35);
}

TEST_F(CatchUp, EachTimerTickOwesOneLogicTick)
{
   for (unsigned start : {0u, 41u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      Restart();
      aspeed = start;
      gspeed = start;
      EXPECT_EQ(TickOwed(), 0);
      frame_control();
      EXPECT_EQ(aspeed.load(), start + 1) << start;
      frame_control();
      EXPECT_EQ(aspeed.load(), start + 2) << start;
      RunOwedTicks();
      EXPECT_EQ(gspeed, start + 2) << start;
      EXPECT_EQ(Fallen(), 14) << start;
   }
}

}  // namespace
