#include "reach/moves.h"

#include <algorithm>
#include <string>

#include "reach/key.h"
#include "reach/reach.h"
#include "players/collision.h"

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

// ---------------------------------------------------------------------------
// SettleReachState
// Gives the fields no later tick can tell apart one value each, so that
// states that differ only in them are one:
// - standing, walking and dashing are read nowhere: a tick on the ground
//   sets the action anew (or, with the dash spent, keeps it), and one that
//   starts in the air turns any of them into a fall with the rise spent, so
//   they are one action and their rise count is never read; ducking is the
//   same but for the move a kept action makes, so it stays apart;
// - a jump, off the ground or a wall, is read only while it rises, and once
//   its rise is spent it falls as a fall does;
// - the rise count is only compared with a whole rise, and the dash count
//   with the dash's length, so larger values are the same as those;
// - a tick that starts in the air sets the dash count before reading it, and
//   with the dash lock set the count is read only once the lock is cleared,
//   which clears the count too.
// ---------------------------------------------------------------------------
void SettleReachState(void)
{
   Player &p = Players[0];
   const PlayerInfo &info = p.info;
   if (p.action == ACTION_STANDING || p.action == ACTION_WALKING || p.action == ACTION_DASHING) {
      p.action = ACTION_STANDING;
      p.jumpcount = info.jumptime;
   } else if (p.action == ACTION_DUCKING) {
      p.jumpcount = info.jumptime;
   }
   if (p.action == ACTION_JUMPING || p.action == ACTION_SLIDEJUMPING)
      p.action = p.jumpcount >= info.jumptime ? ACTION_FALLING : ACTION_JUMPING;
   p.jumpcount = std::min(p.jumpcount, info.jumptime);
   if (p.dashcount == info.dashtime && p.dashlock == 0)
      return;   // as the air leaves it, and a value of its own on the ground: no probe needed
   if (InAir(0) == -1)
      p.dashcount = info.dashtime;
   else if (p.dashlock == -1)
      p.dashcount = 0;
   else
      p.dashcount = std::min(p.dashcount, info.dashtime + 1);
}

// ---------------------------------------------------------------------------
// A held jump key does nothing but keep the jump latch set once no rise can
// go on, and a held dash key does nothing but keep the dash lock set once
// the dash is spent: a state with the latch set and no rise left, or with
// the lock set, can do nothing that the same state with the latch or the
// lock clear cannot, letting go of the key where the other holds it. A tick
// that leads to such a state with a key held is therefore passed over where
// the same tick without that key leads to the state with it clear: that one
// has every way on the other has, at the same ticks.
// ---------------------------------------------------------------------------
bool CanRise(const Player &p)
{
   return p.jumpcount < p.info.jumptime && p.action != ACTION_FALLING;
}

uint64_t ClearReachLatches(uint64_t key, int combination, const PlayerInfo &info)
{
   Player state;
   state.info = info;
   UnpackReachState(key, state);
   if ((combination & REACH_KEY_JUMP) && !CanRise(state))
      key &= ~uint64_t(REACH_LATCH_BIT);
   if (combination & REACH_KEY_DASH)
      key &= ~uint64_t(REACH_LOCK_BIT);
   return key;
}

// The keys of combination that can do nothing from p but keep its jump
// latch or dash lock set: a tick with them held is outdone by the same tick
// without them.
int IdleReachKeys(const Player &p)
{
   return (p.jumplatch == -1 && !CanRise(p) ? REACH_KEY_JUMP : 0) | (p.dashlock == -1 ? REACH_KEY_DASH : 0);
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
