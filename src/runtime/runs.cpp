#include "runtime/runs.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------------------
// CollectRuns
// One pass over the picture's rows through its line pointers, Pixel being
// the unsigned type of one pixel; a pixel equal to the picture's mask colour
// ends a run, as draw_sprite skips exactly those.
// ---------------------------------------------------------------------------
template <typename Pixel> static void CollectRuns(PixelRuns &r)
{
   const Pixel mask = Pixel(bitmap_mask_color(r.picture));
   long drawn = 0;
   r.rowstart.assign(1, 0);
   for (int y = 0; y < r.h; y++) {
      const Pixel *row = reinterpret_cast<const Pixel *>(r.picture->line[y]);
      int x = 0;
      while (x < r.w) {
         while (x < r.w && row[x] == mask)
            x++;
         int start = x;
         while (x < r.w && row[x] != mask)
            x++;
         if (x > start) {
            r.runs.push_back(PixelRun{uint16_t(start), uint16_t(x - start)});
            drawn += x - start;
         }
      }
      r.rowstart.push_back(uint32_t(r.runs.size()));
   }
   if (drawn == 0)
      r.kind = RUNS_EMPTY;
   else if (drawn == long(r.w) * r.h)
      r.kind = RUNS_OPAQUE;
   else
      r.kind = RUNS_MASKED;
}

PixelRuns MakePixelRuns(BITMAP *picture)
{
   PixelRuns r = {};
   r.picture = picture;
   r.kind = RUNS_NONE;
   if (!picture || !is_memory_bitmap(picture) || picture->w > UINT16_MAX)
      return r;   // drawn plainly
   r.w = picture->w;
   r.h = picture->h;
   r.depth = bitmap_color_depth(picture);
   r.bytes = (r.depth + 7) / 8;   // 15 bits take two bytes, as 16 do
   if (r.bytes == 2)
      CollectRuns<uint16_t>(r);
   else if (r.bytes == 4)
      CollectRuns<uint32_t>(r);
   return r;
}

int CanDrawRuns(BITMAP *dest, const PixelRuns &runs)
{
   if (runs.kind == RUNS_NONE || !dest || !is_memory_bitmap(dest))
      return 0;
   return bitmap_color_depth(dest) == runs.depth ? -1 : 0;
}

// ---------------------------------------------------------------------------
// CopyPixels
// n bytes between rows of two different bitmaps. Runs are short, so they are
// copied inline in pieces of fixed size, the last piece overlapping the one
// before it; long rows go to memcpy. n is whole pixels of 2 or 4 bytes.
// ---------------------------------------------------------------------------
static inline void CopyPixels(unsigned char *dst, const unsigned char *src, size_t n)
{
   if (n > 64) {
      std::memcpy(dst, src, n);
   } else if (n >= 16) {
      size_t i = 0;
      for (; i + 16 <= n; i += 16)
         std::memcpy(dst + i, src + i, 16);
      if (i < n)
         std::memcpy(dst + n - 16, src + n - 16, 16);
   } else if (n >= 8) {
      std::memcpy(dst, src, 8);
      std::memcpy(dst + n - 8, src + n - 8, 8);
   } else if (n >= 4) {
      std::memcpy(dst, src, 4);
      std::memcpy(dst + n - 4, src + n - 4, 4);
   } else if (n >= 2) {
      std::memcpy(dst, src, 2);
   }
}

// Clipping rectangle of dest as draw_sprite and blit see it: the whole
// bitmap when clipping is off.
static void ClipOf(BITMAP *dest, int &cl, int &ct, int &cr, int &cb)
{
   cl = 0, ct = 0, cr = dest->w, cb = dest->h;
   if (dest->clip) {
      cl = dest->cl, ct = dest->ct, cr = dest->cr, cb = dest->cb;
   }
}

// ---------------------------------------------------------------------------
// DrawPixelRuns
// in:  dest, a memory bitmap of the runs' depth (CanDrawRuns); the top-left
//      position of the picture on dest, which may lie partly or wholly off it
// out: the picture's non-mask pixels copied onto dest within its clipping
//      rectangle; an opaque picture wholly inside is copied row by row
// ---------------------------------------------------------------------------
void DrawPixelRuns(BITMAP *dest, const PixelRuns &runs, int x, int y)
{
   if (runs.kind == RUNS_EMPTY)
      return;
   int cl, ct, cr, cb;
   ClipOf(dest, cl, ct, cr, cb);
   int top = std::max(ct - y, 0);
   int bottom = std::min(cb - y, runs.h);
   int left = cl - x;    // the clipping edges in the picture's columns
   int right = cr - x;
   if (top >= bottom || left >= runs.w || right <= 0)
      return;   // wholly clipped
   const int bytes = runs.bytes;
   const bool inside = left <= 0 && right >= runs.w;
   if (runs.kind == RUNS_OPAQUE && inside) {
      for (int row = top; row < bottom; row++)
         CopyPixels(dest->line[y + row] + x * bytes, runs.picture->line[row], size_t(runs.w) * bytes);
      return;
   }
   const PixelRun *run = runs.runs.data();
   for (int row = top; row < bottom; row++) {
      const unsigned char *src = runs.picture->line[row];
      unsigned char *dst = dest->line[y + row];
      for (uint32_t i = runs.rowstart[row]; i < runs.rowstart[row + 1]; i++) {
         int a = run[i].x, b = run[i].x + run[i].length;
         if (!inside) {
            a = std::max(a, left);
            b = std::min(b, right);
            if (a >= b)
               continue;
         }
         CopyPixels(dst + (x + a) * bytes, src + a * bytes, size_t(b - a) * bytes);
      }
   }
}

// ---------------------------------------------------------------------------
// CopyRect
// blit between memory bitmaps of one depth: the rectangle is cut to the
// source bitmap and to dest's clipping rectangle, then copied row by row.
// ---------------------------------------------------------------------------
void CopyRect(BITMAP *src, BITMAP *dest, int sx, int sy, int dx, int dy, int w, int h)
{
   if (!is_memory_bitmap(src) || !is_memory_bitmap(dest) ||
       bitmap_color_depth(src) != bitmap_color_depth(dest)) {
      blit(src, dest, sx, sy, dx, dy, w, h);
      return;
   }
   int cl, ct, cr, cb;
   ClipOf(dest, cl, ct, cr, cb);
   int64_t x0 = std::max<int64_t>({0, sx, int64_t(cl) - dx + sx});   // in source columns
   int64_t y0 = std::max<int64_t>({0, sy, int64_t(ct) - dy + sy});
   int64_t x1 = std::min<int64_t>({src->w, int64_t(sx) + w, int64_t(cr) - dx + sx});
   int64_t y1 = std::min<int64_t>({src->h, int64_t(sy) + h, int64_t(cb) - dy + sy});
   if (x0 >= x1 || y0 >= y1)
      return;
   const int bytes = (bitmap_color_depth(src) + 7) / 8;
   int64_t tox = dx + (x0 - sx);
   int64_t toy = dy + (y0 - sy);
   for (int64_t row = y0; row < y1; row++)
      std::memcpy(dest->line[toy + (row - y0)] + tox * bytes, src->line[row] + x0 * bytes,
                  size_t(x1 - x0) * bytes);
}

// The library's own mirrored drawing onto a bitmap of nothing but the mask
// colour, so the copy holds what draw_sprite_h_flip would put down.
BITMAP *CreateMirroredBitmap(BITMAP *picture)
{
   BITMAP *mirror = create_bitmap_ex(bitmap_color_depth(picture), picture->w, picture->h);
   if (!mirror)
      return nullptr;
   clear_to_color(mirror, bitmap_mask_color(mirror));
   draw_sprite_h_flip(mirror, picture, 0, 0);
   return mirror;
}
