#include "reach/moves.h"

#include <string>

#include "reach/reach.h"

// The combinations in the order they are tried: fewest keys first, so that
// of several ways to one state the path keeps the plainest.
const uint8_t ReachKeyOrder[32] = {
   0,
   1, 2, 4, 8, 16,
   3, 5, 6, 9, 10, 12, 17, 18, 20, 24,
   7, 11, 13, 14, 19, 21, 22, 25, 26, 28,
   15, 23, 27, 29, 30,
   31
};

ControlState ReachCombinationKeys(int combination)
{
   unsigned char held = KEY_HELD;
   ControlState keys = {};
   keys.down = combination & REACH_KEY_DOWN ? held : 0;
   keys.left = combination & REACH_KEY_LEFT ? held : 0;
   keys.right = combination & REACH_KEY_RIGHT ? held : 0;
   keys.jump = combination & REACH_KEY_JUMP ? held : 0;
   keys.dash = combination & REACH_KEY_DASH ? held : 0;
   return keys;
}

// ---------------------------------------------------------------------------
// SameAsAnother
// Combinations that lead where another one does, found from where the
// controller reads the keys: the down arrow is read on the ground alone, and
// there only when neither or both of left and right are held; on the ground
// both arrows together take neither arrow's way but one, the dash in place,
// which needs the dash key, so without it they lead where no arrow does; and
// the dash in place itself (the dash key, no arrow, the dash lock clear)
// reads no down arrow. In the air the dash key only keeps the dash lock
// (released, it clears the lock and the dash count, and the air sets the
// count anew) and starts a dash jump off a wall, which needs the jump key
// held and the jump latch clear: with the lock clear and no wall jump
// possible it leads where the same keys without it do, and those come first
// in ReachKeyOrder. In the air both arrows steer as the left one alone does;
// they differ only where the right arrow starts a slide down a wall on the
// right, so away from one they lead where the left arrow does. A combination
// left out also makes the moves of the one it stands for, so a search denied
// a move loses nothing by it.
// ---------------------------------------------------------------------------
bool SameAsAnother(int combination, bool airborne, bool rightwall, const Player &p)
{
   bool down = combination & REACH_KEY_DOWN, dash = combination & REACH_KEY_DASH;
   bool left = combination & REACH_KEY_LEFT, right = combination & REACH_KEY_RIGHT;
   bool jump = combination & REACH_KEY_JUMP;
   if (down && (airborne || left != right))
      return true;
   if (!airborne && down && dash && !left && !right && p.dashlock == 0)
      return true;
   if (airborne && dash && p.dashlock == 0 && !(jump && p.jumplatch == 0))
      return true;
   if (airborne && left && right && !rightwall)
      return true;
   return !airborne && left && right && !dash;
}

// ---------------------------------------------------------------------------
// MovesOfTick
// in:  the state before a tick, whether it was in the air, the keys, and the
//      state the tick left
// out: the moves the tick made, as the controller makes them:
//   fulljump   in the air, a jump (from the ground or off a wall) rises on
//              with the jump key held from half its rise onward; a plain hop
//              lets go before, and so does a short jump off a wall
//   walljump   a jump starts off a wall: the tick ends slide-jumping with the
//              rise count at 0, which only the wall jump leaves
//   wallslide  the tick ends sliding down a wall
//   dash       on the ground the dash key is held and the dash not spent (the
//              lock clear): the controller dashes, or makes a jump a dash jump
//   dashjump   a jump starts (the latch was clear and is set) as a dash jump
//   duck       the tick ends ducking
// ---------------------------------------------------------------------------
unsigned MovesOfTick(const Player &before, bool airborne, int combination, const Player &after)
{
   bool jump = combination & REACH_KEY_JUMP, dash = combination & REACH_KEY_DASH;
   const PlayerInfo &info = before.info;
   unsigned moves = 0;
   bool rising = before.action == ACTION_JUMPING || before.action == ACTION_SLIDEJUMPING;
   if (airborne && jump && rising && before.jumpcount >= info.jumptime / 2 && before.jumpcount < info.jumptime)
      moves |= REACH_FULLJUMP;
   if (airborne && after.action == ACTION_SLIDEJUMPING && after.jumpcount == 0)
      moves |= REACH_WALLJUMP;
   if (after.action == ACTION_SLIDING)
      moves |= REACH_WALLSLIDE;
   if (!airborne && dash && before.dashlock == 0)
      moves |= REACH_DASH;
   if (before.jumplatch == 0 && after.jumplatch == -1 && after.dashjump == -1)
      moves |= REACH_DASHJUMP;
   if (after.action == ACTION_DUCKING)
      moves |= REACH_DUCK;
   return moves;
}

static const char *const MoveNames[REACH_MOVES] = {"fulljump", "walljump", "wallslide", "dash", "dashjump", "duck"};

const char *ReachMoveName(unsigned move)
{
   for (int i = 0; i < REACH_MOVES; i++)
      if (move == 1u << i)
         return MoveNames[i];
   return "";
}

bool ParseReachMove(const std::string &name, unsigned &move)
{
   for (int i = 0; i < REACH_MOVES; i++)
      if (name == MoveNames[i]) {
         move = 1u << i;
         return true;
      }
   return false;
}
