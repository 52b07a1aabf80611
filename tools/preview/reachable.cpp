#include "preview/reachable.h"

#include <allegro.h>

#include "level/camera.h"
#include "level/map.h"
#include "players/player.h"
#include "runtime/buffer.h"

ReachOverlay Reach;

// ---------------------------------------------------------------------------
// StartReachOverlay
// The mark grid covers the map's pixels, one world pixel a cell while that
// stays under REACH_MARK_PIXELS cells, else coarser by powers of two.
// ---------------------------------------------------------------------------
void StartReachOverlay(void)
{
   Reach.on = true;
   Reach.marked = 0;
   int64_t width = int64_t(mapxsize) * TILE_SIZE, height = int64_t(mapysize) * TILE_SIZE;
   Reach.scale = 1;
   while ((width / Reach.scale + 1) * (height / Reach.scale + 1) > REACH_MARK_PIXELS)
      Reach.scale *= 2;
   Reach.columns = int(width / Reach.scale) + 1;
   Reach.rows = int(height / Reach.scale) + 1;
   Reach.marks.assign(size_t(Reach.columns) * Reach.rows, 0);
   Reach.fault = StartReachSearch(Reach.search, Players[0], nullptr, REACH_OVERLAY_LIMIT);
}

// Every position found so far into the marks; those outside the map's
// pixels cannot be shown and are left out.
static void MarkPositions(void)
{
   for (const ReachPoint &point : ListReachPositions(Reach.search)) {
      if (point.x < 0 || point.y < 0)
         continue;
      int col = point.x / Reach.scale, row = point.y / Reach.scale;
      if (col < Reach.columns && row < Reach.rows)
         Reach.marks[size_t(row) * Reach.columns + col] = 1;
   }
   Reach.marked = Reach.search.positions.count;
}

bool StepReachOverlay(size_t budget)
{
   if (!Reach.on || !Reach.fault.empty())
      return true;
   if (FinishedReachSearch(Reach.search))
      return true;
   StepReachSearch(Reach.search, budget);
   Reach.fault = Reach.search.error;
   MarkPositions();
   return FinishedReachSearch(Reach.search);
}

void StopReachOverlay(void)
{
   Reach = ReachOverlay();
}

bool ReachMarked(int x, int y)
{
   if (x < 0 || y < 0)
      return false;
   int col = x / Reach.scale, row = y / Reach.scale;
   return col < Reach.columns && row < Reach.rows && Reach.marks[size_t(row) * Reach.columns + col];
}

// ---------------------------------------------------------------------------
// DrawReachOverlay
// Each marked position the screen shows tints the feet's pixel half yellow:
// the ground walked on reads as a line, the air jumped through as a haze
// that the picture still shows through.
// ---------------------------------------------------------------------------
void DrawReachOverlay(void)
{
   int yellow = makecol(255, 230, 0);
   set_trans_blender(0, 0, 0, 128);
   drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
   for (int sy = 0; sy < SCREEN_H_PIXELS; sy++) {
      for (int sx = 0; sx < SCREEN_W_PIXELS; sx++) {
         if (ReachMarked(camerax + sx, cameray + sy))
            putpixel(Buffer, sx, sy, yellow);
      }
   }
   solid_mode();
}

std::string DescribeReach(void)
{
   std::string text = std::to_string(Reach.marked) + " positions, " +
                      std::to_string(Reach.search.states.size()) + " states";
   if (!Reach.fault.empty())
      return text + ": " + Reach.fault;
   if (Reach.search.full)
      return text + ", stopped at the limit";
   return text + (FinishedReachSearch(Reach.search) ? ", all found" : ", searching");
}
