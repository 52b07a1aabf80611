// The keys a search tries in a tick, the combinations it can leave out, and
// the moves a tick makes.
#pragma once

#include <cstdint>

#include "players/player.h"
#include "runtime/input.h"

// The keys of one tick by bit: down, left, right, jump, dash. The up arrow is
// never read by the controller, so no combination holds it.
enum {
   REACH_KEY_DOWN = 1, REACH_KEY_LEFT = 2, REACH_KEY_RIGHT = 4, REACH_KEY_JUMP = 8, REACH_KEY_DASH = 16
};

extern const uint8_t ReachKeyOrder[32];   // every combination, fewest keys first

ControlState ReachCombinationKeys(int combination);   // The Controls of a combination
bool SameAsAnother(int combination, bool airborne, bool rightwall, const Player &p);  // The combination leads where one before it in ReachKeyOrder does, from p
void SettleReachState(void);   // Slot 0 with the fields no tick can tell apart given one value each
bool CanRise(const Player &p);   // A tick with the jump key held can make p rise
uint64_t ClearReachLatches(uint64_t key, int combination, const PlayerInfo &info);   // key with the jump latch (where no rise can go on) and the dash lock cleared where combination holds their keys
int IdleReachKeys(const Player &p);   // The REACH_KEY_ jump and dash where, from p, holding them only keeps its latch or lock set
unsigned MovesOfTick(const Player &before, bool airborne, int combination, const Player &after);  // The REACH_ moves of the tick that took before to after
