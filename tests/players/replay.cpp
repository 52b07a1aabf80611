#include "replay.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include "players/controller.h"
#include "players/player.h"
#include "runtime/input.h"
#include "support/headless.h"

// 20 x 10 cells (640 x 320 pixels) with a floor from y 256: standing y is
// FLOOR_Y.
const Rows Room = {
   "....................",
   "....................",
   "....................",
   "....................",
   "....................",
   "....................",
   "....................",
   "....................",
   "####################",
   "####################",
};

// The room with walls in columns 3 (x 96 ... 127) and 16 (x 512 ... 543):
// flush against them a player stands at x 144 and x 496.
const Rows Shaft = {
   "...#............#...",
   "...#............#...",
   "...#............#...",
   "...#............#...",
   "...#............#...",
   "...#............#...",
   "...#............#...",
   "...#............#...",
   "####################",
   "####################",
};

// The room under a ceiling in row 4 (y 128 ... 159): 96 pixels of headroom.
const Rows Low = {
   "....................",
   "....................",
   "....................",
   "....................",
   "####################",
   "....................",
   "....................",
   "....................",
   "####################",
   "####################",
};

// 30 x 12 cells: a ledge over columns 0 ... 14 (x up to 479) standing at y
// 191, and a lower floor standing at y 351.
const Rows Ledge = {
   "..............................",
   "..............................",
   "..............................",
   "..............................",
   "..............................",
   "..............................",
   "###############...............",
   "###############...............",
   "###############...............",
   "###############...............",
   "###############...............",
   "##############################",
};

void StartPlayer(int x, int y, int action)
{
   StartHeadless();
   SetupPlayerInfo();
   Players[0] = Player();
   Players[1] = Player();
   SetCharacter(0, CHAR_TOVARICK);
   Players[0].x = x;
   Players[0].y = y;
   Players[0].action = action;
   Controls = ControlState();
   key[KEY_D] = 0;   // no debugging line: it would wait for a key press
}

void HoldKeys(const char *keys)
{
   Controls = ControlState();
   for (const char *k = keys; *k; k++) {
      switch (*k) {
      case 'L': Controls.left = KEY_HELD; break;
      case 'R': Controls.right = KEY_HELD; break;
      case 'U': Controls.up = KEY_HELD; break;
      case 'D': Controls.down = KEY_HELD; break;
      case 'J': Controls.jump = KEY_HELD; break;
      case 'C': Controls.dash = KEY_HELD; break;
      default: ADD_FAILURE() << "no key letter '" << *k << "'"; break;
      }
   }
}

std::string DescribePlayer(int slot)
{
   const Player &p = Players[slot];
   return "x " + std::to_string(p.x) + " y " + std::to_string(p.y) + " action " +
          std::to_string(p.action) + " jumpcount " + std::to_string(p.jumpcount) +
          " direction " + std::to_string(p.direction) + " dashcount " + std::to_string(p.dashcount);
}

static bool Matches(int expected, int actual)
{
   return expected == ANY || expected == actual;
}

// ---------------------------------------------------------------------------
// Replay
// Runs the rows in order and stops at the first mismatch, since every later
// row depends on the state the earlier ones left.
// ---------------------------------------------------------------------------
void Replay(const std::vector<Tick> &ticks)
{
   for (size_t i = 0; i < ticks.size(); i++) {
      const Tick &t = ticks[i];
      HoldKeys(t.keys);
      ProcessPlayers();
      const Player &p = Players[0];
      bool same = p.x == t.x && p.y == t.y && Matches(t.action, p.action) &&
                  Matches(t.jumpcount, p.jumpcount) && Matches(t.direction, p.direction) &&
                  Matches(t.dashcount, p.dashcount);
      if (!same) {
         ADD_FAILURE() << "tick " << i + 1 << " keys \"" << t.keys << "\": expected x " << t.x
                       << " y " << t.y << " action " << t.action << " jumpcount " << t.jumpcount
                       << " direction " << t.direction << " dashcount " << t.dashcount
                       << "\n  got " << DescribePlayer(0) << "   (" << INT_MIN << " = unchecked)";
         return;
      }
   }
}
