#include "paint.h"

#include <cmath>
#include <cstdlib>

// ---------------------------------------------------------------------------
// DrawLine
// Bresenham's line, every pixel from (x0, y0) to (x1, y1).
// ---------------------------------------------------------------------------
void DrawLine(Image &img, int x0, int y0, int x1, int y1, Rgb c)
{
   int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
   int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
   int err = dx + dy;
   for (;;) {
      PutPixel(img, x0, y0, c);
      if (x0 == x1 && y0 == y1)
         break;
      int e2 = 2 * err;
      if (e2 >= dy) {
         err += dy;
         x0 += sx;
      }
      if (e2 <= dx) {
         err += dx;
         y0 += sy;
      }
   }
}

// ---------------------------------------------------------------------------
// FillShadedEllipse
// The ellipse is treated as the silhouette of a ball: each pixel's surface
// normal, against a light from the upper left and front, picks the shade.
// ---------------------------------------------------------------------------
void FillShadedEllipse(Image &img, float cx, float cy, float rx, float ry, const Ramp &ramp)
{
   for (int y = (int)std::floor(cy - ry); y <= (int)std::ceil(cy + ry); y++)
      for (int x = (int)std::floor(cx - rx); x <= (int)std::ceil(cx + rx); x++) {
         float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
         float d = nx * nx + ny * ny;
         if (d > 1)
            continue;
         float nz = std::sqrt(1 - d);
         float light = -0.55f * nx - 0.6f * ny + 0.58f * nz;
         int shade = (int)std::floor((light * 0.5f + 0.5f) * ramp.count * 1.1f);
         PutPixel(img, x, y, RampShade(ramp, shade));
      }
}

void FillShadedRect(Image &img, int x, int y, int w, int h, const Ramp &ramp)
{
   for (int i = 0; i < w; i++) {
      float t = w > 1 ? 1 - (float)i / (w - 1) : 0.5f;
      Rgb c = RampShade(ramp, (int)std::lround(0.2f + t * (ramp.count - 1.4f)));
      for (int j = 0; j < h; j++)
         PutPixel(img, x + i, y + j, c);
   }
}

// Every empty pixel with a drawn neighbour on one of its four sides becomes
// outline; the neighbours are read from the picture as it was before.
void OutlineImage(Image &img, Rgb outline)
{
   Image before = img;
   for (int y = 0; y < img.height; y++)
      for (int x = 0; x < img.width; x++)
         if (!IsDrawn(before, x, y) && (IsDrawn(before, x - 1, y) || IsDrawn(before, x + 1, y) ||
                                        IsDrawn(before, x, y - 1) || IsDrawn(before, x, y + 1)))
            PutPixel(img, x, y, outline);
}

// ---------------------------------------------------------------------------
// FillLeaves
// Each pixel inside a clump takes the light of the nearest clump's surface
// (a ball lit from the upper left) plus a per-leaf flicker, so that the mass
// breaks into small leaves. Near the rim of the mass and here and there
// inside, gaps open where the flicker is low.
// ---------------------------------------------------------------------------
void FillLeaves(Image &img, const LeafClump *clumps, int count, const Ramp &ramp, unsigned seed, float holes)
{
   for (int y = 0; y < img.height; y++)
      for (int x = 0; x < img.width; x++) {
         float best = -1, light = 0;
         for (int i = 0; i < count; i++) {
            float nx = (x + 0.5f - clumps[i].x) / clumps[i].r, ny = (y + 0.5f - clumps[i].y) / clumps[i].r;
            float inside = 1 - (nx * nx + ny * ny);
            if (inside < 0)
               continue;
            float l = -0.5f * nx - 0.65f * ny + 0.55f * std::sqrt(inside);
            if (l > light || best < 0)
               light = l;
            if (inside > best)
               best = inside;
         }
         if (best < 0)
            continue;
         float leaf = Hash01(x / 2, (y + (x / 2) % 2) / 2, seed);    // two-pixel leaves in a staggered grid
         float speck = Hash01(x, y, seed + 1);
         if (speck < holes * (best < 0.25f ? 1.6f : 0.35f))
            continue;
         float level = light * 0.55f + 0.4f + 0.3f * (leaf - 0.5f);
         PutPixel(img, x, y, RampShade(ramp, (int)std::floor(Clamp01(level) * (ramp.count - 0.01f))));
      }
}
