/*
 * Builds the tile sheet in memory, each picture replacing the whole 16x16 cell that its tile
 * number selects.
 */
#include "tiles.h"

#include "palette.h"

void PlaceTile(Image &sheet, int id, const Image &tile)
{
   // Tile 83 is column 3, row 5, so its cell starts at pixel (48, 80).
   int left = id % SHEET_COLUMNS * TILE_PX, top = id / SHEET_COLUMNS * TILE_PX;
   for (int y = 0; y < TILE_PX; y++)
      for (int x = 0; x < TILE_PX; x++) {
         // Undrawn pixels are erased, not skipped, so nothing placed earlier in the cell shows
         // through.
         if (IsDrawn(tile, x, y))
            PutPixel(sheet, left + x, top + y, GetPixel(tile, x, y));
         else
            ErasePixel(sheet, left + x, top + y);
      }
}

void PlaceTiles(Image &sheet, const int *ids, int cols, int rows, const Image &picture)
{
   // With two columns, the lower left piece (r 1, c 0) takes ids[2].
   for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++)
         PlaceTile(sheet, ids[r * cols + c],
                   CropImage(picture, c * TILE_PX, r * TILE_PX, TILE_PX, TILE_PX));
}

Image DrawTileSheet(void)
{
   Image sheet = CreateImage(SHEET_PX, SHEET_PX);
   DrawMaterialTiles(sheet);
   DrawEarthVariantTiles(sheet);
   DrawDecorationTiles(sheet);
   DrawFrontTiles(sheet);
   return sheet;
}
