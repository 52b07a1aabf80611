// The earth variants: the inner earth tile with a stone, roots or a darker
// patch drawn into it. Everything keeps two pixels clear of the left, right
// and bottom edges (roots alone reach the top, where the grass they feed
// lies, and a damp patch over two tiles crosses the edge between its
// halves), so a variant joins its plain neighbours as seamlessly as the plain
// tile joins itself.
#include <cmath>

#include "paint.h"
#include "tile_ids.h"
#include "tiles.h"

static const Ramp RootBrown = {3, {{70, 40, 30}, {134, 90, 56}, {184, 138, 90}}};
// The darker greys of Pebble: stones in the earth catch no bright light.
static const Ramp StoneGrey = {3, {{66, 52, 54}, {112, 100, 96}, {156, 146, 134}}};

// Index of c in ramp, or -1 when it is none of its shades.
static int ShadeIndex(const Ramp &ramp, Rgb c)
{
   for (int i = 0; i < ramp.count; i++)
      if (ramp.shade[i].r == c.r && ramp.shade[i].g == c.g && ramp.shade[i].b == c.b)
         return i;
   return -1;
}

// ---------------------------------------------------------------------------
// ShadeDown
// Darken the pixel at (x, y) by amount shades of its own ramp (earth or
// stone), the fraction ordered-dithered; colours of neither ramp are kept.
// ---------------------------------------------------------------------------
static void ShadeDown(Image &tile, int x, int y, float amount)
{
   if (!IsDrawn(tile, x, y) || amount <= 0)
      return;
   float whole = std::floor(amount);
   int steps = (int)whole + (amount - whole > BayerThreshold(x, y) ? 1 : 0);
   Rgb c = GetPixel(tile, x, y);
   for (const Ramp *ramp : {&Earth, &Pebble}) {
      int index = ShadeIndex(*ramp, c);
      if (index >= 0) {
         PutPixel(tile, x, y, RampShade(*ramp, index - steps));
         return;
      }
   }
}

// ---------------------------------------------------------------------------
// DarkPatch
// A soft blob of damper earth centred at (cx, cy): darkest, by depth shades,
// in its middle and fading out over its ragged rim. A patch over two tiles
// side by side is drawn into each with the tile's left edge at left in the
// patch's pixels, so the halves meet.
// ---------------------------------------------------------------------------
static void DarkPatch(Image &tile, int left, float cx, float cy, float rx, float ry, float depth,
                      unsigned seed)
{
   for (int y = 0; y < TILE_PX; y++)
      for (int x = 0; x < TILE_PX; x++) {
         float nx = (left + x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
         float rim = PeriodicNoise(left + x, y, 64, 4, seed) - 0.5f;
         float d = std::sqrt(nx * nx + ny * ny) + 0.3f * rim;
         ShadeDown(tile, x, y, Clamp01((1.0f - d) * 1.8f) * depth);
      }
}

// ---------------------------------------------------------------------------
// SetStone
// A stone lit from the upper left, with a dark rim where it meets the earth
// and its shadow on the earth below and to the right.
// ---------------------------------------------------------------------------
static void SetStone(Image &tile, float cx, float cy, float rx, float ry)
{
   Image stone = CreateImage(TILE_PX, TILE_PX);
   FillShadedEllipse(stone, cx, cy, rx, ry, StoneGrey);
   for (int y = 0; y < TILE_PX; y++)
      for (int x = 0; x < TILE_PX; x++)
         if (!IsDrawn(stone, x, y) && IsDrawn(stone, x - 1, y - 1))
            ShadeDown(tile, x, y, 1.5f);           // the shadow
   OutlineImage(stone, Earth.shade[0]);
   BlitImage(tile, stone, 0, 0);
}

// One root: a chain of points from the top edge down, thick for its first
// thick segments, then a line of one pixel.
struct RootPath {
   int points;
   int thick;
   int at[6][2];   // x, y
};

// ---------------------------------------------------------------------------
// GrowRoot
// The root in its middle shade, lit on its left, the earth beside it in
// shade (deepest to its right); thick segments are two pixels wide.
// ---------------------------------------------------------------------------
static void GrowRoot(Image &tile, const RootPath &root)
{
   Image body = CreateImage(TILE_PX, TILE_PX);
   for (int i = 0; i + 1 < root.points; i++) {
      const int *a = root.at[i], *b = root.at[i + 1];
      DrawLine(body, a[0], a[1], b[0], b[1], RootBrown.shade[1]);
      if (i < root.thick)
         DrawLine(body, a[0] + 1, a[1], b[0] + 1, b[1], RootBrown.shade[1]);
   }
   for (int y = 0; y < TILE_PX; y++)
      for (int x = 0; x < TILE_PX; x++) {
         if (!IsDrawn(body, x, y))
            continue;
         if (!IsDrawn(body, x - 1, y))
            PutPixel(body, x, y, RootBrown.shade[2]);
         else if (!IsDrawn(body, x + 1, y))
            PutPixel(body, x, y, RootBrown.shade[0]);
      }
   for (int y = 0; y < TILE_PX; y++)
      for (int x = 0; x < TILE_PX; x++)
         if (!IsDrawn(body, x, y) && (IsDrawn(body, x - 1, y) || IsDrawn(body, x + 1, y)))
            ShadeDown(tile, x, y, IsDrawn(body, x - 1, y) ? 2.0f : 1.0f);
   BlitImage(tile, body, 0, 0);
}

static void DrawRoots(Image &tile)
{
   static const RootPath roots[] = {
      {6, 3, {{5, 0}, {6, 3}, {5, 6}, {6, 9}, {4, 12}, {3, 13}}},
      {3, 0, {{6, 6}, {9, 8}, {11, 11}}},
      {4, 1, {{11, 0}, {12, 2}, {13, 4}, {12, 6}}},
   };
   for (const RootPath &root : roots)
      GrowRoot(tile, root);
}

static void DrawRootlets(Image &tile)
{
   static const RootPath roots[] = {
      {5, 1, {{9, 0}, {9, 3}, {10, 5}, {12, 8}, {12, 10}}},
      {3, 0, {{9, 3}, {7, 5}, {5, 6}}},
      {3, 0, {{3, 0}, {3, 2}, {2, 4}}},
   };
   for (const RootPath &root : roots)
      GrowRoot(tile, root);
}

// ---------------------------------------------------------------------------
// DrawEarthVariantTiles
// Each variant starts from the plain inner earth already on the sheet.
// ---------------------------------------------------------------------------
void DrawEarthVariantTiles(Image &sheet)
{
   int plain = GRASS_BASE + MASK_UP + MASK_RIGHT + MASK_DOWN + MASK_LEFT;
   Image earth = CropImage(sheet, plain % SHEET_COLUMNS * TILE_PX, plain / SHEET_COLUMNS * TILE_PX,
                           TILE_PX, TILE_PX);
   for (int id = EARTH_VARIANTS; id < EARTH_VARIANTS_END; id++) {
      Image tile = earth;
      switch (id) {
      case TILE_EARTH_STONE:
         SetStone(tile, 7.5f, 8.0f, 4.5f, 3.2f);
         break;
      case TILE_EARTH_PEBBLES:
         SetStone(tile, 4.5f, 5.5f, 2.2f, 1.7f);
         SetStone(tile, 10.5f, 8.5f, 2.8f, 2.0f);
         SetStone(tile, 6.0f, 11.5f, 1.6f, 1.3f);
         break;
      case TILE_EARTH_ROOTS:
         DrawRoots(tile);
         break;
      case TILE_EARTH_ROOTLETS:
         DrawRootlets(tile);
         break;
      case TILE_EARTH_DARK:
         DarkPatch(tile, 0, 8.0f, 8.0f, 5.5f, 5.0f, 1.2f, 61);
         break;
      case TILE_EARTH_DARK_STONE:
         DarkPatch(tile, 0, 7.5f, 8.0f, 5.5f, 5.0f, 1.2f, 62);
         SetStone(tile, 8.5f, 9.5f, 3.0f, 2.0f);
         break;
      case TILE_EARTH_DAMP_L:
         DarkPatch(tile, 0, 16.0f, 8.0f, 14.0f, 6.5f, 1.3f, 63);
         break;
      case TILE_EARTH_DAMP_R:
         DarkPatch(tile, TILE_PX, 16.0f, 8.0f, 14.0f, 6.5f, 1.3f, 63);
         break;
      }
      PlaceTile(sheet, id, tile);
   }
}
