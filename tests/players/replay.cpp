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

// StartPlayer: a fresh Tovarick in slot 0, placed by hand, with no keys held.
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

// HoldKeys: Controls as GetInput leaves them with exactly the named keys down.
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

static bool Matches(int expected, int actual)
{
   return expected == ANY || expected == actual;
}

static std::string Show(int value)
{
   return value == ANY ? "any" : std::to_string(value);
}

// Describe: the fields a Tick checks, as expected in a row or as found.
static std::string Describe(int x, int y, int action, int jumpcount, int direction, int dashcount)
{
   return "x " + Show(x) + " y " + Show(y) + " action " + Show(action) + " jumpcount " +
          Show(jumpcount) + " direction " + Show(direction) + " dashcount " + Show(dashcount);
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
         ADD_FAILURE() << "tick " << i + 1 << " keys \"" << t.keys << "\"\n  expected "
                       << Describe(t.x, t.y, t.action, t.jumpcount, t.direction, t.dashcount)
                       << "\n  got      "
                       << Describe(p.x, p.y, p.action, p.jumpcount, p.direction, p.dashcount);
         return;
      }
   }
}
