// The front-layer tiles, drawn over the player: foliage with gaps the
// player shows through, the pillar, and the tree (its trunk goes in the back
// layer, its crown in front). Objects of several tiles are drawn as one
// picture and cut up, so that they join.
#include <cmath>

#include "paint.h"
#include "tile_ids.h"
#include "tiles.h"

// Shade ramps of the front layer, darkest first.
static const Ramp Foliage = {5, {{18, 50, 42}, {30, 88, 50}, {56, 128, 52}, {98, 168, 60}, {156, 204, 84}}};
static const Ramp DeepFoliage = {5, {{14, 40, 40}, {24, 70, 48}, {42, 104, 52}, {76, 142, 58}, {126, 180, 72}}};
static const Ramp Bark = {5, {{40, 24, 22}, {70, 44, 32}, {102, 66, 42}, {134, 92, 58}, {166, 122, 78}}};
static const Ramp Marble = {5, {{70, 70, 92}, {120, 118, 136}, {164, 160, 172}, {204, 200, 204}, {236, 232, 228}}};
static const Rgb LeafLine = {14, 34, 32};   // outline of leaves
static const Rgb StoneLine = {34, 32, 48};   // outline of the pillar
static const Rgb BarkLine = {30, 18, 20};   // outline of the trunk

// ---------------------------------------------------------------------------
// DrawCanopy
// A hanging mass of leaves, 2 x 2 tiles, ragged underneath where sprigs
// droop, with gaps through it.
// ---------------------------------------------------------------------------
static void DrawCanopy(Image &sheet)
{
   Image pic = CreateImage(2 * TILE_PX, 2 * TILE_PX);
   static const LeafClump clumps[] = {{9, 8, 8}, {20, 6, 8}, {26, 14, 6}, {6, 17, 6},
                                      {16, 16, 8}, {12, 24, 5}, {22, 23, 5}, {28, 5, 4}};
   FillLeaves(pic, clumps, 8, Foliage, 101, 0.22f);
   static const int sprigs[][3] = {{5, 22, 5}, {10, 28, 3}, {18, 24, 6}, {25, 27, 3}, {29, 19, 4}};
   for (const auto &s : sprigs)
      for (int i = 0; i < s[2]; i++)
         PutPixel(pic, s[0] + (i % 3 == 2), s[1] + i, Foliage.shade[i % 2 ? 2 : 1]);
   OutlineImage(pic, LeafLine);
   static const int ids[] = {TILE_CANOPY_TL, TILE_CANOPY_TR, TILE_CANOPY_BL, TILE_CANOPY_BR};
   PlaceTiles(sheet, ids, 2, 2, pic);
}

// One hanging strand: a stem that sways with y, with a leaf every few rows.
static void DrawStrand(Image &pic, float x, int top, int bottom, float phase)
{
   for (int y = top; y <= bottom; y++) {
      int sx = (int)std::lround(x + 1.2f * std::sin(y * 2 * 3.14159265f / 16 + phase));
      PutPixel(pic, sx, y, Foliage.shade[1]);
      if ((y + (int)(phase * 4)) % 5 == 0) {
         int side = (y / 5) % 2 ? 1 : -1;
         PutPixel(pic, sx + side, y, Foliage.shade[3]);
         PutPixel(pic, sx + 2 * side, y + 1, Foliage.shade[2]);
         PutPixel(pic, sx + side, y + 1, Foliage.shade[2]);
      }
   }
}

// ---------------------------------------------------------------------------
// DrawVines
// Three strands down a column of three tiles: a leafy tuft where they hang
// from above, then strands whose sway repeats every 16 rows (so the middle
// tile stacks), then tips of different lengths.
// ---------------------------------------------------------------------------
static void DrawVines(Image &sheet)
{
   Image pic = CreateImage(TILE_PX, 3 * TILE_PX);
   DrawStrand(pic, 3.5f, 0, 44, 0.0f);
   DrawStrand(pic, 8.5f, 0, 38, 2.0f);
   DrawStrand(pic, 12.5f, 0, 41, 4.0f);
   static const LeafClump tuft[] = {{3, 1, 3.5f}, {9, 0, 4}, {14, 2, 3}};
   FillLeaves(pic, tuft, 3, Foliage, 111, 0.1f);
   OutlineImage(pic, LeafLine);
   Image mid = CropImage(pic, 0, TILE_PX, TILE_PX, TILE_PX);
   for (int y = 0; y < TILE_PX; y++)
      for (int x = 0; x < TILE_PX; x++) {
         ErasePixel(pic, x, TILE_PX + y);
         if (IsDrawn(mid, x, y))
            PutPixel(pic, x, TILE_PX + y, GetPixel(mid, x, y));
      }
   static const int ids[] = {TILE_VINE_TOP, TILE_VINE_MID, TILE_VINE_END};
   PlaceTiles(sheet, ids, 1, 3, pic);
}

// Tall grass: long blades that arch out from the ground, with gaps between.
static Image DrawTallGrass(void)
{
   Image t = CreateImage(TILE_PX, TILE_PX);
   static const int blades[][3] = {{2, 9, -2}, {4, 14, 1}, {6, 11, -1}, {8, 15, 2},
                                   {10, 10, -2}, {12, 13, 2}, {14, 8, 1}};
   for (const auto &b : blades)
      for (int i = 0; i < b[1]; i++) {
         int x = b[0] + (b[2] * i * i) / (b[1] * b[1]);
         PutPixel(t, x, TILE_PX - 1 - i, Foliage.shade[i > b[1] - 4 ? 4 : i > b[1] / 2 ? 3 : 2]);
      }
   OutlineImage(t, LeafLine);
   return t;
}

// ---------------------------------------------------------------------------
// DrawFern
// A fern: fronds that curve out from the root, with leaflets along them.
// ---------------------------------------------------------------------------
static Image DrawFern(void)
{
   Image t = CreateImage(TILE_PX, TILE_PX);
   static const float fronds[][2] = {{-1.2f, 7}, {-0.55f, 10}, {0.05f, 12}, {0.6f, 10}, {1.25f, 7}};
   for (const auto &f : fronds)
      for (int i = 0; i <= (int)f[1]; i++) {
         float u = i / f[1];
         float x = 8 + f[0] * i * (0.6f + 0.5f * u), y = TILE_PX - 1 - i * (1 - 0.5f * u * u * std::fabs(f[0]));
         PutPixel(t, (int)x, (int)y, Foliage.shade[2]);
         if (i % 2 == 1 && i > 1) {
            PutPixel(t, (int)x - 1, (int)y - 1, Foliage.shade[3]);
            PutPixel(t, (int)x + 1, (int)y - 1, Foliage.shade[4]);
         }
      }
   OutlineImage(t, LeafLine);
   return t;
}

// The low bush of the front layer: three tiles of leaves, open at the top.
static void DrawFrontBush(Image &sheet)
{
   Image pic = CreateImage(3 * TILE_PX, TILE_PX);
   static const LeafClump clumps[] = {{6, 13, 5}, {14, 10, 6.5f}, {23, 12, 6}, {31, 9, 6.5f},
                                      {39, 12, 6}, {45, 14, 3.5f}};
   FillLeaves(pic, clumps, 6, DeepFoliage, 121, 0.3f);
   OutlineImage(pic, LeafLine);
   static const int ids[] = {TILE_FRONT_BUSH_L, TILE_FRONT_BUSH_M, TILE_FRONT_BUSH_R};
   PlaceTiles(sheet, ids, 3, 1, pic);
}

// ---------------------------------------------------------------------------
// DrawPillar
// A slender fluted column: a capital of two slabs on top, a shaft eight
// pixels wide whose fluting repeats in every shaft tile, and a stepped
// plinth; a chipped notch and the open sides let the player show through.
// ---------------------------------------------------------------------------
static void DrawPillar(Image &sheet)
{
   Image top = CreateImage(TILE_PX, TILE_PX), shaft = CreateImage(TILE_PX, TILE_PX);
   Image base = CreateImage(TILE_PX, TILE_PX);
   static const int flutes[8] = {3, 4, 2, 3, 2, 1, 2, 0};   // shade per shaft column
   for (int y = 0; y < TILE_PX; y++)
      for (int i = 0; i < 8; i++) {
         PutPixel(shaft, 4 + i, y, Marble.shade[flutes[i]]);
         if (y >= 6)
            PutPixel(top, 4 + i, y, Marble.shade[flutes[i]]);
         if (y <= 9)
            PutPixel(base, 4 + i, y, Marble.shade[flutes[i]]);
      }
   for (int y = 9; y <= 11; y++)
      for (int x = 9; x <= 11; x++)
         if (x - 9 + (y - 9) < 3)
            ErasePixel(shaft, x + 0, y);            // a chip knocked out of the edge
   FillShadedRect(top, 1, 1, 14, 3, Marble);
   FillShadedRect(top, 3, 4, 10, 2, Marble);
   FillRect(top, 1, 1, 14, 1, Marble.shade[4]);
   FillShadedRect(base, 3, 10, 10, 2, Marble);
   FillShadedRect(base, 1, 12, 14, 4, Marble);
   FillRect(base, 1, 12, 14, 1, Marble.shade[4]);
   FillRect(base, 3, 10, 10, 1, Marble.shade[3]);
   OutlineImage(top, StoneLine);
   OutlineImage(shaft, StoneLine);
   OutlineImage(base, StoneLine);
   PlaceTile(sheet, TILE_PILLAR_TOP, top);
   PlaceTile(sheet, TILE_PILLAR_SHAFT, shaft);
   PlaceTile(sheet, TILE_PILLAR_BASE, base);
}

// The bark shade at (x, y) of a trunk whose left edge is at left, width w:
// ridges that run up the trunk, lit on the left.
static Rgb BarkAt(int x, int y, int left, int w)
{
   float u = (x - left + 0.5f) / w;
   float ridge = PeriodicNoise(x * 8.0f, y * 2.0f, 128, 8, 131);
   float level = 0.8f - 0.6f * u + (ridge > 0.62f ? -0.3f : ridge < 0.25f ? 0.15f : 0);
   return RampShade(Bark, (int)std::floor(Clamp01(level) * (Bark.count - 0.01f)));
}

// ---------------------------------------------------------------------------
// DrawTree
// The trunk (ten pixels wide, repeating up), its foot spreading into roots,
// and a crown of 3 x 2 tiles whose bottom middle lets the trunk and two
// boughs into the leaves.
// ---------------------------------------------------------------------------
static void DrawTree(Image &sheet)
{
   Image trunk = CreateImage(TILE_PX, TILE_PX), roots = CreateImage(TILE_PX, TILE_PX);
   for (int y = 0; y < TILE_PX; y++)
      for (int x = 3; x < 13; x++)
         PutPixel(trunk, x, y, BarkAt(x, y, 3, 10));
   for (int y = 0; y < TILE_PX; y++) {
      float spread = y < 9 ? 0 : (y - 9) * (y - 9) / 7.0f;
      int left = 3 - (int)spread, right = 13 + (int)spread;
      for (int x = left; x < right; x++)
         PutPixel(roots, x, y, BarkAt(x, y, left, right - left));
   }
   PutPixel(roots, 7, 15, Bark.shade[0]);
   PutPixel(roots, 8, 14, Bark.shade[0]);
   OutlineImage(trunk, BarkLine);
   OutlineImage(roots, BarkLine);
   PlaceTile(sheet, TILE_TRUNK, trunk);
   PlaceTile(sheet, TILE_TRUNK_ROOTS, roots);

   Image crown = CreateImage(3 * TILE_PX, 2 * TILE_PX);
   for (int y = 20; y < 2 * TILE_PX; y++)
      for (int x = 19; x < 29; x++)
         PutPixel(crown, x, y, BarkAt(x, y, 19, 10));
   DrawLine(crown, 20, 24, 12, 18, Bark.shade[1]);
   DrawLine(crown, 20, 25, 12, 19, Bark.shade[2]);
   DrawLine(crown, 27, 23, 36, 17, Bark.shade[1]);
   DrawLine(crown, 27, 24, 36, 18, Bark.shade[2]);
   static const LeafClump clumps[] = {{12, 14, 9}, {24, 9, 10}, {36, 13, 9}, {7, 22, 5},
                                      {41, 21, 5}, {18, 20, 6}, {31, 19, 6}, {24, 4, 4}};
   FillLeaves(crown, clumps, 8, Foliage, 141, 0.25f);
   OutlineImage(crown, LeafLine);
   static const int ids[] = {TILE_CROWN_TL, TILE_CROWN_TM, TILE_CROWN_TR,
                             TILE_CROWN_BL, TILE_CROWN_BM, TILE_CROWN_BR};
   PlaceTiles(sheet, ids, 3, 2, crown);
}

void DrawFrontTiles(Image &sheet)
{
   DrawCanopy(sheet);
   DrawVines(sheet);
   PlaceTile(sheet, TILE_TALL_GRASS, DrawTallGrass());
   PlaceTile(sheet, TILE_FERN, DrawFern());
   DrawFrontBush(sheet);
   DrawPillar(sheet);
   DrawTree(sheet);
}
