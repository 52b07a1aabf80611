// A picture layer as one whole-level picture: every tile placed as DrawLayer
// places it, and each world pixel row's drawn pixels as runs merged across
// neighbouring tiles, so that a screen row is a search for the camera's
// column and a few long copies. Made a row of cells at a time, when a frame
// first shows that row, and made anew when its cells or the tiles change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/map.h"
#include "level/tiles.h"

struct BITMAP;

// One stretch of drawn pixels in a world pixel row.
struct LevelRun {
   int32_t x, end;    // world columns, pixels; end is one past the last
   uint32_t pixel;    // index of its first pixel in its cell row's pixels
};

// One row of cells of a layer, its 32 pixel rows as runs.
struct CellRowForm {
   bool made;                          // made from cells, with the form's tiles
   std::vector<unsigned char> cells;   // the layer's cells it was made from
   uint32_t begin[TILE_SIZE];          // pixel row r's runs: runs[begin[r]] ... runs[end[r] - 1]
   uint32_t end[TILE_SIZE];            // (a row equal to the one above shares its runs)
   uint32_t index[TILE_SIZE];          // pixel row r's first run by cell column c: runs[bycell[index[r] + c]]
   std::vector<LevelRun> runs;         // left to right, row after row
   std::vector<uint32_t> bycell;       // per row, for each cell column, its first run ending right of the cell's left edge
   std::vector<uint16_t> pixels;       // every run's pixels, run after run
};

// The whole-level form of one layer, for the tiles it was made with.
struct LayerForm {
   const unsigned char *layer;         // the layer it is of; null before the first frame
   int w, h;                           // the layer's size, cells
   int depth;                          // Buffer's colour depth, bits
   unsigned classified;                // TileSerial when made
   BITMAP *tiles[TILE_COUNT];          // TileBay when made
   bool toolarge;                      // its picture or its runs pass LAYER_FORM_BYTES: never used
   size_t bytes;                       // the made rows' runs and pixels
   std::vector<CellRowForm> rows;      // by row of cells
};

enum { LAYER_FORM_BYTES = 32 << 20 };   // the most one layer's whole picture, and its made form, may take, bytes

int PrepareLayerForm(LayerForm &form, const unsigned char *layer, int cx, int cy, int depth);  // Bring form up to date for what camera (cx, cy) shows of layer; -1 when it then draws exactly what DrawLayer would, else 0

// ---------------------------------------------------------------------------
// FindLevelRuns
// in:  a form PrepareLayerForm has made for the view; a world row wy and a
//      world column left that it shows
// out: the row's first run ending right of left; end, one past its last
//      run; pixels, the pixels its runs index
// ---------------------------------------------------------------------------
inline const LevelRun *FindLevelRuns(const LayerForm &form, int wy, int left, const LevelRun *&end,
                                     const uint16_t *&pixels)
{
   const CellRowForm &row = form.rows[size_t(wy / TILE_SIZE)];
   const int r = wy % TILE_SIZE;
   const LevelRun *runs = row.runs.data();
   const LevelRun *run = runs + row.bycell[row.index[r] + size_t(left / TILE_SIZE)];
   end = runs + row.end[r];
   pixels = row.pixels.data();
   while (run < end && run->end <= left)
      run++;
   return run;
}
