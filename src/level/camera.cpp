#include "level/camera.h"

#include "level/map.h"
#include "players/player.h"
#include "runtime/input.h"

enum { HALF_VIEW_W = 320, HALF_VIEW_H = 240 };

int camerax = 0;
int cameray = 0;

void CenterCamera(int x, int y)
{
   camerax = x - HALF_VIEW_W;
   cameray = y - HALF_VIEW_H;
}

// The bands of one axis: each holds a range of positions, inclusive at both
// ends, and names the point the camera centres on while the player is in it.
enum Band { LEFT, MIDDLE_X, RIGHT, BOTTOM, TOP, MIDDLE_Y };

struct Case {
   Band xband;
   Band yband;
};

// Cases 1 to 8 in the order they are tried; a position that none of them
// holds is case 9 and is centred as it is.
static const Case Cases[] = {
   {LEFT, BOTTOM}, {MIDDLE_X, BOTTOM}, {RIGHT, BOTTOM},
   {LEFT, TOP},    {MIDDLE_X, TOP},    {RIGHT, TOP},
   {LEFT, MIDDLE_Y},                   {RIGHT, MIDDLE_Y},
};

// in:  a band, the position on its axis, the map's size in pixels
// out: true when the band holds v; centre gets the point to centre on
static bool InBand(Band band, int v, int w, int h, int &centre)
{
   int low, high;
   switch (band) {
   case LEFT:     low = 0;               high = HALF_VIEW_W;     centre = HALF_VIEW_W;     break;
   case MIDDLE_X: low = HALF_VIEW_W;     high = w - HALF_VIEW_W; centre = v;               break;
   case RIGHT:    low = w - HALF_VIEW_W; high = w;               centre = w - HALF_VIEW_W; break;
   case BOTTOM:   low = h - HALF_VIEW_H; high = h;               centre = h - HALF_VIEW_H; break;
   case TOP:      low = 0;               high = HALF_VIEW_H;     centre = HALF_VIEW_H;     break;
   default:       low = HALF_VIEW_H;     high = h - HALF_VIEW_H; centre = v;               break;
   }
   return low <= v && v <= high;
}

// ---------------------------------------------------------------------------
// SetCamera
// The first case whose two bands hold the player's position decides. On maps
// narrower than 640 or lower than 480 pixels an early case wins where a later
// one also holds, so the view jumps when the player crosses x = 320 on a
// narrow map and sits at a negative y on a short one: that is the rule, not
// an accident.
// ---------------------------------------------------------------------------
void SetCamera(int slot)
{
   int x = Players[slot].x;
   int y = Players[slot].y;
   int w = mapxsize * TILE_SIZE;
   int h = mapysize * TILE_SIZE;
   for (const Case &c : Cases) {
      int cx, cy;
      if (InBand(c.xband, x, w, h, cx) && InBand(c.yband, y, w, h, cy)) {
         CenterCamera(cx, cy);
         return;
      }
   }
   CenterCamera(x, y);
}

void ProcessTovarick3(void)
{
   if (Controls.up)
      cameray--;
   if (Controls.down)
      cameray++;
   if (Controls.left)
      camerax--;
   if (Controls.right)
      camerax++;
}
