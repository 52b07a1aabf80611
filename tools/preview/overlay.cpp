#include "preview/overlay.h"

#include <allegro.h>

#include "level/camera.h"
#include "level/map.h"
#include "runtime/buffer.h"

enum {
   SOLID = 1,        // the collision value of a solid cell
   TINT_ALPHA = 64   // weight of the tint over the picture, of 255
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
