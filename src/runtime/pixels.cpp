/*
 * Turns red, green and blue bytes into 16-bit pixels and writes them straight into bitmap rows,
 * with no clipping or bounds checks. The depth is checked first, then a table is filled at that
 * depth, and the storing loops look up each pixel in it. A table goes stale if the colour depth
 * changes.
 */
#include "runtime/pixels.h"

#include <allegro.h>

#include <cstring>

std::string CheckHiColour(const char *path)
{
   int depth = get_color_depth();
   if (depth == 15 || depth == 16)
      return "";
   return std::string(path) + ": the colour depth is " + std::to_string(depth) +
          " bits; the game's bitmaps are 15 or 16";
}

void MakeColourTable(ColourTable &table)
{
   for (int v = 0; v < 256; v++) {
      table.red[v] = uint16_t(makecol(v, 0, 0));
      table.green[v] = uint16_t(makecol(0, v, 0));
      table.blue[v] = uint16_t(makecol(0, 0, v));
   }
}

static uint16_t Pixel(const unsigned char *rgb, const ColourTable &table)
{
   return uint16_t(table.red[rgb[0]] | table.green[rgb[1]] | table.blue[rgb[2]]);
}

static uint16_t *Row(BITMAP *bitmap, int y)
{
   // Holds only for bitmaps of two bytes a pixel.
   return reinterpret_cast<uint16_t *>(bitmap->line[y]);
}

// Column by column, top to bottom, as the files store their pixels.
void StoreColumns(BITMAP *bitmap, const unsigned char *rgb, const ColourTable &table)
{
   // rgb runs on across columns without a reset, so it must hold w * h * 3 bytes.
   for (int x = 0; x < bitmap->w; x++)
      for (int y = 0; y < bitmap->h; y++, rgb += 3)
         Row(bitmap, y)[x] = Pixel(rgb, table);
}

void StoreColumnsDoubled(BITMAP *bitmap, const unsigned char *rgb, int width, int height,
                         const ColourTable &table)
{
   for (int x = 0; x < width; x++)
      for (int y = 0; y < height; y++, rgb += 3) {
         uint16_t value = Pixel(rgb, table);
         // Stored pixel (3, 5) fills columns 6 and 7 of rows 10 and 11, so bitmap needs at least 2
         // * width by 2 * height pixels.
         uint16_t *top = Row(bitmap, 2 * y) + 2 * x;
         uint16_t *bottom = Row(bitmap, 2 * y + 1) + 2 * x;
         top[0] = top[1] = bottom[0] = bottom[1] = value;
      }
}

// Each source row is doubled across into the first row of its pair, which
// is then copied whole to the second.
void DoubleBitmap(BITMAP *source, BITMAP *dest, int width, int height)
{
   for (int y = 0; y < height; y++) {
      const uint16_t *from = Row(source, y);
      uint16_t *top = Row(dest, 2 * y);
      // source and dest must be different bitmaps, or writing pair 0 would overwrite from[1]
      // before it is read.
      for (int x = 0; x < width; x++)
         top[2 * x] = top[2 * x + 1] = from[x];
      std::memcpy(Row(dest, 2 * y + 1), top, size_t(width) * 2 * sizeof(uint16_t));
   }
}
