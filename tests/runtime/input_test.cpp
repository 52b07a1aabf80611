// GetInput: the library's key array into Controls, and Esc into the quit flags.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstring>

#include "menu/menu.h"
#include "runtime/input.h"
#include "support/headless.h"

namespace {

struct GameKey {
   const char *name;
   int code;
   unsigned char ControlState::*field;
};

const GameKey GameKeys[] = {
   {"up", KEY_UP, &ControlState::up},       {"down", KEY_DOWN, &ControlState::down},
   {"left", KEY_LEFT, &ControlState::left}, {"right", KEY_RIGHT, &ControlState::right},
   {"jump", KEY_X, &ControlState::jump},    {"dash", KEY_C, &ControlState::dash},
};

class KeySampling : public ::testing::Test {
protected:
   void SetUp() override
   {
      StartHeadless();
      ReleaseAll();
      ExitSystem = 0;
      ExitMenu = 0;
   }
   void TearDown() override
   {
      ReleaseAll();
      ExitSystem = 0;
      ExitMenu = 0;
   }
   void ReleaseAll() { std::memset((void *)key, 0, KEY_MAX); }
   // Every field set to a value GetInput never writes, so a field it skips shows.
   void Scribble() { std::memset(&Controls, 0x5A, sizeof Controls); }
};

TEST_F(KeySampling, EachKeyDrivesItsOwnFieldOnly)
{
   for (const GameKey &held : GameKeys) {
      SCOPED_TRACE(held.name);
      key[held.code] = 1;
      Scribble();
      GetInput();
      for (const GameKey &k : GameKeys)
         EXPECT_EQ(Controls.*k.field, &k == &held ? 0xFF : 0) << k.name;
      key[held.code] = 0;
      Scribble();
      GetInput();
      for (const GameKey &k : GameKeys)
         EXPECT_EQ(Controls.*k.field, 0) << k.name;
   }
   EXPECT_EQ(ExitSystem, 0);
   EXPECT_EQ(ExitMenu, 0);
}

TEST_F(KeySampling, AllSixHeldTogether)
{
   for (const GameKey &k : GameKeys)
      key[k.code] = 1;
   Scribble();
   GetInput();
   for (const GameKey &k : GameKeys)
      EXPECT_EQ(Controls.*k.field, 0xFF) << k.name;
}

// The library marks a held key with any value other than 0.
TEST_F(KeySampling, AnyNonZeroEntryIsHeld)
{
   for (char value : {char(1), char(-1), char(0x80), char(0x7F)}) {
      key[KEY_X] = value;
      GetInput();
      EXPECT_EQ(Controls.jump, 0xFF) << int(value);
   }
}

TEST_F(KeySampling, OtherKeysDoNothing)
{
   for (int code = 0; code < KEY_MAX; code++)
      key[code] = 1;
   for (const GameKey &k : GameKeys)
      key[k.code] = 0;
   key[KEY_ESC] = 0;
   Scribble();
   GetInput();
   for (const GameKey &k : GameKeys)
      EXPECT_EQ(Controls.*k.field, 0) << k.name;
   EXPECT_EQ(ExitSystem, 0);
   EXPECT_EQ(ExitMenu, 0);
}

TEST_F(KeySampling, EscRaisesBothQuitFlagsForGood)
{
   key[KEY_ESC] = 1;
   GetInput();
   EXPECT_EQ(ExitSystem, -1);
   EXPECT_EQ(ExitMenu, -1);
   GetInput();   // held on: set again, not toggled
   EXPECT_EQ(ExitSystem, -1);
   EXPECT_EQ(ExitMenu, -1);
   key[KEY_ESC] = 0;
   for (int tick = 0; tick < 3; tick++)
      GetInput();
   EXPECT_EQ(ExitSystem, -1);
   EXPECT_EQ(ExitMenu, -1);
}

// Esc is a flag of its own: it reads no game key and the game keys read on with it.
TEST_F(KeySampling, EscLeavesTheGameKeysSampled)
{
   key[KEY_ESC] = 1;
   key[KEY_LEFT] = 1;
   Scribble();
   GetInput();
   EXPECT_EQ(Controls.left, 0xFF);
   EXPECT_EQ(Controls.right, 0);
   EXPECT_EQ(Controls.jump, 0);
}

}  // namespace
