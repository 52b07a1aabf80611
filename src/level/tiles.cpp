#include "level/tiles.h"

#include <allegro.h>

#include <cstdint>
#include <new>

#include "level/map.h"
#include "runtime/buffer.h"
#include "runtime/datafile.h"
#include "runtime/fatal.h"
#include "runtime/pixels.h"

BITMAP *TileBay[TILE_COUNT];
PixelRuns TileRuns[TILE_COUNT];
unsigned TileSerial = 0;

// A tile set is 196,608 bytes, no more and no less: it has no header to
// declare its length, so its size alone is judged.
static std::string CheckTileSetSize(const char *path, const unsigned char *, int64_t filesize,
                                    int64_t &needed)
{
   needed = TILE_FILE_BYTES;
   if (filesize < TILE_FILE_BYTES)
      return std::string(path) + ": file is " + std::to_string(filesize) +
             " bytes, a tile set needs 196608 (256 tiles of 16x16 pixels)";
   return CheckDataLength(path, filesize, TILE_FILE_BYTES, "a tile set");
}

std::string ParseTileSetFile(const char *path, const std::vector<unsigned char> &bytes,
                             std::vector<unsigned char> &rgb)
{
   int64_t needed = 0;
   std::string error = CheckTileSetSize(path, bytes.data(), int64_t(bytes.size()), needed);
   if (!error.empty())
      return error;
   try {
      rgb.assign(bytes.begin(), bytes.begin() + TILE_FILE_BYTES);
   } catch (const std::bad_alloc &) {
      return OutOfMemory(path, "the tile set");
   }
   return "";
}

// Bytes after the 256th tile are never read.
std::string ReadTileSetFile(const char *path, std::vector<unsigned char> &rgb)
{
   std::vector<unsigned char> bytes;
   std::string error = ReadDeclaredFile(path, 0, CheckTileSetSize, bytes);
   if (!error.empty())
      return error;
   return ParseTileSetFile(path, bytes, rgb);
}

// ---------------------------------------------------------------------------
// MakeTileBay
// in:  the 196,608 bytes of a tile set; the library's colour depth chosen
// out: "" and tiles holding 256 new 32x32 bitmaps, or the fault and tiles
//      untouched. Each tile is stored column by column at 16x16; every
//      stored pixel becomes a 2x2 block, mask colour like any other.
// ---------------------------------------------------------------------------
std::string MakeTileBay(const char *path, const std::vector<unsigned char> &rgb,
                        BITMAP *tiles[TILE_COUNT])
{
   std::string error = CheckHiColour(path);
   if (!error.empty())
      return error;
   if (rgb.size() < TILE_FILE_BYTES)
      return std::string(path) + ": a tile set needs 196608 bytes";
   BITMAP *made[TILE_COUNT];
   for (int t = 0; t < TILE_COUNT; t++) {
      made[t] = create_bitmap(TILE_SIZE, TILE_SIZE);
      if (!made[t]) {
         for (int done = 0; done < t; done++)
            destroy_bitmap(made[done]);
         return OutOfMemory(path, "the 32x32 tile bitmaps");
      }
   }
   ColourTable table;
   MakeColourTable(table);
   const int tilebytes = STORED_TILE_SIZE * STORED_TILE_SIZE * 3;
   for (int t = 0; t < TILE_COUNT; t++) {
      StoreColumnsDoubled(made[t], &rgb[size_t(t) * tilebytes], STORED_TILE_SIZE,
                          STORED_TILE_SIZE, table);
      tiles[t] = made[t];
   }
   return "";
}

void LoadTLE(const char *path)
{
   std::vector<unsigned char> rgb;
   std::string error = ReadTileSetFile(path, rgb);
   if (error.empty())
      error = MakeTileBay(path, rgb, TileBay);
   if (!error.empty())
      FatalError(error);
   ClassifyTiles();
}

// No lower bound: a tile left of or above the buffer shows the part that the
// library's clipping leaves.
void DrawTile(int x, int y, int tile)
{
   if (x > SCREEN_W_PIXELS - 1 || y > SCREEN_H_PIXELS - 1)
      return;
   if (tile < 0 || tile >= TILE_COUNT || !TileBay[tile])
      return;
   draw_sprite(Buffer, TileBay[tile], x, y);
}

// ---------------------------------------------------------------------------
// VisitLayer
// Visits (cols + 1) x (rows + 1) cells, column by column, handing visit the
// screen position and tile number of each. A cell is found by its flat index
// alone, and only that index is bounded: deliberately, a column past the
// map's right edge shows the start of the next row and one left of the left
// edge the end of the row above. Tile 0 stands in only where the flat index
// falls outside the whole layer.
// ---------------------------------------------------------------------------
template <typename Visit>
static void VisitLayer(const unsigned char *layer, int cx, int cy, int cols, int rows, Visit visit)
{
   int fx = cx % TILE_SIZE;
   int fy = cy % TILE_SIZE;
   int bx = cx / TILE_SIZE;
   int by = cy / TILE_SIZE;
   int64_t cells = int64_t(mapxsize) * mapysize;
   for (int i = 0; i <= cols; i++) {
      for (int j = 0; j <= rows; j++) {
         int64_t k = int64_t(by + j) * mapxsize + (bx + i);
         int sx = TILE_SIZE * i - fx;
         int sy = TILE_SIZE * j - fy;
         visit(sx, sy, (k < 0 || k >= cells) ? 0 : layer[k]);
      }
   }
}

void DrawLayer(const unsigned char *layer, int cx, int cy, int cols, int rows)
{
   VisitLayer(layer, cx, cy, cols, rows, DrawTile);
}

// Made when the tiles load and again by ForgetComposedFrame after they are
// drawn on. The runs keep the bitmap they were made from, so a tile put into
// TileBay by other means, and not classified since, is drawn plainly.
void ClassifyTiles(void)
{
   for (int t = 0; t < TILE_COUNT; t++)
      TileRuns[t] = MakePixelRuns(TileBay[t]);
   TileSerial++;
   ForgetBufferFrame();
}

// DrawTile's bounds, then an empty tile is skipped, an opaque one copied row
// by row and a masked one run by run.
void DrawTileFast(int x, int y, int tile)
{
   if (x > SCREEN_W_PIXELS - 1 || y > SCREEN_H_PIXELS - 1)
      return;
   if (tile < 0 || tile >= TILE_COUNT || !TileBay[tile])
      return;
   const PixelRuns &runs = TileRuns[tile];
   if (runs.picture == TileBay[tile] && CanDrawRuns(Buffer, runs))
      DrawPixelRuns(Buffer, runs, x, y);
   else
      draw_sprite(Buffer, TileBay[tile], x, y);
}

void DrawLayerFast(const unsigned char *layer, int cx, int cy, int cols, int rows)
{
   VisitLayer(layer, cx, cy, cols, rows, DrawTileFast);
}

void ReadLayerCells(const unsigned char *layer, int cx, int cy, LayerCell cells[VIEW_CELLS])
{
   int n = 0;
   VisitLayer(layer, cx, cy, VIEW_COLS, VIEW_ROWS,
              [&](int x, int y, int tile) { cells[n++] = LayerCell{x, y, tile}; });
}

void ReadLayerTiles(const unsigned char *layer, int cx, int cy, unsigned char tiles[VIEW_CELLS])
{
   int n = 0;
   VisitLayer(layer, cx, cy, VIEW_COLS, VIEW_ROWS,
              [&](int, int, int tile) { tiles[n++] = static_cast<unsigned char>(tile); });
}
