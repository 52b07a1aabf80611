#include "level/layerform.h"

#include <allegro.h>

#include <cstring>

#include "runtime/buffer.h"

// The tiles' runs can be placed whole: each of its own bitmap, 32x32, in
// two-byte pixels of Buffer's depth.
static bool TileDrawable(const PixelRuns &runs, BITMAP *tile, int depth)
{
   return tile && runs.picture == tile && runs.kind != RUNS_NONE && runs.depth == depth &&
          runs.bytes == 2 && runs.w == TILE_SIZE && runs.h == TILE_SIZE;
}

// A new layer, new tiles or another depth: nothing made is kept.
static void StartLayerForm(LayerForm &form, const unsigned char *layer, int depth)
{
   form.layer = layer;
   form.w = mapxsize;
   form.h = mapysize;
   form.depth = depth;
   form.classified = TileSerial;
   std::memcpy(form.tiles, TileBay, sizeof form.tiles);
   form.toolarge = int64_t(mapxsize) * mapysize * TILE_SIZE * TILE_SIZE * 2 > LAYER_FORM_BYTES;
   form.bytes = 0;
   form.rows.assign(form.toolarge ? 0 : size_t(mapysize), CellRowForm{});
}

static bool SameLayer(const LayerForm &form, const unsigned char *layer, int depth)
{
   return form.layer == layer && form.w == mapxsize && form.h == mapysize &&
          form.depth == depth && form.classified == TileSerial &&
          std::memcmp(form.tiles, TileBay, sizeof form.tiles) == 0;
}

// Pixel row r of every cell in the row shares the row above it, so the
// whole world row equals the one above.
static bool RowRepeats(const CellRowForm &row, int r)
{
   if (r == 0)
      return false;
   for (unsigned char t : row.cells)
      if (TileRuns[t].rows[r] != TileRuns[t].rows[r - 1])
         return false;
   return true;
}

// Pixel row r of one cell's tile, its runs appended; a run starting where
// the last one ends joins it, as their pixels lie one after the other.
static void AppendTileRow(CellRowForm &row, const PixelRuns &tile, int r, int left)
{
   const uint16_t *src = reinterpret_cast<const uint16_t *>(tile.rows[r]);
   PixelRun whole = {0, uint16_t(TILE_SIZE)};
   const PixelRun *run = tile.kind == RUNS_OPAQUE ? &whole : tile.runs.data() + tile.rowstart[r];
   const PixelRun *last = tile.kind == RUNS_OPAQUE ? &whole + 1 : tile.runs.data() + tile.rowstart[r + 1];
   for (; run < last; run++) {
      int32_t x = left + run->x;
      if (row.runs.size() > row.begin[r] && row.runs.back().end == x)
         row.runs.back().end += run->length;
      else
         row.runs.push_back(LevelRun{x, x + run->length, uint32_t(row.pixels.size())});
      row.pixels.insert(row.pixels.end(), src + run->x, src + run->x + run->length);
   }
}

static size_t RowBytes(const CellRowForm &row)
{
   return row.runs.size() * sizeof(LevelRun) + row.pixels.size() * 2 + row.bycell.size() * 4;
}

// Pixel row r's first run ending right of each cell's left edge, so a
// screen row finds its first run without a search.
static void IndexByCell(CellRowForm &row, int r, int w)
{
   row.index[r] = uint32_t(row.bycell.size());
   uint32_t k = row.begin[r];
   for (int c = 0; c < w; c++) {
      while (k < row.end[r] && row.runs[k].end <= c * TILE_SIZE)
         k++;
      row.bycell.push_back(k);
   }
}

// ---------------------------------------------------------------------------
// MakeCellRow
// in:  the layer's row of cells y; every tile drawable by its runs
// out: false when a tile is not, or the form grows past its bound;
//      else the row made from the layer's cells as they stand
// ---------------------------------------------------------------------------
static bool MakeCellRow(LayerForm &form, int y)
{
   CellRowForm &row = form.rows[size_t(y)];
   form.bytes -= RowBytes(row);
   row = CellRowForm{};
   row.cells.assign(form.layer + size_t(y) * form.w, form.layer + size_t(y + 1) * form.w);
   for (unsigned char t : row.cells)
      if (!TileDrawable(TileRuns[t], TileBay[t], form.depth))
         return false;
   for (int r = 0; r < TILE_SIZE; r++) {
      if (RowRepeats(row, r)) {
         row.begin[r] = row.begin[r - 1];
         row.end[r] = row.end[r - 1];
         row.index[r] = row.index[r - 1];
         continue;
      }
      row.begin[r] = uint32_t(row.runs.size());
      for (int c = 0; c < form.w; c++)
         if (TileRuns[row.cells[size_t(c)]].kind != RUNS_EMPTY)
            AppendTileRow(row, TileRuns[row.cells[size_t(c)]], r, c * TILE_SIZE);
      row.end[r] = uint32_t(row.runs.size());
      IndexByCell(row, r, form.w);
   }
   form.bytes += RowBytes(row);
   if (form.bytes > LAYER_FORM_BYTES) {
      form.toolarge = true;   // runs finer than the bound allows: drawn by tiles from now on
      form.rows.clear();
      return false;
   }
   row.made = true;
   return true;
}

// ---------------------------------------------------------------------------
// PrepareLayerForm
// The form draws what DrawLayer draws only where every cell DrawLayer draws
// for the camera lies inside the map by its column and row: there the flat
// index is the cell's own, the screen shows world columns cx ... cx + 639
// and rows cy ... cy + 479, and no tile 0 stands in for a missing cell. The
// rows of cells in view are checked against the layer every frame, so a
// cell changed by any means is made anew before it is drawn.
// ---------------------------------------------------------------------------
int PrepareLayerForm(LayerForm &form, const unsigned char *layer, int cx, int cy, int depth)
{
   if (!layer || cx < 0 || cy < 0 || (cx + SCREEN_W_PIXELS - 1) / TILE_SIZE >= mapxsize ||
       (cy + SCREEN_H_PIXELS - 1) / TILE_SIZE >= mapysize)
      return 0;
   if (!SameLayer(form, layer, depth))
      StartLayerForm(form, layer, depth);
   if (form.toolarge)
      return 0;
   for (int y = cy / TILE_SIZE; y <= (cy + SCREEN_H_PIXELS - 1) / TILE_SIZE; y++) {
      const CellRowForm &row = form.rows[size_t(y)];
      bool current = row.made && std::memcmp(row.cells.data(), layer + size_t(y) * form.w,
                                             size_t(form.w)) == 0;
      if (!current && !MakeCellRow(form, y))
         return 0;
   }
   return -1;
}
