#include "players/collision.h"

#include "level/map.h"
#include "players/player.h"

enum { SOLID = 1 };   // the one collision value that blocks

// ---------------------------------------------------------------------------
// CollisionAt
// in:  a slot and a trial reference point (px, py): centre column, feet row
// out: -1 if the body there overlaps a solid cell, else 0
// The body is probed at its centre and both edge columns, on every pixel row;
// a body no wider than a tile overlaps no other column. Division truncates
// toward 0, so pixels -31 ... -1 fall in column or row 0. Consecutive pixel
// rows fall in the same or the next cell row, so the rows probed are exactly
// the cell rows from the top row's to the feet's. A probe outside the grid
// has no cell; it counts as solid, so the map's border is a wall, a floor and
// a ceiling, no player falls out of the world, and no probe ever reads
// outside SlopeTable. Inside the grid every cell of those rows at the three
// columns is read and the answers are gathered without a branch on any cell:
// asking a column twice changes nothing, and a branch a cell would be
// guessed wrong as often as right.
// ---------------------------------------------------------------------------
int CollisionAt(int slot, int px, int py)
{
   const PlayerInfo &info = Players[slot].info;
   int h = info.height;
   if (h <= 0)
      return 0;                                        // no pixel row, nothing probed
   int hw = info.width / 2;
   int centre = px / TILE_SIZE, left = (px - hw) / TILE_SIZE, right = (px + hw - 1) / TILE_SIZE;
   int top = (py - (h - 1)) / TILE_SIZE;
   int bottom = py / TILE_SIZE;
   int lowest = left < right ? left : right, highest = left < right ? right : left;
   lowest = centre < lowest ? centre : lowest;
   highest = centre > highest ? centre : highest;
   if (top < 0 || bottom >= mapysize || lowest < 0 || highest >= mapxsize)
      return -1;                                       // a cell outside the grid
   const unsigned char *cells = SlopeTable + top * mapxsize;
   int solid = 0;
   for (int row = top; row <= bottom; row++, cells += mapxsize)
      solid |= (cells[centre] == SOLID) | (cells[left] == SOLID) | (cells[right] == SOLID);
   return solid ? -1 : 0;
}

// Supported when the whole body one pixel lower would overlap a solid cell,
// wherever in the body that cell is.
int InAir(int slot)
{
   return CollisionAt(slot, Players[slot].x, Players[slot].y + 1) ? 0 : -1;
}

int TouchingWall(int slot, int side)
{
   const Player &p = Players[slot];
   int result = 0;
   if (side == 0 && CollisionAt(slot, p.x - 1, p.y) != 0)
      result = -1;
   if (side == 1 && CollisionAt(slot, p.x + 1, p.y) != 0)
      result = -1;
   return result;
}

// ---------------------------------------------------------------------------
// MovePlayer
// One probe at the full target. Free: each axis moves unless it would leave
// the map's pixel extent (then that axis alone stays). Blocked: each moving
// axis snaps the body flush against the tile boundary on its side, from the
// current position, with remainders that keep the dividend's sign; the snap
// does not probe again and is not bounded to the map.
// ---------------------------------------------------------------------------
int MovePlayer(int slot, int dx, int dy)
{
   Player &p = Players[slot];
   if (CollisionAt(slot, p.x + dx, p.y + dy) == 0) {
      if (0 <= p.x + dx && p.x + dx < mapxsize * TILE_SIZE)
         p.x += dx;
      if (0 <= p.y + dy && p.y + dy < mapysize * TILE_SIZE)
         p.y += dy;
      return -1;
   }
   int hw = p.info.width / 2;
   int h = p.info.height;
   if (dx > 0)
      p.x = p.x + TILE_SIZE - (p.x % TILE_SIZE) - hw;   // right edge on the tile's last column
   if (dx < 0)
      p.x = p.x - ((p.x % TILE_SIZE) - hw);             // left edge on the tile's first column
   if (dy > 0)
      p.y = p.y + (TILE_SIZE - 1) - (p.y % TILE_SIZE);  // feet on the tile's last row
   else if (dy < 0)
      p.y = p.y - ((p.y + 1 - h) % TILE_SIZE);          // head on the tile's first row
   return -1;
}
