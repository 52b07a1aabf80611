#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "players/collision.h"
#include "players/controller.h"
#include "players/player.h"
#include "replay.h"
#include "runtime/input.h"
#include "support/headless.h"


TEST(Controller, GroundTickPicksTheFirstCaseThatApplies)
{
   struct Case {
      const char *keys;
      int dx, dy;
      int action;
      int direction;
   };
   const Case cases[] = {
      {"", 0, 0, ACTION_STANDING, 0},
      {"U", 0, 0, ACTION_STANDING, 0},
      {"D", 0, 0, ACTION_DUCKING, 0},
      {"R", 7, 0, ACTION_WALKING, 1},
      {"L", -7, 0, ACTION_WALKING, 0},
      {"RD", 7, 0, ACTION_WALKING, 1},
      {"LR", 0, 0, ACTION_STANDING, 0},
      {"LRD", 0, 0, ACTION_DUCKING, 0},
      {"LRC", 0, 0, ACTION_STANDING, 0},
      {"LRCD", 0, 0, ACTION_DUCKING, 0},
      {"C", -14, 0, ACTION_DASHING, 0},      // dash in place goes the way it faces
      {"CD", -14, 0, ACTION_DASHING, 0},
      {"RC", 14, 0, ACTION_DASHING, 1},
      {"LC", -14, 0, ACTION_DASHING, 0},
      {"J", 0, -8, ACTION_JUMPING, 0},
      {"RJ", 7, -8, ACTION_JUMPING, 1},      // a step and the take-off in one tick
      {"RCJ", 14, -8, ACTION_JUMPING, 1},
      {"LRJ", 0, -8, ACTION_JUMPING, 0},
      {"DJ", 0, -8, ACTION_JUMPING, 0},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(std::string("keys \"") + c.keys + "\"");
      StartPlayer(320, FLOOR_Y, ACTION_WALKING);
      UseMap(Room);
      Replay({{c.keys, 320 + c.dx, FLOOR_Y + c.dy, c.action, ANY, c.direction}});
   }
   // dash in place facing right
   StartPlayer(320, FLOOR_Y, ACTION_STANDING);
   UseMap(Room);
   Players[0].direction = 1;
   Replay({{"C", 334, FLOOR_Y, ACTION_DASHING, ANY, 1}});
}

TEST(Controller, HeldJumpRisesSeventeenStepsThenFallsAndLands)
{
   StartPlayer(320, FLOOR_Y, ACTION_STANDING);
   UseMap(Room);
   std::vector<Tick> ticks = {{"J", 320, 247, ACTION_JUMPING, 0}};
   for (int k = 1; k <= 16; k++)
      ticks.push_back({"J", 320, 247 - 8 * k, ACTION_JUMPING, k});
   ticks.push_back({"J", 320, 126, ACTION_FALLING, 16});   // 136 pixels up, then the first fall
   for (int y = 133; y <= 252; y += 7)
      ticks.push_back({"J", 320, y, ACTION_FALLING, 16});
   ticks.push_back({"J", 320, FLOOR_Y, ACTION_FALLING});   // the landing snaps onto the floor
   ticks.push_back({"J", 320, FLOOR_Y, ACTION_STANDING});  // still held: no new jump
   ticks.push_back({"J", 320, FLOOR_Y, ACTION_STANDING});
   ticks.push_back({"", 320, FLOOR_Y, ACTION_STANDING});
   ticks.push_back({"J", 320, 247, ACTION_JUMPING, 0});    // a fresh press jumps
   Replay(ticks);
}

TEST(Controller, ReleasingJumpEndsTheRiseAtOnce)
{
   // k rising ticks after the take-off, then a tick with the key up
   for (int k : {0, 1, 5, 15}) {
      SCOPED_TRACE("rising ticks " + std::to_string(k));
      StartPlayer(320, FLOOR_Y, ACTION_STANDING);
      UseMap(Room);
      std::vector<Tick> ticks = {{"J", 320, 247, ACTION_JUMPING, 0}};
      for (int i = 1; i <= k; i++)
         ticks.push_back({"J", 320, 247 - 8 * i, ACTION_JUMPING, i});
      int top = 247 - 8 * k;
      ticks.push_back({"", 320, top + 7, ACTION_FALLING, 16});
      // pressing again neither rises nor jumps; from the lowest jump this lands
      ticks.push_back({"J", 320, std::min(top + 14, int(FLOOR_Y)), ACTION_FALLING, 16});
      Replay(ticks);
   }
}

TEST(Controller, CeilingHitsCountTowardTheRise)
{
   StartPlayer(320, FLOOR_Y, ACTION_STANDING);
   UseMap(Low);
   std::vector<Tick> ticks = {
      {"J", 320, 247, ACTION_JUMPING, 0},
      {"J", 320, 239, ACTION_JUMPING, 1},
      {"J", 320, 231, ACTION_JUMPING, 2},
      {"J", 320, 223, ACTION_JUMPING, 3},   // head at 160, flush under the ceiling
   };
   for (int k = 4; k <= 16; k++)
      ticks.push_back({"J", 320, 223, ACTION_JUMPING, k});
   ticks.push_back({"J", 320, 230, ACTION_FALLING, 16});
   ticks.push_back({"J", 320, 237, ACTION_FALLING, 16});
   ticks.push_back({"J", 320, 244, ACTION_FALLING, 16});
   ticks.push_back({"J", 320, 251, ACTION_FALLING, 16});
   ticks.push_back({"J", 320, FLOOR_Y, ACTION_FALLING, 16});
   Replay(ticks);
}

TEST(Controller, LosingTheGroundFallsAtOnce)
{
   // From the ground actions the fall is a direct store that keeps the
   // animation; from the others it is an action change that restarts it.
   struct Case {
      int action;
      const char *keys;
      int jumpcount;
      int frame;
   };
   const Case cases[] = {
      {ACTION_STANDING, "", 0, 3},
      {ACTION_WALKING, "", 0, 3},
      {ACTION_DUCKING, "", 0, 3},
      {ACTION_DASHING, "", 0, 3},
      {ACTION_WALKING, "J", 0, 3},       // no rise follows a lost ground, key or not
      {ACTION_JUMPING, "", 0, 0},        // released while rising
      {ACTION_SLIDEJUMPING, "", 0, 0},
      {ACTION_SLIDING, "", 16, 0},
      {ACTION_FALLING, "", 16, 3},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE("action " + std::to_string(c.action) + " keys \"" + c.keys + "\"");
      StartPlayer(320, 150, c.action);
      UseMap(Room);
      Players[0].jumplatch = -1;
      Players[0].jumpcount = c.jumpcount;
      Players[0].frame = 3;
      Players[0].animcount = 5;
      Replay({{c.keys, 320, 157, ACTION_FALLING, 16}});
      EXPECT_EQ(Players[0].frame, c.frame);
      EXPECT_EQ(Players[0].animcount, c.frame == 3 ? 5 : 0);
   }
}

TEST(Controller, WalkingOffALedgeKeepsTheAnimation)
{
   StartPlayer(480, 191, ACTION_STANDING);
   UseMap(Ledge);
   Replay({
      {"R", 487, 191, ACTION_WALKING, ANY, 1},
      {"R", 494, 191, ACTION_WALKING},
      {"R", 501, 191, ACTION_WALKING},   // the body has left the ledge's last column, 479
   });
   Players[0].frame = 4;
   Players[0].animcount = 2;
   Replay({
      {"R", 508, 198, ACTION_FALLING, 16},
      {"R", 515, 205, ACTION_FALLING, 16},
   });
   EXPECT_EQ(Players[0].frame, 4);
   EXPECT_EQ(Players[0].animcount, 2);
}

TEST(Controller, LeftAndRightTogetherInTheAirSteerLeft)
{
   for (int dashjump : {0, -1}) {
      SCOPED_TRACE("dashjump " + std::to_string(dashjump));
      int step = dashjump ? 14 : 7;
      StartPlayer(320, 150, ACTION_FALLING);
      UseMap(Room);
      Players[0].jumpcount = 16;
      Players[0].direction = 1;
      Players[0].dashjump = dashjump;
      Replay({
         {"LR", 320 - step, 157, ACTION_FALLING, 16, 0},
         {"LRC", 320 - 2 * step, 164, ACTION_FALLING, 16, 0, 20},
      });
   }
}

TEST(Controller, WalkingIntoAWallEndsFlushAndStanding)
{
   struct Case {
      const char *keys;
      int x;
      std::vector<int> path;   // x after each walking tick
   };
   const Case cases[] = {
      {"R", 468, {475, 482, 489}},   // 496 is flush: standing from then on
      {"R", 470, {477, 484, 491}},   // the next step would overlap: snapped to 496
      {"L", 172, {165, 158, 151}},   // 144 is flush on the left wall
      {"L", 170, {163, 156, 149}},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.keys) + " from " + std::to_string(c.x));
      StartPlayer(c.x, FLOOR_Y, ACTION_STANDING);
      UseMap(Shaft);
      int flush = c.keys[0] == 'R' ? 496 : 144;
      int direction = c.keys[0] == 'R' ? 1 : 0;
      std::vector<Tick> ticks;
      for (int x : c.path)
         ticks.push_back({c.keys, x, FLOOR_Y, ACTION_WALKING, ANY, direction});
      ticks.push_back({c.keys, flush, FLOOR_Y, ACTION_STANDING, ANY, direction});
      ticks.push_back({c.keys, flush, FLOOR_Y, ACTION_STANDING, ANY, direction});
      Replay(ticks);
   }
}

TEST(Controller, DashInPlaceRunsTwentyOneTicksThenStands)
{
   for (int direction : {1, 0}) {
      SCOPED_TRACE("direction " + std::to_string(direction));
      int sign = direction ? 1 : -1;
      int start = direction ? 176 : 470;
      StartPlayer(start, FLOOR_Y, ACTION_STANDING);
      UseMap(Room);
      Players[0].direction = direction;
      std::vector<Tick> ticks;
      for (int k = 1; k <= 21; k++)
         ticks.push_back({"C", start + sign * 14 * k, FLOOR_Y, ACTION_DASHING, ANY, direction, k});
      int end = start + sign * 294;
      ticks.push_back({"C", end, FLOOR_Y, ACTION_STANDING, ANY, direction, 0});   // spent
      ticks.push_back({"C", end, FLOOR_Y, ACTION_STANDING, ANY, direction, 0});   // locked
      ticks.push_back({"CD", end, FLOOR_Y, ACTION_DUCKING, ANY, direction, 0});
      ticks.push_back({"", end, FLOOR_Y, ACTION_STANDING, ANY, direction, 0});    // key up: unlocked
      ticks.push_back({"C", end + sign * 14, FLOOR_Y, ACTION_DASHING, ANY, direction, 1});
      Replay(ticks);
   }
}

TEST(Controller, DashWithADirectionRunsOutIntoAWalk)
{
   for (const char *keys : {"RC", "LC"}) {
      SCOPED_TRACE(keys);
      int sign = keys[0] == 'R' ? 1 : -1;
      int direction = keys[0] == 'R' ? 1 : 0;
      int start = direction ? 176 : 470;
      StartPlayer(start, FLOOR_Y, ACTION_STANDING);
      UseMap(Room);
      Players[0].direction = 1 - direction;
      std::vector<Tick> ticks;
      for (int k = 1; k <= 21; k++)
         ticks.push_back({keys, start + sign * 14 * k, FLOOR_Y, ACTION_DASHING, ANY, direction, k});
      int end = start + sign * 294;
      ticks.push_back({keys, end, FLOOR_Y, ACTION_DASHING, ANY, direction, 0});   // spent, no step
      ticks.push_back({keys, end + sign * 7, FLOOR_Y, ACTION_WALKING, ANY, direction, 0});
      ticks.push_back({keys, end + sign * 14, FLOOR_Y, ACTION_WALKING, ANY, direction, 0});
      Replay(ticks);
   }
}

TEST(Controller, LettingGoOfTheDashKeyGivesAFullDash)
{
   struct Case {
      const char *what;
      std::vector<Tick> before;
   };
   const Case cases[] = {
      {"an interrupted dash", {
         {"C", 190, FLOOR_Y, ACTION_DASHING, ANY, 1, 1},
         {"C", 204, FLOOR_Y, ACTION_DASHING, ANY, 1, 2},
         {"C", 218, FLOOR_Y, ACTION_DASHING, ANY, 1, 3},
         {"", 218, FLOOR_Y, ACTION_STANDING, ANY, 1, 0}}},
      {"a jump, which holds the count at its limit", {
         {"J", 176, 247, ACTION_JUMPING, ANY, 1},
         {"", 176, 254, ACTION_FALLING, ANY, 1, 20},
         {"", 176, FLOOR_Y, ACTION_FALLING, ANY, 1, 20},
         {"", 176, FLOOR_Y, ACTION_STANDING, ANY, 1, 0}}},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      StartPlayer(176, FLOOR_Y, ACTION_STANDING);
      UseMap(Room);
      Players[0].direction = 1;
      Replay(c.before);
      int start = Players[0].x;
      std::vector<Tick> ticks;
      for (int k = 1; k <= 21; k++)
         ticks.push_back({"C", start + 14 * k, FLOOR_Y, ACTION_DASHING, ANY, 1, k});
      ticks.push_back({"C", start + 294, FLOOR_Y, ACTION_STANDING, ANY, 1, 0});
      Replay(ticks);
   }
}

TEST(Controller, NoDashInTheAirAndOneDashTickOnLanding)
{
   // dash key alone through the fall: one dash tick on landing, then standing
   StartPlayer(320, FLOOR_Y, ACTION_STANDING);
   UseMap(Room);
   Players[0].direction = 1;
   Replay({
      {"J", 320, 247, ACTION_JUMPING, 0, 1, 0},
      {"C", 320, 254, ACTION_FALLING, 16, 1, 20},
      {"C", 320, FLOOR_Y, ACTION_FALLING, 16, 1, 20},
      {"C", 334, FLOOR_Y, ACTION_DASHING, ANY, 1, 21},
      {"C", 334, FLOOR_Y, ACTION_STANDING, ANY, 1, 0},
      {"C", 334, FLOOR_Y, ACTION_STANDING, ANY, 1, 0},
   });
   // with a direction: air steering stays at 7, then one dash tick and a walk
   StartPlayer(320, FLOOR_Y, ACTION_STANDING);
   UseMap(Room);
   Replay({
      {"J", 320, 247, ACTION_JUMPING, 0, 0, 0},
      {"RC", 327, 254, ACTION_FALLING, 16, 1, 20},
      {"RC", 334, FLOOR_Y, ACTION_FALLING, 16, 1, 20},
      {"RC", 348, FLOOR_Y, ACTION_DASHING, ANY, 1, 21},
      {"RC", 348, FLOOR_Y, ACTION_DASHING, ANY, 1, 0},
      {"RC", 355, FLOOR_Y, ACTION_WALKING, ANY, 1, 0},
   });
}

TEST(Controller, JumpsSetTheDashJumpByTheDashKeyAndLock)
{
   struct Case {
      const char *what;
      const Rows *map;
      int x, y, action, dashlock;
      const char *keys;
      int dashjump;
      int tox, toy;   // after the jump's tick
   };
   const Case cases[] = {
      {"ground jump", &Room, 320, FLOOR_Y, ACTION_STANDING, 0, "J", 0, 320, 247},
      {"ground dash jump", &Room, 320, FLOOR_Y, ACTION_STANDING, 0, "CJ", -1, 306, 247},
      {"ground jump with the dash spent", &Room, 320, FLOOR_Y, ACTION_STANDING, -1, "CJ", 0, 320, 247},
      {"wall jump", &Shaft, 144, 150, ACTION_SLIDING, 0, "LJ", 0, 145, 145},
      {"wall dash jump", &Shaft, 144, 150, ACTION_SLIDING, 0, "LCJ", -1, 145, 145},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      StartPlayer(c.x, c.y, c.action);
      UseMap(*c.map);
      Players[0].jumpcount = 16;
      Players[0].dashlock = c.dashlock;
      Players[0].dashjump = -1 - c.dashjump;   // the opposite, so the rule must write it
      Replay({{c.keys, c.tox, c.toy, ANY, 0}});
      EXPECT_EQ(Players[0].dashjump, c.dashjump);
      EXPECT_EQ(Players[0].jumplatch, -1);
      if (c.dashjump) {
         EXPECT_EQ(Players[0].dashcount, 20);
      }
      // the key released: the rise ends, and steering shows the dash jump
      int step = c.dashjump ? 14 : 7;
      Replay({{"R", c.tox + step, c.toy + 7, ACTION_FALLING, 16, 1}});
   }
}

TEST(Controller, DashJumpSteeringLastsUntilTheNextJump)
{
   StartPlayer(440, 191, ACTION_STANDING);
   UseMap(Ledge);
   Players[0].direction = 1;
   std::vector<Tick> ticks = {
      {"CJ", 454, 183, ACTION_JUMPING, 0, 1, 20},   // dash in place, then the take-off
      {"R", 468, 190, ACTION_FALLING, 16, 1},
      {"R", 482, 191, ACTION_FALLING, 16, 1},        // landed on the ledge
      {"R", 489, 191, ACTION_WALKING, ANY, 1},
      {"R", 496, 191, ACTION_WALKING, ANY, 1},
   };
   // off the ledge: the fall steers at 14 again, down to the lower floor
   int x = 496;
   for (int y = 198; y <= 345; y += 7)
      ticks.push_back({"R", x += 14, y, ACTION_FALLING, 16, 1});
   ticks.push_back({"R", x += 14, 351, ACTION_FALLING, 16, 1});
   ticks.push_back({"RJ", x += 7, 343, ACTION_JUMPING, 0, 1});   // a plain jump ends it
   ticks.push_back({"RJ", x += 7, 335, ACTION_JUMPING, 1, 1});
   Replay(ticks);
   EXPECT_EQ(Players[0].dashjump, 0);
}

// Jump straight up beside a wall holding toward it: no slide while rising,
// then a slide at 3, a wall jump from the slide that sinks 3 and steps 1 off
// the wall and 8 up, a rise that steers back against the wall, and a fall at
// 7 once the key toward the wall is let go.
TEST(Controller, WallSlideAndWallJump)
{
   for (int side : {0, 1}) {
      SCOPED_TRACE(side ? "right wall" : "left wall");
      int flush = side ? 496 : 144;
      int away = side ? -1 : 1;
      const char *toward = side ? "R" : "L";
      std::string jump = std::string(toward) + "J";
      StartPlayer(flush, FLOOR_Y, ACTION_STANDING);
      UseMap(Shaft);
      std::vector<Tick> ticks = {{jump.c_str(), flush, 247, ACTION_JUMPING, 0, side}};
      for (int k = 1; k <= 16; k++)
         ticks.push_back({jump.c_str(), flush, 247 - 8 * k, ACTION_JUMPING, k, side});
      ticks.push_back({jump.c_str(), flush, 122, ACTION_SLIDING, 16, side});
      ticks.push_back({toward, flush, 125, ACTION_SLIDING, 16, side});
      ticks.push_back({jump.c_str(), flush + away, 120, ACTION_SLIDEJUMPING, 0, side});
      ticks.push_back({jump.c_str(), flush, 112, ACTION_SLIDEJUMPING, 1, side});
      ticks.push_back({jump.c_str(), flush, 104, ACTION_SLIDEJUMPING, 2, side});
      ticks.push_back({toward, flush, 107, ACTION_SLIDING, 16, side});
      ticks.push_back({"", flush, 114, ACTION_FALLING, 16, side});
      ticks.push_back({toward, flush, 117, ACTION_SLIDING, 16, side});
      Replay(ticks);
   }
}

TEST(Controller, WallJumpNeedsAFreshPressAndAWallOnTheFacingSide)
{
   // the shaft under a ceiling at y 32 ... 63
   Rows capped = Shaft;
   capped[1] = "####################";
   // airborne and not rising in the shaft, jump key up since the last jump
   struct Case {
      const char *what;
      const Rows *map;
      int x, y, direction, jumplatch;
      const char *keys;
      int tox, toy, action, todirection;
   };
   const Case cases[] = {
      {"from a slide", &Shaft, 144, 150, 0, 0, "LJ", 145, 145, ACTION_SLIDEJUMPING, 0},
      {"steering turns it to the wall first", &Shaft, 144, 150, 1, 0, "LJ", 145, 145, ACTION_SLIDEJUMPING, 0},
      {"from a plain fall", &Shaft, 144, 150, 0, 0, "J", 145, 149, ACTION_SLIDEJUMPING, 0},
      {"right wall", &Shaft, 496, 150, 1, 0, "RJ", 495, 145, ACTION_SLIDEJUMPING, 1},
      {"facing away from the wall", &Shaft, 496, 150, 0, 0, "RJ", 496, 153, ACTION_SLIDING, 0},
      {"key held since the last jump", &Shaft, 144, 150, 0, -1, "LJ", 144, 153, ACTION_SLIDING, 0},
      {"no wall", &Shaft, 300, 150, 0, 0, "LJ", 293, 157, ACTION_FALLING, 0},
      // one diagonal step: its blocked probe snaps x back flush as well
      {"under a ceiling", &capped, 144, 130, 0, 0, "LJ", 144, 127, ACTION_SLIDEJUMPING, 0},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      StartPlayer(c.x, c.y, ACTION_FALLING);
      UseMap(*c.map);
      Players[0].jumpcount = 16;
      Players[0].direction = c.direction;
      Players[0].jumplatch = c.jumplatch;
      bool jumps = c.action == ACTION_SLIDEJUMPING;
      Replay({{c.keys, c.tox, c.toy, c.action, jumps ? 0 : 16, c.todirection}});
      EXPECT_EQ(Players[0].jumplatch, jumps ? -1 : c.jumplatch);
   }
}

TEST(Controller, TheMapBorderIsFloorWallAndCeiling)
{
   // 10 x 4 open cells: nothing but the border holds the player
   const Rows pit(4, "..........");

   // falls onto the bottom border and stands there
   StartPlayer(290, 100, ACTION_FALLING);
   UseMap(pit);
   Players[0].jumpcount = 16;
   Replay({
      {"", 290, 107, ACTION_FALLING},
      {"", 290, 114, ACTION_FALLING},
      {"", 290, 121, ACTION_FALLING},
      {"", 290, 127, ACTION_FALLING},
      {"", 290, 127, ACTION_STANDING},
      {"R", 297, 127, ACTION_WALKING},
      {"R", 304, 127, ACTION_STANDING},   // right edge on the map's last column
      {"R", 304, 127, ACTION_STANDING},
   });

   // on the left the body may stick out over column 0; x itself stays in the map
   StartPlayer(19, 127, ACTION_STANDING);
   UseMap(pit);
   Replay({
      {"L", 12, 127, ACTION_WALKING},
      {"L", 5, 127, ACTION_WALKING},
      {"L", 5, 127, ACTION_WALKING},
   });

   // rising into the top border: a head row of -32 or less lies outside the
   // grid, and the snap puts a head at -24 back on row 0
   const Rows shelf = {"..........", "..........", "..........", "##########"};
   StartPlayer(48, 95, ACTION_STANDING);
   UseMap(shelf);
   std::vector<Tick> ticks = {{"J", 48, 87, ACTION_JUMPING, 0}};
   const int rise[] = {79, 71, 63, 55, 47, 39, 63, 55, 47, 39, 63, 55, 47, 39, 63, 55};
   for (int k = 1; k <= 16; k++)
      ticks.push_back({"J", 48, rise[k - 1], ACTION_JUMPING, k});
   ticks.push_back({"J", 48, 62, ACTION_FALLING, 16});
   Replay(ticks);
}

TEST(ProcessPlayers, RunsTheControllerForKnownCharactersOnly)
{
   struct Case {
      int character;
      bool moves;
   };
   const Case cases[] = {
      {0, true}, {1, true}, {98, true}, {99, true},
      {2, false}, {97, false}, {100, false}, {-1, false}, {127, false},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE("character " + std::to_string(c.character));
      StartPlayer(320, FLOOR_Y, ACTION_DUCKING);
      UseMap(Room);
      Players[0].character = (signed char)c.character;
      if (c.moves)
         Replay({{"RJ", 327, 247, ACTION_JUMPING, 0, 1}});
      else
         Replay({{"RJ", 320, FLOOR_Y, ACTION_DUCKING, 0, 0}});
      EXPECT_EQ(Players[0].jumplatch, c.moves ? -1 : 0);
   }
}

TEST(ProcessTovarick2, MovesFreelyWithoutGravity)
{
   struct Case {
      const char *keys;
      int y;
      int tox, toy;
   };
   const Case cases[] = {
      {"", 150, 320, 150},
      {"U", 150, 320, 143},
      {"D", 150, 320, 157},
      {"L", 150, 313, 150},
      {"R", 150, 327, 150},
      {"UR", 150, 327, 143},
      {"UDLR", 150, 320, 150},
      {"D", 252, 320, FLOOR_Y},   // blocked by the floor: snapped onto it
      {"DJC", FLOOR_Y, 320, FLOOR_Y},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(std::string("keys \"") + c.keys + "\" from y " + std::to_string(c.y));
      StartPlayer(320, c.y, ACTION_SLIDEJUMPING);
      UseMap(Room);
      Players[0].direction = 1;
      HoldKeys(c.keys);
      ProcessTovarick2(0);
      EXPECT_EQ(Players[0].x, c.tox);
      EXPECT_EQ(Players[0].y, c.toy);
      EXPECT_EQ(Players[0].action, ACTION_SLIDEJUMPING);
      EXPECT_EQ(Players[0].direction, 1);
      EXPECT_EQ(Players[0].jumplatch, 0);
   }
}
