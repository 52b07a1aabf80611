// The packed state of a reach search: every field of the player record that
// the controller reads and that can change, in one 64-bit key.
//
//    bits  0 ...  3   action
//    bit   4          direction (0 left, 1 right)
//    bits  5 ...  7   jumplatch, dashlock, dashjump (1 for -1)
//    bits  8 ... 12   dashcount
//    bits 13 ... 17   jumpcount
//    bits 18 ... 40   y + REACH_COORD_BIAS
//    bits 41 ... 63   x + REACH_COORD_BIAS
//
// The character and the constants in info never change during a search; the
// animation's frame and animcount are never read by the controller.
#pragma once

#include <cstdint>

#include "players/player.h"

enum {
   REACH_COUNTER_BITS = 5,
   REACH_COUNTER_LIMIT = (1 << REACH_COUNTER_BITS) - 1,   // largest dashcount or jumpcount held
   REACH_COORD_BITS = 23,
   REACH_COORD_BIAS = 1 << (REACH_COORD_BITS - 1),        // x and y from -REACH_COORD_BIAS ...
   REACH_COORD_LIMIT = (1 << REACH_COORD_BITS) - 2,       // ... to REACH_COORD_LIMIT - REACH_COORD_BIAS
   REACH_LATCH_BIT = 1 << 5,                              // the jump latch set
   REACH_LOCK_BIT = 1 << 6,                               // the dash lock set
   REACH_Y_SHIFT = 18,
   REACH_X_SHIFT = REACH_Y_SHIFT + REACH_COORD_BITS
};

// Unsigned comparisons test a range in one step: 1 unless value lies in
// 0 ... most. A number, not a bool, so that a record's tests combine with |.
inline unsigned ReachAbove(int value, uint32_t most)
{
   return uint32_t(value) > most;
}

// ---------------------------------------------------------------------------
// PackReachState
// in:  a player record
// out: true and its key, or false when a field lies outside what the key
//      holds (a flag other than -1 or 0, a counter past 31, a position more
//      than four million pixels out)
// ---------------------------------------------------------------------------
inline bool PackReachState(const Player &p, uint64_t &key)
{
   unsigned outside = ReachAbove(p.jumplatch + 1, 1) | ReachAbove(p.dashlock + 1, 1) |
                      ReachAbove(p.dashjump + 1, 1) | ReachAbove(p.action, 15) | ReachAbove(p.direction, 1) |
                      ReachAbove(p.dashcount, REACH_COUNTER_LIMIT) | ReachAbove(p.jumpcount, REACH_COUNTER_LIMIT) |
                      ReachAbove(p.x + REACH_COORD_BIAS, REACH_COORD_LIMIT) |
                      ReachAbove(p.y + REACH_COORD_BIAS, REACH_COORD_LIMIT);
   key = uint64_t(p.action) | uint64_t(p.direction) << 4 | uint64_t(p.jumplatch & 1) << 5 |
         uint64_t(p.dashlock & 1) << 6 | uint64_t(p.dashjump & 1) << 7 | uint64_t(p.dashcount) << 8 |
         uint64_t(p.jumpcount) << 13 | uint64_t(uint32_t(p.y + REACH_COORD_BIAS)) << REACH_Y_SHIFT |
         uint64_t(uint32_t(p.x + REACH_COORD_BIAS)) << REACH_X_SHIFT;
   return !outside;
}

inline int ReachKeyX(uint64_t key)
{
   return int(key >> REACH_X_SHIFT) - REACH_COORD_BIAS;
}

inline int ReachKeyY(uint64_t key)
{
   return int((key >> REACH_Y_SHIFT) & ((uint64_t(1) << REACH_COORD_BITS) - 1)) - REACH_COORD_BIAS;
}

// Writes the fields of key into p; every other field of p stays.
inline void UnpackReachState(uint64_t key, Player &p)
{
   p.action = int(key & 15);
   p.direction = int(key >> 4 & 1);
   p.jumplatch = key >> 5 & 1 ? -1 : 0;
   p.dashlock = key >> 6 & 1 ? -1 : 0;
   p.dashjump = key >> 7 & 1 ? -1 : 0;
   p.dashcount = int(key >> 8 & REACH_COUNTER_LIMIT);
   p.jumpcount = int(key >> 13 & REACH_COUNTER_LIMIT);
   p.y = ReachKeyY(key);
   p.x = ReachKeyX(key);
}

// A 64-bit mix, so that keys differing in few bits land far apart.
inline uint64_t HashReachKey(uint64_t key)
{
   key ^= key >> 30;
   key *= 0xbf58476d1ce4e5b9ull;
   key ^= key >> 27;
   key *= 0x94d049bb133111ebull;
   return key ^ (key >> 31);
}
