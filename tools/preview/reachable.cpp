#include "preview/reachable.h"

#include <allegro.h>


#include "level/camera.h"
#include "level/map.h"
#include "players/player.h"
#include "runtime/buffer.h"
#include "runtime/platform.h"

ReachOverlay Reach;

ReachOptions PreviewSearchOptions(void)
{
   ReachOptions options;
   options.jobs = UsableProcessors();   // the preview's own loop sleeps most of each tick
   options.memory = MachineMemory() / 8;   // half of reach's default, a quarter of the machine's
   return options;
}

// ---------------------------------------------------------------------------
// StartReachOverlay
// The mark grid covers the map's pixels, one world pixel a cell while that
// stays under REACH_MARK_PIXELS cells, else coarser by powers of two. The
// search runs on its own threads, reading the map as it stands: whatever
// changes the map stops it first (StopReachOverlay).
// ---------------------------------------------------------------------------
void StartReachOverlay(void)
{
   StopReachOverlay();
   Reach.on = true;
   int64_t width = int64_t(mapxsize) * TILE_SIZE, height = int64_t(mapysize) * TILE_SIZE;
   while ((width / Reach.scale + 1) * (height / Reach.scale + 1) > REACH_MARK_PIXELS)
      Reach.scale *= 2;
   Reach.columns = int(width / Reach.scale) + 1;
   Reach.rows = int(height / Reach.scale) + 1;
   Reach.marks.assign(size_t(Reach.columns) * Reach.rows, 0);
   Reach.fault = Reach.background.Start({Players[0]}, PreviewSearchOptions());
}

// Every position found into the marks; those outside the map's pixels
// cannot be shown and are left out.
static void MarkPositions(void)
{
   for (const ReachPoint &point : ListReachPositions(*Reach.background.search)) {
      if (point.x < 0 || point.y < 0)
         continue;
      int col = point.x / Reach.scale, row = point.y / Reach.scale;
      if (col < Reach.columns && row < Reach.rows)
         Reach.marks[size_t(row) * Reach.columns + col] = 1;
   }
   Reach.marked = true;
}

bool StepReachOverlay(void)
{
   if (!Reach.on || !Reach.fault.empty() || Reach.marked)
      return true;
   if (!Reach.background.Finished())
      return false;
   Reach.fault = Reach.background.search->error;
   MarkPositions();
   return true;
}

void StopReachOverlay(void)
{
   Reach.background.Stop();
   Reach.on = false;
   Reach.fault.clear();
   Reach.marked = false;
   Reach.scale = 1;
   Reach.columns = Reach.rows = 0;
   Reach.marks.clear();
}

bool ReachMarked(int x, int y)
{
   if (x < 0 || y < 0 || Reach.marks.empty())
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
   if (!Reach.background.search)
      return "no search";
   const ReachSearch &search = *Reach.background.search;
   bool ended = Reach.marked;
   uint64_t positions = ended ? search.positions : 0;
   uint64_t found = ended ? search.found : uint64_t(search.progress.found);
   std::string text = std::to_string(positions) + " positions, " + std::to_string(found) + " states";
   if (!Reach.fault.empty())
      return text + ": " + Reach.fault;
   if (!ended)
      return text + ", searching";
   if (search.outcome == REACH_GAVE_UP)
      return text + ", stopped at its limit of " + search.limit;
   return text + ", all found";
}
