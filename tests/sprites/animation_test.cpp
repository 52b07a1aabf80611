// Animations: loading the character's eight from ./data and stepping a
// player's frame and animcount once a tick.
#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "players/player.h"
#include "setfiles.h"
#include "sprites/animation.h"

// The leading "./" matters: both the filename stored in each animation and the path in the fatal
// message are compared with this exact text. Being relative, it resolves inside the temporary
// directory that the fixture has made current.
static std::string TovarickPath(const char *file)
{
   return std::string("./data/entities/tovarick/") + file;
}

// Sets only what stepping depends on. The character is narrowed to a signed char, so callers must
// keep it within -128 to 127.
static void Place(int slot, int character, int action, int frame, int animcount)
{
   Player &p = Players[slot];
   p.character = (signed char)character;
   p.action = action;
   p.frame = frame;
   p.animcount = animcount;
}

// Every frame slot is checked, not just those up to lastframe, so a stray bitmap in a later slot
// fails too.
static ::testing::AssertionResult IsEmpty(const Animation &a)
{
   for (BITMAP *bmp : a.sprites.frames)
      if (bmp)
         return ::testing::AssertionFailure() << "holds a bitmap";
   if (a.filename || a.lastframe || a.loopframe || a.delay || a.drawwidth || a.drawheight ||
       a.sprites.width || a.sprites.height || a.sprites.lastframe)
      return ::testing::AssertionFailure() << "has a field set";
   return ::testing::AssertionSuccess();
}

TEST_F(TovarickDataDir, LoadAnimationsFillsTheEightFromTheirFiles)
{
   WriteSet(1, 6);   // more frames than standing uses is fine
   LoadAnimations();
   for (int row = 0; row < TOVARICK_ANIMATIONS; row++) {
      const TovarickRow &r = TovarickRows[row];
      const Animation &a = *r.global;
      SCOPED_TRACE(r.file);
      // Fatal on null, because the next line builds a std::string from the pointer.
      ASSERT_NE(a.filename, nullptr);
      EXPECT_EQ(std::string(a.filename), TovarickPath(r.file));
      EXPECT_EQ(a.lastframe, r.lastframe);
      EXPECT_EQ(a.loopframe, r.loopframe);
      EXPECT_EQ(a.delay, r.delay);
      EXPECT_EQ(a.drawwidth, r.drawwidth);
      EXPECT_EQ(a.drawheight, r.drawheight);
      // Standing was rewritten with six frames, so its set ends at 5 while the animation's own
      // lastframe stays 3. The two values are independent as long as the set is long enough.
      int setlast = row == 1 ? 5 : r.lastframe;
      EXPECT_EQ(a.sprites.lastframe, setlast);
      EXPECT_EQ(a.sprites.width, r.drawwidth);
      EXPECT_EQ(a.sprites.height, r.drawheight);
      // Each file's frames have their own fill, so a file loaded into the
      // wrong global shows here.
      for (int f = 0; f <= setlast; f++) {
         ASSERT_NE(a.sprites.frames[f], nullptr) << "frame " << f;
         // Column 2 is the first that carries the fill; 0 is the mark and 1 the mask colour, alike
         // in every file. Standing's frame 5, for example, must read as (40, 56, 96).
         EXPECT_EQ(getpixel(a.sprites.frames[f], 2, 0), ColourOf(FileFill(row, f))) << "frame " << f;
      }
   }
   const Animation *unloaded[] = {
      &YuvoWalking, &YuvoJumping, &YuvoFalling, &YuvoDashing, &YuvoDucking, &YuvoSliding,
      &YuvoStanding, &YuvoSlideJumping, &BrontlexWalking, &BrontlexJumping, &BrontlexFalling,
      &BrontlexDashing, &BrontlexDucking, &BrontlexSliding, &BrontlexStanding,
      &BrontlexSlideJumping, &TestGuy};
   for (size_t i = 0; i < sizeof unloaded / sizeof unloaded[0]; i++)
      EXPECT_TRUE(IsEmpty(*unloaded[i])) << "unloaded animation " << i;
}

TEST_F(TovarickDataDir, ABadFileStopsTheLoadNamingIt)
{
   struct Case {
      int row;             // which file is spoilt
      int frames;          // frames it holds; -1 removes it
      const char *fault;   // regex after "ledge: path: "
   };
   // The counts fall short of lastframe + 1, so walking with lastframe 10 needs 11. A set of 0
   // frames has a valid header with lastframe -1, so it is the animation's need that refuses it.
   const Case cases[] = {
      {0, 10, "holds 10 frames, the animation uses 11"},
      {3, 2,  "holds 2 frames, the animation uses 3"},
      {4, 0,  "holds 0 frames, the animation uses 3"},
      {7, 1,  "holds 1 frames, the animation uses 2"},
      {2, -1, "cannot open: No such file or directory"},
   };
   for (const Case &c : cases) {
      const TovarickRow &r = TovarickRows[c.row];
      SCOPED_TRACE(r.file);
      std::string path = TovarickPath(r.file);
      if (c.frames < 0)
         ASSERT_EQ(unlink(path.c_str()), 0);
      else
         WriteSet(c.row, c.frames);
      // The load runs in a child process, so its exit leaves this one running and the animations
      // here unfilled.
      EXPECT_EXIT(LoadAnimations(), ::testing::ExitedWithCode(1), FatalLine(path, c.fault));
      // Puts the full file back, recreating a removed one, so that the next case has a single bad
      // file.
      WriteSet(c.row, r.lastframe + 1);
   }
}

TEST_F(LoadedTovarick, WalkingStepsByItsTable)
{
   // With delay 3 the count climbs to 3 and the following tick advances the frame and clears it,
   // giving four ticks a frame. Frame 10 arrives at step 40, and step 44 wraps to loopframe 1, not
   // 0.
   struct { int step, frame, animcount; } table[] = {
      {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 1, 0}, {5, 1, 1}, {6, 1, 2},
      {7, 1, 3}, {8, 2, 0}, {40, 10, 0}, {44, 1, 0}, {48, 2, 0},
   };
   Place(0, CHAR_TOVARICK, ACTION_WALKING, 0, 0);
   int step = 0;
   for (auto row : table) {
      // The step counter carries over between rows, so the table must be in ascending order of
      // step.
      while (step < row.step) {
         UpdateAnimations();
         step++;
      }
      EXPECT_EQ(Players[0].frame, row.frame) << "after step " << step;
      EXPECT_EQ(Players[0].animcount, row.animcount) << "after step " << step;
   }
}

TEST_F(LoadedTovarick, EachActionStepsByItsOwnTiming)
{
   // Frame after steps 1 ... 16 from a reset. Jumping shows frame 0 for three
   // ticks and then holds 1; standing cycles 1, 2, 3 after its first frame.
   struct { int action; const char *frames; } table[] = {
      {ACTION_WALKING,      "0001111222233334"},
      {ACTION_JUMPING,      "0001111111111111"},
      {ACTION_FALLING,      "0011122211122211"},
      {ACTION_DASHING,      "0001111111111111"},
      {ACTION_DUCKING,      "0001111111111111"},
      {ACTION_SLIDING,      "0001111222222222"},
      {ACTION_STANDING,     "0112233112233112"},
      {ACTION_SLIDEJUMPING, "0001111222222222"},
   };
   for (auto row : table) {
      SCOPED_TRACE("action " + std::to_string(row.action));
      Place(0, CHAR_TOVARICK, row.action, 0, 0);
      std::string seen;
      for (size_t step = 0; step < std::strlen(row.frames); step++) {
         UpdateAnimations();
         // One character per tick works only while frames stay below 10; walking reaches just 4 in
         // sixteen steps.
         seen += char('0' + Players[0].frame);
      }
      EXPECT_EQ(seen, row.frames);
   }
}

TEST_F(LoadedTovarick, ASwitchWithoutResetIsBroughtIntoTheNewRange)
{
   // Walking becomes falling (lastframe 2, loopframe 1, delay 2) with its
   // frame and count left as they were.
   struct { int frame, animcount, wantframe, wantcount; } table[] = {
      {7, 1, 1, 2},   // counts on, and frame 7 is out of range: loopframe
      {7, 3, 1, 0},   // the carried count already reaches the delay: advance, then wrap
      {2, 0, 2, 1},   // in range: kept
   };
   for (auto row : table) {
      SCOPED_TRACE("from frame " + std::to_string(row.frame) + " count " +
                   std::to_string(row.animcount));
      Place(0, CHAR_TOVARICK, ACTION_WALKING, row.frame, row.animcount);
      // No tick runs between placing and switching, so falling inherits the exact values. A count
      // of 3 is already past its delay of 2, so a test for equality would miss it.
      Players[0].action = ACTION_FALLING;
      UpdateAnimations();
      EXPECT_EQ(Players[0].frame, row.wantframe);
      EXPECT_EQ(Players[0].animcount, row.wantcount);
   }
}

TEST_F(LoadedTovarick, EmptyAnimationsHoldFrameAndCountAtZero)
{
   // Action 7 is left out because it selects no animation and so leaves the player untouched, as
   // the next test checks.
   const int actions[] = {0, 1, 2, 3, 4, 5, 6, 8};
   for (int character : {CHAR_YUVO, CHAR_BRONTLEX})
      for (int action : actions) {
         SCOPED_TRACE("character " + std::to_string(character) + " action " +
                      std::to_string(action));
         Place(0, character, action, 5, 2);
         // Delay, lastframe and loopframe are all 0, so each tick advances and wraps at once. The
         // starting 5 and 2 must be gone after the first step.
         for (int step = 1; step <= 6; step++) {
            UpdateAnimations();
            ASSERT_EQ(Players[0].frame, 0) << "after step " << step;
            ASSERT_EQ(Players[0].animcount, 0) << "after step " << step;
         }
      }
}

TEST_F(LoadedTovarick, NothingStepsWithoutAnAnimation)
{
   struct { int character, action; } table[] = {
      {CHAR_TOVARICK, 7}, {CHAR_TOVARICK, -1}, {CHAR_TOVARICK, 9}, {CHAR_TOVARICK, INT_MIN},
      {CHAR_YUVO, 7}, {CHAR_BRONTLEX, 7},
      {CHAR_TESTGUY, ACTION_WALKING}, {CHAR_TESTGUY, ACTION_STANDING},
      {2, ACTION_WALKING}, {97, ACTION_WALKING}, {100, ACTION_WALKING}, {-1, ACTION_WALKING},
      {-128, ACTION_WALKING},
   };
   for (auto row : table) {
      SCOPED_TRACE("character " + std::to_string(row.character) + " action " +
                   std::to_string(row.action));
      // Frame and count start nonzero so that a reset would show as well as a step.
      Place(0, row.character, row.action, 3, 2);
      for (int step = 0; step < 5; step++)
         UpdateAnimations();
      EXPECT_EQ(Players[0].frame, 3);
      EXPECT_EQ(Players[0].animcount, 2);
   }
}

TEST_F(LoadedTovarick, OnlySlotZeroIsStepped)
{
   Place(0, CHAR_TOVARICK, ACTION_WALKING, 0, 0);
   Place(1, CHAR_TOVARICK, ACTION_WALKING, 3, 2);
   UpdateAnimations();
   EXPECT_EQ(Players[0].animcount, 1);
   EXPECT_EQ(Players[1].frame, 3);
   EXPECT_EQ(Players[1].animcount, 2);
   // Stepping slot 1 directly shows that it was able to move and that UpdateAnimations had passed
   // it over. Its count goes from 2 to 3, which reaches the delay, but the frame would change only
   // on the tick after.
   UpdateTovarickAnimation(1);
   EXPECT_EQ(Players[1].frame, 3);
   EXPECT_EQ(Players[1].animcount, 3);
}
