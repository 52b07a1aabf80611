// The collision sheet: the picture Tiled shows for the collision layer. Only
// value 1 blocks in the game, so it is loud; every other value gets a faint
// marker with its number, so that a stray value stands out on the map.
#include "palette.h"
#include "tile_ids.h"
#include "tiles.h"

static const Rgb SolidBorder = {120, 36, 16};   // the solid marker's frame
static const Rgb SolidLight = {244, 120, 48};   // its light stripes
static const Rgb SolidDark = {196, 72, 30};   // its dark stripes
static const Rgb MarkerGrey = {150, 150, 158};   // the other values' frame and plate
static const Rgb DigitInk = {236, 236, 240};   // their digits

// Digits 0 ... 9 in a 3 x 5 font: five rows of three bits, top row first,
// leftmost pixel the high bit.
static const unsigned char Digits[10][5] = {
   {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
   {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}
};

static void DrawDigit(Image &tile, int x, int y, int digit)
{
   for (int row = 0; row < 5; row++)
      for (int col = 0; col < 3; col++)
         if (Digits[digit][row] & (4 >> col))
            PutPixel(tile, x + col, y + row, DigitInk);
}

// Diagonal stripes inside a dark border: opaque over the whole cell.
static Image DrawSolidMarker(void)
{
   Image tile = CreateImage(TILE_PX, TILE_PX);
   for (int y = 0; y < TILE_PX; y++)
      for (int x = 0; x < TILE_PX; x++) {
         bool border = x == 0 || y == 0 || x == TILE_PX - 1 || y == TILE_PX - 1;
         bool stripe = WrapInt(x + y, 6) < 3;
         PutPixel(tile, x, y, border ? SolidBorder : stripe ? SolidLight : SolidDark);
      }
   return tile;
}

// ---------------------------------------------------------------------------
// DrawValueMarker
// A dotted grey frame with the value in the middle on a grey plate; the rest
// of the cell stays clear so the map under it shows.
// ---------------------------------------------------------------------------
static Image DrawValueMarker(int value)
{
   Image tile = CreateImage(TILE_PX, TILE_PX);
   for (int i = 0; i < TILE_PX; i += 2) {
      PutPixel(tile, i, 0, MarkerGrey);
      PutPixel(tile, i, TILE_PX - 1, MarkerGrey);
      PutPixel(tile, 0, i, MarkerGrey);
      PutPixel(tile, TILE_PX - 1, i, MarkerGrey);
   }
   int digits = value >= 100 ? 3 : value >= 10 ? 2 : 1;
   int width = digits * 4 - 1;
   int left = (TILE_PX - width) / 2, top = 5;
   FillRect(tile, left - 1, top - 1, width + 2, 7, MarkerGrey);
   for (int d = digits - 1, v = value; d >= 0; d--, v /= 10)
      DrawDigit(tile, left + d * 4, top, v % 10);
   return tile;
}

Image DrawCollisionSheet(void)
{
   Image sheet = CreateImage(SHEET_PX, SHEET_PX);
   PlaceTile(sheet, COLLISION_SOLID, DrawSolidMarker());
   for (int value = 2; value < SHEET_COLUMNS * SHEET_COLUMNS; value++)
      PlaceTile(sheet, value, DrawValueMarker(value));
   return sheet;
}
