#include "asset/reachbound.h"

#include <algorithm>
#include <cstdlib>

#include "level/map.h"

// ---------------------------------------------------------------------------
// How far one tick moves the body across, as the controller does it: at
// most two sideways steps (the ground step, or the air's steering followed
// by the one pixel a wall jump pushes off), each of them either free, by at
// most a dash's twice walkspeed or that one pixel, or blocked, when it snaps
// the body flush into its own column: the centre column then lies half a
// body from the column's edge, TILE_SIZE - width / 2 for a step right and
// width / 2 for a step left. Any step may also not move at all (the map's
// edge). OneTickReaches allows every free step up to the largest, so it
// holds every tick the controller can make, and more.
// ---------------------------------------------------------------------------

// The two columns a blocked step can snap x to.
static void Snaps(const PlayerInfo &info, int x, int snap[2])
{
   int column = x - x % TILE_SIZE;
   snap[0] = column + TILE_SIZE - info.width / 2;
   snap[1] = column + info.width / 2;
}

// Whether a blocked step from some x' within reach of x (|x' - x| <= most)
// can snap to to: to is a snap of one column among those x' falls in.
static bool SnapFromNear(const PlayerInfo &info, int x, int most, int to)
{
   for (int offset : {TILE_SIZE - info.width / 2, info.width / 2}) {
      int column = to - offset;
      if (column < 0 || column % TILE_SIZE != 0)
         continue;
      if (x + most >= column && x - most <= column + TILE_SIZE - 1)
         return true;
   }
   return false;
}

bool OneTickReaches(const PlayerInfo &info, int from, int to)
{
   int step = 2 * info.walkspeed;   // the largest free step
   if (std::abs(to - from) <= step + 1)
      return true;                  // two free steps
   if (SnapFromNear(info, from, step, to))
      return true;                  // a free step, then a blocked one
   int snap[2];
   Snaps(info, from, snap);
   for (int s : snap) {
      if (std::abs(to - s) <= 1)
         return true;               // a blocked step, then a free one or none
      int again[2];
      Snaps(info, s, again);
      if (to == again[0] || to == again[1])
         return true;               // two blocked steps
   }
   return false;
}

// ---------------------------------------------------------------------------
// BoundOfX
// Breadth first backwards from the goal's columns over x alone, each tick
// taking x anywhere OneTickReaches allows: the fewest ticks found can only
// be fewer than any real way's, since every real tick is among those
// allowed, and for the same reason no tick lowers the bound by more than
// one. A tick moves x by less than two columns, so the ticks that reach a
// column come from the few columns around it. Columns that no tick reaches
// the goal from keep the largest bound.
// ---------------------------------------------------------------------------
std::vector<uint16_t> BoundOfX(const PlayerInfo &info, int width, const ReachRect &goal)
{
   const uint16_t unknown = 0xFFFF;
   std::vector<uint16_t> bound(size_t(std::max(width, 0)), unknown);
   std::vector<int> queue;
   for (int x = std::max(goal.x, 0); x < width && x - goal.x < goal.w; x++) {
      bound[size_t(x)] = 0;
      queue.push_back(x);
   }
   int reach = 2 * TILE_SIZE + 2 * info.walkspeed + 2;
   for (size_t head = 0; head < queue.size(); head++) {
      int to = queue[head];
      for (int from = std::max(0, to - reach); from <= std::min(width - 1, to + reach); from++)
         if (bound[size_t(from)] == unknown && OneTickReaches(info, from, to)) {
            bound[size_t(from)] = uint16_t(std::min(bound[size_t(to)] + 1, unknown - 1));
            queue.push_back(from);
         }
   }
   for (uint16_t &ticks : bound)
      if (ticks == unknown)
         ticks = unknown - 1;
   return bound;
}
