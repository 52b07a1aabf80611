#include "reach/bound.h"

#include <algorithm>
#include <cstdlib>

#include "level/map.h"
#include "players/collision.h"

enum { SOLID = 1 };   // the one collision value that blocks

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

static bool OneTickReaches(const PlayerInfo &info, int from, int to)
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

// Whether x lies within one pixel of a column a blocked step snaps to, the
// only places more than a free tick's steps from where some tick began.
static bool NearSnap(const PlayerInfo &info, int x)
{
   int snap[2];
   Snaps(info, x, snap);
   return std::abs(x - snap[0]) <= 1 || std::abs(x - snap[1]) <= 1 ||
          std::abs(x - (snap[0] + TILE_SIZE)) <= 1 || std::abs(x - (snap[1] - TILE_SIZE)) <= 1;
}

// A cell that blocks the body: a solid one, or one beside the map's left
// or right edge. Above and below the map no body can be, so no sideways
// step meets a cell there.
static bool SolidCell(int column, int row)
{
   if (column < 0 || column >= mapxsize)
      return true;
   if (row < 0 || row >= mapysize)
      return false;
   return SlopeTable[size_t(row) * mapxsize + column] == SOLID;
}

// ---------------------------------------------------------------------------
// CanBeBlocked
// A tick's sideways steps are probed after its vertical one, which leaves
// the feet at most 31 pixels higher or 7 lower, so a probe meets the cells
// of the rows from three above the feet's row to the one below, in the
// columns from one left of the feet's column to one right of it (a step
// moves the body less than a column). The body enters the row below only
// by falling into a free cell of it, so a row below that is solid in all
// three columns (a floor) is never met, nor is one that is free in all
// three. A wall jump needs a wall touching the body in the same rows, so
// where no tick can be blocked none can jump off a wall either.
// ---------------------------------------------------------------------------
static bool CanBeBlocked(int column, int row)
{
   for (int r = row - 3; r <= row; r++)
      for (int c = column - 1; c <= column + 1; c++)
         if (SolidCell(c, r))
            return true;
   int solid = 0;
   for (int c = column - 1; c <= column + 1; c++)
      solid += SolidCell(c, row + 1);
   return solid != 0 && solid != 3;
}

// For every line of the table, the x not yet given a bound: 0 for one
// not yet given, else how far on the next such x may be (each x passed over
// given already), at most SKIP_LIMIT; path-halving as it is followed. Two
// bytes a position, where a list of every x would take four.
enum { SKIP_LIMIT = 0xFFFF };

struct Unvisited {
   std::vector<uint16_t> skip;   // by line * width + x
   int width;

   Unvisited(int width, int lines) : skip(size_t(lines) * width, 0), width(width) {}
   // The first x at or after x not yet given a bound, or width when none is left.
   int First(int line, int x)
   {
      uint16_t *base = &skip[size_t(line) * width];
      while (x < width && base[x]) {
         int next = x + base[x];
         if (next < width && base[next])
            base[x] = uint16_t(std::min(next + base[next] - x, int(SKIP_LIMIT)));
         x = next;
      }
      return x;
   }
   void Take(int line, int x) { skip[size_t(line) * width + x] = 1; }
};

// ---------------------------------------------------------------------------
// CanBlockPush
// A wall jump pushes the body one pixel off the wall it touches and up by a
// rise; blocked, it snaps the head up by as much as 31 pixels instead. The
// jump comes after the tick's vertical step and its steering, which leave
// the feet at most 31 pixels higher or 7 lower and the centre within the
// columns beside, so the body, pushed up, covers cells of the rows from four
// above the feet's row to the one below and of the columns beside. The wall
// touched is flush with the body and the push leads away from it, so the
// push can be blocked only by a cell in another column: where at most one of
// the three columns has a solid cell in those rows (the top of the map
// counting as solid), no wall jump from the cell is ever blocked.
// ---------------------------------------------------------------------------
static bool CanBlockPush(int column, int row)
{
   int walls = 0;
   for (int c = column - 1; c <= column + 1; c++) {
      bool solid = false;
      for (int r = row - 4; r <= row + 1 && !solid; r++)
         solid = r < 0 || SolidCell(c, r);
      walls += solid;
   }
   return walls > 1;
}

// What a tick from a position can do, by the cells around it: one bit each
// for a sideways step and a wall jump's push that something can block, and
// for the feet in the map's top TOP_ROWS rows, where a blocked rise moves
// them down; or, there near a solid cell, anything (NEAR_TOP).
enum { BLOCKED_SIDEWAYS = 1, BLOCKED_PUSH = 2, AT_TOP = 4, NEAR_TOP = 8 | 7, KINDS = NEAR_TOP + 1 };

// A head above the map's top counts as in its first row, and a step up
// blocked there snaps the feet down by up to 31 pixels: near a solid cell,
// feet in these rows are given any vertical move of up to three rows.
enum { TOP_ROWS = 3 };

// Whether a solid cell lies in the top rows near the column, down to one
// below the feet's row, where a body snapped down from the map's top meets it.
static bool SolidNearTop(int column, int row)
{
   for (int r = 0; r <= row + 1; r++)
      for (int c = column - 1; c <= column + 1; c++)
         if (SolidCell(c, r))
            return true;
   return false;
}

// The kind of a tick with the feet in the cell. In the top rows a blocked
// rise may snap the feet down by up to 31 pixels; where a solid cell is
// near, any move goes.
static int KindOfCell(int column, int row)
{
   if (row < TOP_ROWS && SolidNearTop(column, row))
      return NEAR_TOP;
   int kind = (CanBeBlocked(column, row) ? BLOCKED_SIDEWAYS : 0) | (CanBlockPush(column, row) ? BLOCKED_PUSH : 0);
   return row < TOP_ROWS ? kind | AT_TOP : kind;
}

// ---------------------------------------------------------------------------
// The vertical reach of a tick, in lines of LINE pixels of the feet's y. Its
// first vertical step is a fall of at most fallspeed or a rise of jumpspeed.
// Blocked, a step snaps instead, the feet to their row's last line or the
// head to its row's first, which a step of less than a row only meets when
// it is about to leave that row, so the snap is shorter than the step; but
// with the head above the map's top a blocked rise moves the feet down, by
// up to 31 pixels. A second step comes only with a wall jump, a rise of
// jumpspeed, which needs a wall beside and, where its push can be blocked,
// snaps by up to 31 pixels up instead.
// ---------------------------------------------------------------------------
enum { LINE = 8 };

static void LinesATick(const PlayerInfo &info, int kind, int &up, int &down)
{
   int snap = TILE_SIZE - 1;
   if (kind == NEAR_TOP) {
      up = (2 * snap + LINE - 1) / LINE;
      down = (3 * snap + LINE - 1) / LINE;
      return;
   }
   int rise = info.jumpspeed;
   if (kind & BLOCKED_SIDEWAYS)
      rise += kind & BLOCKED_PUSH ? snap : info.jumpspeed;
   int fall = kind & AT_TOP ? std::max(snap, info.fallspeed) : info.fallspeed;
   up = (rise + LINE - 1) / LINE;
   down = (fall + LINE - 1) / LINE;
}

// ---------------------------------------------------------------------------
// MakeReachBound
// Breadth first backwards from the goal over the feet's x and their line of
// LINE pixels, each tick taking x as far as a free step can or, where the
// body can be blocked, anywhere OneTickReaches allows, and the line as far
// as LinesATick allows. Every real tick is among those this allows, so the
// fewest ticks found are no more than any real way's, and no tick lowers
// them by more than one. The kind of a tick is the same over a cell, so
// from each position reached the cells around it are taken in turn, each
// with its own kind's reach, and in each only the positions not yet given
// a bound are visited. The search goes a tick at a time, keeping only the
// positions of the last tick and of the next.
// ---------------------------------------------------------------------------
uint64_t ReachBoundBytes(int width)
{
   uint64_t positions = uint64_t(std::max(width, 1)) * std::max(mapysize * TILE_SIZE / LINE, 1);
   return positions * 4 + uint64_t(std::max(mapysize, 1)) * (width / TILE_SIZE + 1);
}

ReachBound MakeReachBound(const PlayerInfo &info, int width, const ReachRect &goal, const std::atomic<bool> *cancel)
{
   ReachBound bound;
   bound.width = std::max(width, 1);
   bound.lines = std::max(mapysize * TILE_SIZE / LINE, 1);
   const uint16_t unknown = 0xFFFF;
   int w = bound.width, lines = bound.lines, columns = w / TILE_SIZE + 1;
   bound.ticks.assign(size_t(w) * lines, unknown);
   std::vector<unsigned char> kinds(size_t(mapysize) * columns);
   for (int r = 0; r < mapysize; r++)
      for (int c = 0; c < columns; c++)
         kinds[size_t(r) * columns + c] = KindOfCell(c, r);
   auto KindOf = [&](int x, int line) { return int(kinds[size_t(line * LINE / TILE_SIZE) * columns + x / TILE_SIZE]); };
   int ups[KINDS], downs[KINDS], mostup = 0, mostdown = 0;
   for (int kind = 0; kind < KINDS; kind++) {
      LinesATick(info, kind, ups[kind], downs[kind]);
      mostup = std::max(mostup, ups[kind]);
      mostdown = std::max(mostdown, downs[kind]);
   }
   Unvisited unvisited(w, lines);
   std::vector<uint32_t> now, next;   // positions (line * w + x) reached at the last tick, and at the next
   auto Reach = [&](int x, int line, uint16_t ticks) {
      bound.ticks[size_t(line) * w + x] = ticks;
      unvisited.Take(line, x);
      next.push_back(uint32_t(line) * uint32_t(w) + uint32_t(x));
   };
   // Only positions where the body fits at some row of the line take part: a
   // free step is probed, and a blocked one snaps within the cells the body
   // already covers (at the map's top too, where the snap of a blocked rise
   // moves the feet down within the rows the body covers), so a body that
   // starts clear is never inside a wall.
   Player saved = Players[0];
   Players[0].info = info;
   for (int line = 0; line < lines; line++) {
      int top = line * LINE, bottom = top + LINE - 1;
      bool ingoal = bottom >= goal.y && top <= goal.y + goal.h - 1;
      for (int x = 0; x < w; x++) {
         bool fits = false;
         for (int y = top; y <= bottom && !fits; y++)
            fits = CollisionAt(0, x, y) == 0;
         if (!fits)
            unvisited.Take(line, x);
         else if (ingoal && x >= goal.x && x - goal.x < goal.w)
            Reach(x, line, 0);
      }
   }
   Players[0] = saved;
   int step = 2 * info.walkspeed;
   int reach = 2 * TILE_SIZE + step + 2;
   for (int t = 0; !next.empty(); t++) {
      if (cancel && *cancel)
         break;
      now.swap(next);
      next.clear();
      uint16_t ticks = uint16_t(std::min(t + 1, int(REACH_NO_WAY)));
      for (uint32_t position : now) {
         int to = int(position % uint32_t(w)), toline = int(position / uint32_t(w));
         bool nearsnap = NearSnap(info, to);
         int firstcell = std::max(0, to - reach) / TILE_SIZE, lastcell = std::min(w - 1, to + reach) / TILE_SIZE;
         // a tick from line l reaches toline when l - up <= toline <= l + down
         for (int line = std::max(0, toline - mostdown); line <= std::min(lines - 1, toline + mostup); line++)
            for (int cell = firstcell; cell <= lastcell; cell++) {
               int kind = KindOf(cell * TILE_SIZE, line);
               if (line < toline - downs[kind] || line > toline + ups[kind])
                  continue;
               bool sideways = kind & BLOCKED_SIDEWAYS;
               int span = sideways ? (nearsnap ? reach : step + 1) : step;
               int first = std::max({0, to - span, cell * TILE_SIZE});
               int last = std::min({w - 1, to + span, cell * TILE_SIZE + TILE_SIZE - 1});
               for (int x = unvisited.First(line, first); x <= last; x = unvisited.First(line, x + 1))
                  if (!sideways || OneTickReaches(info, x, to))
                     Reach(x, line, ticks);
            }
      }
   }
   for (uint16_t &ticks : bound.ticks)
      if (ticks == unknown)
         ticks = REACH_NO_WAY;
   return bound;
}

int BoundAt(const ReachBound &bound, int x, int y)
{
   int line = y / LINE;
   if (x < 0 || y < 0 || x >= bound.width || line >= bound.lines)
      return 0;
   return bound.ticks[size_t(line) * bound.width + x];
}
