#include "preview/overlay.h"

#include <allegro.h>

#include <cmath>

#include "reach/picture.h"
#include "level/camera.h"
#include "level/map.h"
#include "players/player.h"
#include "runtime/buffer.h"

enum {
   SOLID = 1,          // the collision value of a solid cell
   TINT_ALPHA = 64,    // weight of the tint over the picture, of 255
   START_RADIUS = 4,   // half the side of the start's filled square, pixels
   OUTLINE_RADIUS = 8  // half the side of a start object's outline, pixels
};

// ---------------------------------------------------------------------------
// DrawSolidCells
// Every solid cell of the map that the screen shows gets a half-transparent
// red fill and a red outline, so the picture stays readable beneath. Only
// cells inside the map are looked at: the view never shows outside a map at
// least one screen in size.
// ---------------------------------------------------------------------------
void DrawSolidCells(void)
{
   int red = makecol(255, 0, 0);
   int firstcol = camerax / TILE_SIZE - 1, firstrow = cameray / TILE_SIZE - 1;
   set_trans_blender(0, 0, 0, TINT_ALPHA);
   for (int col = firstcol; col <= firstcol + SCREEN_W_PIXELS / TILE_SIZE + 2; col++) {
      for (int row = firstrow; row <= firstrow + SCREEN_H_PIXELS / TILE_SIZE + 2; row++) {
         if (col < 0 || row < 0 || col >= mapxsize || row >= mapysize)
            continue;
         if (SlopeTable[row * mapxsize + col] != SOLID)
            continue;
         int x = col * TILE_SIZE - camerax, y = row * TILE_SIZE - cameray;
         drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
         rectfill(Buffer, x, y, x + TILE_SIZE - 1, y + TILE_SIZE - 1, red);
         solid_mode();
         rect(Buffer, x, y, x + TILE_SIZE - 1, y + TILE_SIZE - 1, red);
      }
   }
}

// ---------------------------------------------------------------------------
// DrawStartMarks
// The game's start, where its character's feet always begin, as a filled
// square in the reach picture's colour of the start; each start object of
// the map as an outline of that colour around its place: around the square
// where it belongs, alone where it promises a start the game never makes.
// ---------------------------------------------------------------------------
void DrawStartMarks(const std::vector<MarkedPoint> &starts)
{
   int green = makecol(ReachStart.r, ReachStart.g, ReachStart.b);
   int x = TOVARICK_START_X - camerax, y = TOVARICK_START_Y - cameray;
   rectfill(Buffer, x - START_RADIUS, y - START_RADIUS, x + START_RADIUS, y + START_RADIUS, green);
   for (const MarkedPoint &start : starts) {
      if (!(std::fabs(start.x - camerax) < SCREEN_W_PIXELS * 2 && std::fabs(start.y - cameray) < SCREEN_H_PIXELS * 2))
         continue;   // far off the screen, and beyond an int's reach for some
      int sx = int(std::floor(start.x)) - camerax, sy = int(std::floor(start.y)) - cameray;
      rect(Buffer, sx - OUTLINE_RADIUS, sy - OUTLINE_RADIUS, sx + OUTLINE_RADIUS, sy + OUTLINE_RADIUS, green);
   }
}

void DrawMessageLines(const std::vector<std::string> &lines, int row)
{
   if (lines.empty())
      return;
   int height = LINE_HEIGHT * int(lines.size());
   rectfill(Buffer, 0, row, SCREEN_W_PIXELS - 1, row + height - 1, makecol(96, 0, 0));
   for (size_t i = 0; i < lines.size(); i++)
      textout_ex(Buffer, font, lines[i].c_str(), 0, row + 2 + LINE_HEIGHT * int(i), makecol(255, 255, 255), -1);
}

void DrawRecordingMark(void)
{
   int x = SCREEN_W_PIXELS - 5 * 8 - 2;
   rectfill(Buffer, x - 2, 0, SCREEN_W_PIXELS - 1, LINE_HEIGHT - 1, makecol(0, 0, 0));
   circlefill(Buffer, x + 4, LINE_HEIGHT / 2, 4, makecol(255, 0, 0));
   textout_ex(Buffer, font, "REC", x + 12, 2, makecol(255, 255, 255), -1);
}
