/*
 * Checks how a player record is filled in and switched between characters and actions, apart from
 * movement and input. The character constants live in globals that SetupPlayerInfo fills, and
 * SetCharacter copies them into a slot of Players, so the tests of SetCharacter run the setup
 * first. Records start either zeroed or full of odd values, which makes an unwanted write show up
 * as a difference.
 */
#include <gtest/gtest.h>

#include "players/player.h"

namespace {

// Both characters must carry the same numbers, so only the name tells them apart. The rise time is
// tied to the speed: 128 / 8 gives 16.
void ExpectInfo(const PlayerInfo &info, const char *name)
{
   EXPECT_STREQ(info.name, name);
   EXPECT_EQ(info.walkspeed, 7);
   EXPECT_EQ(info.fallspeed, 7);
   EXPECT_EQ(info.jumpspeed, 8);
   EXPECT_EQ(info.jumptime, 16);
   EXPECT_EQ(info.jumptime, 128 / info.jumpspeed);
   EXPECT_EQ(info.dashtime, 20);
   EXPECT_EQ(info.height, 64);
   EXPECT_EQ(info.width, 32);
}

// A player in the middle of something: every field a distinct value.
Player MovingPlayer(void)
{
   Player p = Player();
   p.character = 0;
   p.action = ACTION_SLIDING;
   p.frame = 3;
   p.info = PlayerInfo();
   // Differs from the 7 in the real constants, so a copy of them over this record is noticed.
   p.info.walkspeed = 5;
   p.direction = 1;
   p.x = 777;
   p.y = 555;
   p.jumplatch = -1;
   p.dashlock = -1;
   p.dashcount = 12;
   p.dashjump = -1;
   p.jumpcount = 9;
   p.animcount = 4;
   return p;
}

// Leaves out character, x, y and info, the fields SetCharacter writes for a known id; callers
// check those themselves.
void ExpectSameState(const Player &a, const Player &b)
{
   EXPECT_EQ(a.action, b.action);
   EXPECT_EQ(a.frame, b.frame);
   EXPECT_EQ(a.direction, b.direction);
   EXPECT_EQ(a.jumplatch, b.jumplatch);
   EXPECT_EQ(a.dashlock, b.dashlock);
   EXPECT_EQ(a.dashcount, b.dashcount);
   EXPECT_EQ(a.dashjump, b.dashjump);
   EXPECT_EQ(a.jumpcount, b.jumpcount);
   EXPECT_EQ(a.animcount, b.animcount);
}

}  // namespace

TEST(SetupPlayerInfo, FillsBothCharactersFromZero)
{
   // Clearing both globals first keeps values left by an earlier test from passing for the setup's
   // work.
   TovarickData = PlayerInfo();
   YuvoData = PlayerInfo();
   SetupPlayerInfo();
   ExpectInfo(TovarickData, "Tovarick");
   ExpectInfo(YuvoData, "Yuvo");
}

TEST(SetCharacter, StartUpLeavesTovarickStandingAtItsPlace)
{
   SetupPlayerInfo();
   Players[0] = Player();
   SetCharacter(0, 0);
   const Player &p = Players[0];
   EXPECT_EQ(p.character, 0);
   EXPECT_EQ(p.action, ACTION_WALKING);
   EXPECT_EQ(p.direction, 0);
   EXPECT_EQ(p.x, 320);
   EXPECT_EQ(p.y, 240);
   ExpectInfo(p.info, "Tovarick");
   // Together with the action check above, this holds only if ACTION_WALKING is the action of a
   // zeroed Player.
   ExpectSameState(p, Player());
}

TEST(SetCharacter, PlacesEachKnownIdKeepingTheRestOfTheRecord)
{
   SetupPlayerInfo();
   struct Case {
      int id;
      int x, y;
      const PlayerInfo *info;
   };
   // Only id 0 starts at 320, 240. Ids 98 and 99 share Tovarick's constants but start where id 1
   // does.
   const Case cases[] = {
      {0, 320, 240, &TovarickData},
      {1, 50, 100, &YuvoData},
      {98, 50, 100, &TovarickData},
      {99, 50, 100, &TovarickData},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE("id " + std::to_string(c.id));
      for (int slot = 0; slot < PLAYER_SLOTS; slot++) {
         Players[slot] = MovingPlayer();
         SetCharacter(slot, c.id);
         const Player &p = Players[slot];
         EXPECT_EQ(p.character, c.id);
         EXPECT_EQ(p.x, c.x);
         EXPECT_EQ(p.y, c.y);
         ExpectInfo(p.info, c.info->name);
         // Compares the pointers, not the text: the record must refer to the same string as the
         // global.
         EXPECT_EQ(p.info.name, c.info->name);
         ExpectSameState(p, MovingPlayer());
      }
   }
}

TEST(SetCharacter, UnknownIdsChangeNothing)
{
   SetupPlayerInfo();
   // 256 and 354 would pass for 0 and 98 if the id were narrowed to a byte first
   for (int id : {2, 7, 97, 100, -1, 256, 354}) {
      SCOPED_TRACE("id " + std::to_string(id));
      Players[0] = MovingPlayer();
      // Neither 0 nor 98, so storing a narrowed 256 or 354 would change it.
      Players[0].character = 99;
      SetCharacter(0, id);
      const Player &p = Players[0];
      EXPECT_EQ(p.character, 99);
      EXPECT_EQ(p.x, 777);
      EXPECT_EQ(p.y, 555);
      EXPECT_EQ(p.info.walkspeed, 5);
      EXPECT_EQ(p.info.name, nullptr);
      ExpectSameState(p, MovingPlayer());
   }
}

TEST(SetCharacter, CopiesTheConstantsOnce)
{
   SetupPlayerInfo();
   SetCharacter(0, 0);
   TovarickData.walkspeed = 11;
   EXPECT_EQ(Players[0].info.walkspeed, 7);
   // Puts the shared walkspeed back from 11 to 7 for later tests; a failed EXPECT_EQ does not stop
   // the test before this.
   SetupPlayerInfo();
}

TEST(ChangePlayerAction, RestartsTheAnimationOnlyOnARealChangeWithReset)
{
   struct Case {
      int from, code, reset;
      int action, frame, animcount;
   };
   // Only -1 restarts the animation, and only when the action differs: walking to ducking with
   // reset 1 still keeps frame 3 and animcount 5.
   const Case cases[] = {
      {ACTION_WALKING, ACTION_JUMPING, -1, ACTION_JUMPING, 0, 0},
      {ACTION_FALLING, ACTION_SLIDING, -1, ACTION_SLIDING, 0, 0},
      {ACTION_WALKING, ACTION_WALKING, -1, ACTION_WALKING, 3, 5},
      {ACTION_SLIDEJUMPING, ACTION_SLIDEJUMPING, 0, ACTION_SLIDEJUMPING, 3, 5},
      {ACTION_WALKING, ACTION_DUCKING, 0, ACTION_DUCKING, 3, 5},
      {ACTION_WALKING, ACTION_DUCKING, 1, ACTION_DUCKING, 3, 5},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE("from " + std::to_string(c.from) + " to " + std::to_string(c.code) +
                   " reset " + std::to_string(c.reset));
      Players[1] = Player();
      Players[1].action = c.from;
      Players[1].frame = 3;
      Players[1].animcount = 5;
      ChangePlayerAction(1, c.code, c.reset);
      EXPECT_EQ(Players[1].action, c.action);
      EXPECT_EQ(Players[1].frame, c.frame);
      EXPECT_EQ(Players[1].animcount, c.animcount);
   }
}
