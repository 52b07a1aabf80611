#include "game/scanline.h"

#include <allegro.h>

#include <algorithm>

#include "level/camera.h"
#include "level/map.h"
#include "level/tiles.h"
#include "runtime/buffer.h"
#include "sprites/draw.h"
#include "sprites/frameruns.h"

enum { CELL_ROWS = VIEW_ROWS + 1, CELL_COLS = VIEW_COLS + 1 };

// One picture to draw into the rows it spans, cut to Buffer's clipping.
struct RowPicture {
   const PixelRuns *runs;   // its runs
   int x;                   // Buffer column of its left edge
   int first, last;         // its columns drawn, first ... last - 1
};

// What one row of cells of a layer draws, and where opaque tiles cover.
struct CellRow {
   int count;                       // pictures
   RowPicture pictures[CELL_COLS];  // left to right
   int spans;                       // covered spans of Buffer columns
   int left[CELL_COLS];             // first column of each span
   int right[CELL_COLS];            // one past its last column
};

// Everything a frame draws, row by row.
struct ScanFrame {
   int cl, ct, cr, cb;              // Buffer's clipping
   int celltop;                     // Buffer row of the first row of cells
   CellRow back[CELL_ROWS];         // EntityLayer by row of cells
   CellRow front[CELL_ROWS];        // ForegroundLayer by row of cells
   bool player;                     // the player's frame is drawn
   RowPicture frame;                // the player's frame
   int frametop;                    // its top row on Buffer
};

// ---------------------------------------------------------------------------
// PlaceTile
// in:  a cell DrawLayer visits
// out: false when a tile DrawTileFast would draw has no runs of its own
//      32x32 to draw it by; else the cell added to row unless DrawTile skips
//      it, it is empty or it lies wholly outside the clipping
// ---------------------------------------------------------------------------
static bool PlaceTile(const ScanFrame &f, const LayerCell &cell, CellRow &row)
{
   if (cell.x > SCREEN_W_PIXELS - 1 || cell.y > SCREEN_H_PIXELS - 1 || !TileBay[cell.tile])
      return true;   // DrawTile draws nothing
   const PixelRuns &runs = TileRuns[cell.tile];
   if (runs.picture != TileBay[cell.tile] || !CanDrawRuns(Buffer, runs) || runs.w != TILE_SIZE ||
       runs.h != TILE_SIZE)
      return false;
   int first = std::max(f.cl - cell.x, 0), last = std::min(f.cr - cell.x, int(TILE_SIZE));
   if (runs.kind == RUNS_EMPTY || first >= last)
      return true;
   row.pictures[row.count++] = RowPicture{&runs, cell.x, first, last};
   if (runs.kind != RUNS_OPAQUE)
      return true;
   if (row.spans > 0 && row.right[row.spans - 1] == cell.x + first) {
      row.right[row.spans - 1] = cell.x + last;   // joins the span before it
   } else {
      row.left[row.spans] = cell.x + first;
      row.right[row.spans] = cell.x + last;
      row.spans++;
   }
   return true;
}

// The layer's visited cells by row of cells; false when one has no runs.
static bool PlaceLayer(ScanFrame &f, const unsigned char *layer, CellRow rows[CELL_ROWS])
{
   LayerCell cells[VIEW_CELLS];
   ReadLayerCells(layer, camerax, cameray, cells);
   f.celltop = cells[0].y;
   for (int j = 0; j < CELL_ROWS; j++) {
      rows[j].count = 0;
      rows[j].spans = 0;
      for (int i = 0; i < CELL_COLS; i++)
         if (!PlaceTile(f, cells[i * CELL_ROWS + j], rows[j]))
            return false;
   }
   return true;
}

// The player's frame as DrawPlayersFast draws it; false when it has no runs.
static bool PlacePlayer(ScanFrame &f)
{
   PlayerPicture picture = FindPlayerPicture();
   f.player = false;
   if (!picture.bitmap)
      return true;
   const PixelRuns *runs = FindFrameRuns(picture.bitmap, picture.flip);
   if (!runs || !CanDrawRuns(Buffer, *runs))
      return false;
   int first = std::max(f.cl - picture.left, 0), last = std::min(f.cr - picture.left, runs->w);
   f.player = runs->kind != RUNS_EMPTY && first < last;
   f.frame = RowPicture{runs, picture.left, first, last};
   f.frametop = picture.top;
   return true;
}

// ---------------------------------------------------------------------------
// CopyUncovered
// One row of a clipped background copy, leaving out the columns that opaque
// tiles of the back layer cover: those tiles overwrite them in this row.
// ---------------------------------------------------------------------------
static void CopyUncovered(unsigned char *dst, const unsigned char *src, int left, int right,
                          const CellRow *covering, int bytes)
{
   int spans = covering ? covering->spans : 0;
   int from = left;
   for (int s = 0; s <= spans && from < right; s++) {
      int to = s < spans ? std::min(covering->left[s], right) : right;
      if (to > from)
         CopyPixels(dst + from * bytes, src + from * bytes, size_t(to - from) * bytes);
      if (s < spans)
         from = std::max(from, covering->right[s]);
   }
}

static void DrawCellRow(unsigned char *dst, const CellRow &row, int tilerow)
{
   for (int k = 0; k < row.count; k++) {
      const RowPicture &p = row.pictures[k];
      DrawRunsRow(dst, *p.runs, tilerow, p.x, p.first, p.last);
   }
}

// ---------------------------------------------------------------------------
// DrawScanlines
// Per Buffer row, in the plain drawing's order: the background copies, the
// back layer's tiles in that row, the player's frame, the front layer's
// tiles. The tiles of one layer never overlap, so each pixel receives the
// same writes in the same order as when each step covers the whole frame.
// ---------------------------------------------------------------------------
int DrawScanlines(BITMAP *picture, const RectCopy *copies, int count)
{
   static ScanFrame f;
   GetClipArea(Buffer, f.cl, f.ct, f.cr, f.cb);
   if (!CanCopyRows(picture, Buffer) || !PlaceLayer(f, EntityLayer, f.back) ||
       !PlaceLayer(f, ForegroundLayer, f.front) || !PlacePlayer(f))
      return 0;
   RectCopy clipped[2];
   int copied = 0;
   for (int k = 0; k < count && k < 2; k++) {
      clipped[copied] = copies[k];
      if (ClipRectCopy(picture, Buffer, clipped[copied]))
         copied++;
   }
   const int bytes = (bitmap_color_depth(Buffer) + 7) / 8;
   for (int y = f.ct; y < f.cb; y++) {
      unsigned char *dst = Buffer->line[y];
      int j = y >= f.celltop ? (y - f.celltop) / TILE_SIZE : -1;
      bool cells = j >= 0 && j < CELL_ROWS;
      int tilerow = y - f.celltop - j * TILE_SIZE;
      for (int k = 0; k < copied; k++) {
         const RectCopy &c = clipped[k];
         if (y >= c.dy && y < c.dy + c.h)
            CopyUncovered(dst, picture->line[c.sy + y - c.dy] + (c.sx - c.dx) * bytes, c.dx,
                          c.dx + c.w, cells ? &f.back[j] : nullptr, bytes);
      }
      if (cells)
         DrawCellRow(dst, f.back[j], tilerow);
      if (f.player && y >= f.frametop && y < f.frametop + f.frame.runs->h)
         DrawRunsRow(dst, *f.frame.runs, y - f.frametop, f.frame.x, f.frame.first, f.frame.last);
      if (cells)
         DrawCellRow(dst, f.front[j], tilerow);
   }
   return -1;
}
