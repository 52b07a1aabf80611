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
   r.rows = ShareEqualRows(picture);
   return r;
}

// Pictures doubled on loading repeat every row once: copying the second row
// from the first one's pixels reads half the memory, the rest from cache.
std::vector<unsigned char *> ShareEqualRows(BITMAP *picture)
{
   std::vector<unsigned char *> rows(picture->line, picture->line + picture->h);
   const size_t bytes = size_t(picture->w) * ((bitmap_color_depth(picture) + 7) / 8);
   for (int y = 1; y < picture->h; y++)
      if (std::memcmp(rows[y], rows[y - 1], bytes) == 0)
         rows[y] = rows[y - 1];
   return rows;
}

int CanDrawRuns(BITMAP *dest, const PixelRuns &runs)
{
   if (runs.kind == RUNS_NONE || !dest || !is_memory_bitmap(dest))
      return 0;
   return bitmap_color_depth(dest) == runs.depth ? -1 : 0;
}

// As draw_sprite and blit see it; the whole bitmap when clipping is off.
void GetClipArea(BITMAP *dest, int &cl, int &ct, int &cr, int &cb)
{
   cl = 0, ct = 0, cr = dest->w, cb = dest->h;
   if (dest->clip) {
      cl = dest->cl, ct = dest->ct, cr = dest->cr, cb = dest->cb;
   }
}

// ---------------------------------------------------------------------------
// DrawRunsRow
// Row row of a picture's runs onto the row dst of a bitmap, the picture's left
// edge at column x, only its columns first ... last - 1 (within 0 ... w).
// ---------------------------------------------------------------------------
static void DrawRunsRow(unsigned char *dst, const PixelRuns &runs, int row, int x, int first,
                        int last)
{
   const int bytes = runs.bytes;
   const unsigned char *src = runs.rows[row];
   if (runs.kind == RUNS_OPAQUE) {
      CopyPixels(dst + (x + first) * bytes, src + first * bytes, size_t(last - first) * bytes);
      return;
   }
   const PixelRun *run = runs.runs.data() + runs.rowstart[row];
   const PixelRun *end = runs.runs.data() + runs.rowstart[row + 1];
   const bool whole = first <= 0 && last >= runs.w;
   for (; run < end; run++) {
      int a = run->x, b = run->x + run->length;
      if (!whole) {
         a = a > first ? a : first;
         b = b < last ? b : last;
         if (a >= b)
            continue;
      }
      CopyPixels(dst + (x + a) * bytes, src + a * bytes, size_t(b - a) * bytes);
   }
}

// ---------------------------------------------------------------------------
// DrawPixelRuns
// in:  dest, a memory bitmap of the runs' depth (CanDrawRuns); the top-left
//      position of the picture on dest, which may lie partly or wholly off it
// out: the picture's non-mask pixels copied onto dest within its clipping
//      rectangle
// ---------------------------------------------------------------------------
void DrawPixelRuns(BITMAP *dest, const PixelRuns &runs, int x, int y)
{
   if (runs.kind == RUNS_EMPTY)
      return;
   int cl, ct, cr, cb;
   GetClipArea(dest, cl, ct, cr, cb);
   int top = std::max(ct - y, 0);
   int bottom = std::min(cb - y, runs.h);
   int left = cl - x;    // the clipping edges in the picture's columns
   int right = cr - x;
   if (top >= bottom || left >= runs.w || right <= 0)
      return;   // wholly clipped
   int first = std::max(left, 0), last = std::min(right, runs.w);
   for (int row = top; row < bottom; row++)
      DrawRunsRow(dest->line[y + row], runs, row, x, first, last);
}

// ---------------------------------------------------------------------------
// ClipRectCopy
// What blit copies of a rectangle: the part inside the source bitmap whose
// destination lies inside dest's clipping rectangle; copy is moved and cut
// to it.
// ---------------------------------------------------------------------------
int ClipRectCopy(BITMAP *src, BITMAP *dest, RectCopy &copy)
{
   int cl, ct, cr, cb;
   GetClipArea(dest, cl, ct, cr, cb);
   int64_t sx = copy.sx, sy = copy.sy, dx = copy.dx, dy = copy.dy;
   int64_t x0 = std::max<int64_t>({0, sx, cl - dx + sx});   // in source columns
   int64_t y0 = std::max<int64_t>({0, sy, ct - dy + sy});
   int64_t x1 = std::min<int64_t>({src->w, sx + copy.w, cr - dx + sx});
   int64_t y1 = std::min<int64_t>({src->h, sy + copy.h, cb - dy + sy});
   if (x0 >= x1 || y0 >= y1)
      return 0;
   copy = RectCopy{int(x0), int(y0), int(dx + x0 - sx), int(dy + y0 - sy), int(x1 - x0),
                   int(y1 - y0)};
   return -1;
}

int CanCopyRows(BITMAP *src, BITMAP *dest)
{
   return is_memory_bitmap(src) && is_memory_bitmap(dest) &&
                bitmap_color_depth(src) == bitmap_color_depth(dest)
             ? -1
             : 0;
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
