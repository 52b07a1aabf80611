#include "game/scanline.h"

#include <allegro.h>

#include <algorithm>

#include "level/camera.h"
#include "level/layerform.h"
#include "level/map.h"
#include "level/tiles.h"
#include "runtime/buffer.h"
#include "sprites/draw.h"
#include "sprites/frameruns.h"

enum {
   CELL_ROWS = VIEW_ROWS + 1,
   CELL_COLS = VIEW_COLS + 1,
   PIXEL_BYTES = 2   // the hi-colour depths, 15 and 16 bits
};

// One picture to draw into the rows it spans, cut to Buffer's clipping.
struct RowPicture {
   unsigned char *const *lines;  // its rows
   const uint32_t *rowstart;     // its runs by row, when masked
   const PixelRun *runs;
   bool opaque;                  // each row one copy
   int x;                        // Buffer column of its left edge
   int first, last;              // its columns drawn, first ... last - 1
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
   int depth;                       // Buffer's colour depth, bits
   int cl, ct, cr, cb;              // Buffer's clipping
   int celltop;                     // Buffer row of the first row of cells
   CellRow back[CELL_ROWS];         // EntityLayer by row of cells
   CellRow front[CELL_ROWS];        // ForegroundLayer by row of cells
   bool player;                     // the player's frame is drawn
   RowPicture frame;                // the player's frame
   int frametop, framebottom;       // the Buffer rows it spans
};

// Runs that can be drawn onto Buffer (a memory bitmap, checked once).
static bool Drawable(const ScanFrame &f, const PixelRuns &runs)
{
   return runs.kind != RUNS_NONE && runs.depth == f.depth && runs.bytes == PIXEL_BYTES;
}

static RowPicture PictureOf(const PixelRuns &runs, int x, int first, int last)
{
   return RowPicture{runs.rows.data(), runs.rowstart.data(), runs.runs.data(),
                     runs.kind == RUNS_OPAQUE, x, first, last};
}

// ---------------------------------------------------------------------------
// PlaceTile
// in:  a cell DrawLayer visits
// out: false when a tile DrawTileFast would draw has no runs of its own
//      32x32 to draw it by; else the cell added to row unless DrawTile skips
//      it, it is empty or it lies wholly outside the clipping
// ---------------------------------------------------------------------------
static bool PlaceTile(const ScanFrame &f, const LayerCell &cell, CellRow &row)
{
   BITMAP *tile = TileBay[cell.tile];
   if (cell.x > SCREEN_W_PIXELS - 1 || cell.y > SCREEN_H_PIXELS - 1 || !tile)
      return true;   // DrawTile draws nothing
   const PixelRuns &runs = TileRuns[cell.tile];
   if (runs.picture != tile || !Drawable(f, runs) || runs.w != TILE_SIZE || runs.h != TILE_SIZE)
      return false;
   if (runs.kind == RUNS_EMPTY)
      return true;
   int first = std::max(f.cl - cell.x, 0), last = std::min(f.cr - cell.x, int(TILE_SIZE));
   if (first >= last)
      return true;
   row.pictures[row.count++] = PictureOf(runs, cell.x, first, last);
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
static bool PlaceLayer(ScanFrame &f, const LayerCell cells[VIEW_CELLS], CellRow rows[CELL_ROWS])
{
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
static bool PlacePlayer(ScanFrame &f, const PlayerPicture &picture)
{
   f.player = false;
   if (!picture.bitmap)
      return true;
   const PixelRuns *runs = FindFrameRuns(picture.bitmap, picture.flip);
   if (!runs || !Drawable(f, *runs))
      return false;
   int first = std::max(f.cl - picture.left, 0), last = std::min(f.cr - picture.left, runs->w);
   f.player = runs->kind != RUNS_EMPTY && first < last;
   f.frame = PictureOf(*runs, picture.left, first, last);
   f.frametop = picture.top;
   f.framebottom = picture.top + runs->h;
   return true;
}

// ---------------------------------------------------------------------------
// DrawPictureRow
// Row row of the picture onto the Buffer row dst: one copy of an opaque
// picture's columns, or its runs cut to them. The picture's fields are read
// into locals first: the copies' byte stores could otherwise alias them and
// force every field to be read again after each copy.
// ---------------------------------------------------------------------------
__attribute__((always_inline)) static inline void DrawPictureRow(unsigned char *__restrict dst,
                                                                 const RowPicture &p, int row)
{
   const int x = p.x, first = p.first, last = p.last;
   const unsigned char *__restrict src = p.lines[row];
   if (p.opaque) {
      CopyPixels(dst + (x + first) * PIXEL_BYTES, src + first * PIXEL_BYTES,
                 size_t(last - first) * PIXEL_BYTES);
      return;
   }
   const PixelRun *run = p.runs + p.rowstart[row];
   const PixelRun *const end = p.runs + p.rowstart[row + 1];
   for (; run < end; run++) {
      PixelRun r = *run;
      int a = std::max(int(r.x), first), b = std::min(r.x + r.length, last);
      if (a < b)
         CopyPixels(dst + (x + a) * PIXEL_BYTES, src + a * PIXEL_BYTES,
                    size_t(b - a) * PIXEL_BYTES);
   }
}

// ---------------------------------------------------------------------------
// CopyUncovered
// One row of a clipped background copy, leaving out the columns that opaque
// tiles of the back layer cover: those tiles overwrite them in this row.
// src is the picture's row; its column shift + x goes to Buffer column x.
// ---------------------------------------------------------------------------
__attribute__((always_inline)) static inline void CopyUncovered(unsigned char *__restrict dst,
                                                                const unsigned char *__restrict src,
                                                                int shift, int left, int right,
                                                                const CellRow *covering)
{
   const int spans = covering ? covering->spans : 0;
   int from = left;
   for (int s = 0; s <= spans && from < right; s++) {
      const int to = s < spans ? std::min(covering->left[s], right) : right;
      const int next = s < spans ? std::max(from, covering->right[s]) : right;
      if (to > from)
         CopyPixels(dst + from * PIXEL_BYTES, src + (shift + from) * PIXEL_BYTES,
                    size_t(to - from) * PIXEL_BYTES);
      from = next;
   }
}

// The background's copies (at most two, the wrap's) clipped as blit clips
// them; those left with nothing to copy are dropped. Returns how many remain.
static int ClipBackgroundCopies(BITMAP *picture, const RectCopy *copies, int count,
                                RectCopy clipped[2])
{
   int copied = 0;
   for (int k = 0; k < count && k < 2; k++) {
      clipped[copied] = copies[k];
      if (ClipRectCopy(picture, Buffer, clipped[copied]))
         copied++;
   }
   return copied;
}

// ---------------------------------------------------------------------------
// DrawScanlines
// Per Buffer row, in the plain drawing's order: the background copies, the
// back layer's tiles in that row, the player's frame, the front layer's
// tiles. The tiles of one layer never overlap, so each pixel receives the
// same writes in the same order as when each step covers the whole frame.
// ---------------------------------------------------------------------------
int DrawScanlines(BITMAP *picture, unsigned char *const *rows, const RectCopy *copies, int count,
                  const LayerCell back[VIEW_CELLS], const LayerCell front[VIEW_CELLS],
                  const PlayerPicture &player)
{
   static ScanFrame f;
   GetClipArea(Buffer, f.cl, f.ct, f.cr, f.cb);
   f.depth = bitmap_color_depth(Buffer);
   if (!CanCopyRows(picture, Buffer) || f.depth > 16 || !PlaceLayer(f, back, f.back) ||
       !PlaceLayer(f, front, f.front) || !PlacePlayer(f, player))
      return 0;
   RectCopy clipped[2];
   int copied = ClipBackgroundCopies(picture, copies, count, clipped);
   for (int y = f.ct; y < f.cb; y++) {
      unsigned char *dst = Buffer->line[y];
      int j = y >= f.celltop ? (y - f.celltop) / TILE_SIZE : -1;
      const CellRow *backrow = j >= 0 && j < CELL_ROWS ? &f.back[j] : nullptr;
      const CellRow *frontrow = backrow ? &f.front[j] : nullptr;
      int tilerow = y - f.celltop - j * TILE_SIZE;
      for (int k = 0; k < copied; k++) {
         const RectCopy &c = clipped[k];
         if (y >= c.dy && y < c.dy + c.h)
            CopyUncovered(dst, rows[c.sy + y - c.dy], c.sx - c.dx, c.dx, c.dx + c.w, backrow);
      }
      for (int k = 0, n = backrow ? backrow->count : 0; k < n; k++)
         DrawPictureRow(dst, backrow->pictures[k], tilerow);
      if (f.player && y >= f.frametop && y < f.framebottom)
         DrawPictureRow(dst, f.frame, y - f.frametop);
      for (int k = 0, n = frontrow ? frontrow->count : 0; k < n; k++)
         DrawPictureRow(dst, frontrow->pictures[k], tilerow);
   }
   return -1;
}

// The layers' whole-level forms; DrawLevelScanlines brings them up to date.
static LayerForm BackForm, FrontForm;

// ---------------------------------------------------------------------------
// CopyBackground
// Buffer columns from ... to - 1 of row y from the background's clipped
// copies, in their order.
// ---------------------------------------------------------------------------
__attribute__((always_inline)) static inline void CopyBackground(unsigned char *__restrict dst,
                                                                 unsigned char *const *rows,
                                                                 const RectCopy *copies,
                                                                 int count, int y, int from,
                                                                 int to)
{
   for (int k = 0; k < count; k++) {
      const RectCopy &c = copies[k];
      int a = std::max(from, c.dx), b = std::min(to, c.dx + c.w);
      if (a < b && y >= c.dy && y < c.dy + c.h)
         CopyPixels(dst + a * PIXEL_BYTES, rows[c.sy + y - c.dy] + (c.sx - c.dx + a) * PIXEL_BYTES,
                    size_t(b - a) * PIXEL_BYTES);
   }
}

// The runs of one world row that a Buffer row shows, as FindLevelRuns finds
// them: the first run ending right of the row's left edge, one past the
// last, and the pixels they index.
struct RowRuns {
   const LevelRun *run, *end;
   const uint16_t *pixels;
};

// ---------------------------------------------------------------------------
// DrawLevelRow
// The runs found of a world row onto the Buffer row dst, whose column x
// shows world column cx + x, within columns left ... right - 1; with
// copies, the background goes into the gaps between the runs, so every
// pixel the two cover is written once.
// ---------------------------------------------------------------------------
__attribute__((always_inline)) static inline void DrawLevelRow(
   unsigned char *__restrict dst, const RowRuns &found, int cx, int left, int right,
   unsigned char *const *rows, const RectCopy *copies, int count, int y)
{
   const LevelRun *run = found.run, *const end = found.end;
   const uint16_t *const pixels = found.pixels;
   int from = left;
   for (; run < end && run->x - cx < right; run++) {
      int a = std::max(run->x - cx, left), b = std::min(run->end - cx, right);
      if (count && a > from)
         CopyBackground(dst, rows, copies, count, y, from, a);
      CopyPixels(dst + a * PIXEL_BYTES,
                 reinterpret_cast<const unsigned char *>(pixels + run->pixel + (cx + a - run->x)),
                 size_t(b - a) * PIXEL_BYTES);
      from = b;
   }
   if (count && from < right)
      CopyBackground(dst, rows, copies, count, y, from, right);
}

// ---------------------------------------------------------------------------
// DrawLevelScanlines
// As DrawScanlines, the layers drawn from their whole-level forms: per
// Buffer row the background in the back layer's gaps and the back layer's
// runs, the player's frame, the front layer's runs. The forms cover the
// screen's 640x480 only, where DrawLayer's cells lie; a larger clipping
// falls back to the tiles.
// ---------------------------------------------------------------------------
int DrawLevelScanlines(BITMAP *picture, unsigned char *const *rows, const RectCopy *copies,
                       int count, const PlayerPicture &player)
{
   static ScanFrame f;
   GetClipArea(Buffer, f.cl, f.ct, f.cr, f.cb);
   f.depth = bitmap_color_depth(Buffer);
   if (!CanCopyRows(picture, Buffer) || f.depth > 16 || f.cr > SCREEN_W_PIXELS ||
       f.cb > SCREEN_H_PIXELS || !PrepareLayerForm(BackForm, EntityLayer, camerax, cameray, f.depth) ||
       !PrepareLayerForm(FrontForm, ForegroundLayer, camerax, cameray, f.depth) ||
       !PlacePlayer(f, player))
      return 0;
   RectCopy clipped[2];
   int copied = ClipBackgroundCopies(picture, copies, count, clipped);
   if (f.cl >= f.cr)
      return -1;
   // Every row's runs are found first: the lookups of different rows do not
   // wait for each other, so their cache misses overlap.
   static RowRuns back[SCREEN_H_PIXELS], front[SCREEN_H_PIXELS];
   for (int y = f.ct; y < f.cb; y++) {
      RowRuns &b = back[y], &t = front[y];
      b.run = FindLevelRuns(BackForm, cameray + y, camerax + f.cl, b.end, b.pixels);
      t.run = FindLevelRuns(FrontForm, cameray + y, camerax + f.cl, t.end, t.pixels);
   }
   for (int y = f.ct; y < f.cb; y++) {
      unsigned char *dst = Buffer->line[y];
      DrawLevelRow(dst, back[y], camerax, f.cl, f.cr, rows, clipped, copied, y);
      if (f.player && y >= f.frametop && y < f.framebottom)
         DrawPictureRow(dst, f.frame, y - f.frametop);
      DrawLevelRow(dst, front[y], camerax, f.cl, f.cr, rows, clipped, 0, y);
   }
   return -1;
}
