// The menu placeholder clears the quit flag that Esc raises.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstring>

#include "menu/menu.h"
#include "runtime/input.h"
#include "support/headless.h"

namespace {

TEST(Menu, ChooseMenuClearsExitMenuAndReturnsZero)
{
   StartHeadless();
   std::memset((void *)key, 0, KEY_MAX);
   key[KEY_ESC] = 1;
   GetInput();
   key[KEY_ESC] = 0;
   ASSERT_EQ(ExitMenu, -1);
   EXPECT_EQ(ChooseMenu(), 0);
   EXPECT_EQ(ExitMenu, 0);
   EXPECT_EQ(ExitSystem, -1);   // the game's own quit flag is not the menu's
   EXPECT_EQ(ChooseMenu(), 0);
   EXPECT_EQ(ExitMenu, 0);
   ExitSystem = 0;
}

}  // namespace
