// The background: a sky in dithered bands, clouds, three ranges of hills and
// mountains that pale into the sky with distance, and a forest line in front.
// Every shape is a function of x with period 640 (sines with a whole number
// of cycles across the picture, or features placed modulo 640), so column 639
// runs on into column 0.
#include "background.h"

#include <cmath>

#include "palette.h"

static const float Pi = 3.14159265f;   // radians in half a turn

// Shade ramps of the picture, darkest first: sky, clouds, the three ranges and the two lines of firs.
static const Ramp Sky = {6, {{52, 86, 168}, {70, 110, 190}, {94, 138, 208}, {124, 166, 222}, {158, 194, 232}, {196, 220, 238}}};
static const Ramp CloudWhite = {4, {{150, 172, 212}, {186, 206, 232}, {222, 234, 246}, {250, 252, 255}}};
static const Ramp FarRange = {4, {{104, 122, 182}, {130, 152, 204}, {166, 186, 224}, {228, 236, 248}}};
static const Ramp MidRange = {4, {{72, 112, 142}, {88, 132, 150}, {110, 154, 160}, {140, 178, 170}}};
static const Ramp NearHills = {4, {{44, 92, 86}, {58, 112, 90}, {78, 136, 92}, {108, 162, 98}}};
static const Ramp FarForest = {4, {{40, 84, 82}, {52, 102, 88}, {68, 124, 94}, {96, 150, 102}}};
static const Ramp Forest = {5, {{18, 44, 46}, {26, 62, 56}, {38, 82, 64}, {56, 108, 70}, {84, 136, 80}}};

// A sine with a whole number of cycles across the picture.
static float Wave(int x, int cycles, float phase)
{
   return std::sin(2 * Pi * cycles * x / BACKGROUND_W + phase);
}

// A sharp-topped ridge of the given number of peaks across the picture, 0 ... 1.
static float Peaks(int x, int cycles, float phase)
{
   float s = std::fabs(std::sin(Pi * cycles * x / BACKGROUND_W + phase));
   return 1 - s;
}

// ---------------------------------------------------------------------------
// BandLevel
// Turns a smooth 0 ... 1 gradient into flat bands of the ramp's shades, with
// only a short dithered stretch where one band gives way to the next.
// ---------------------------------------------------------------------------
static float BandLevel(float t, int shades)
{
   float pos = Clamp01(t) * (shades - 1);
   float low = std::floor(pos);
   float frac = Clamp01(((pos - low) - 0.3f) / 0.4f);
   return (low + frac) / (shades - 1);
}

static void DrawSky(Image &img)
{
   for (int y = 0; y < BACKGROUND_H; y++)
      for (int x = 0; x < BACKGROUND_W; x++) {
         float t = std::pow(y / 170.0f, 1.3f);
         PutPixel(img, x, y, RampDither(Sky, BandLevel(t, Sky.count), x, y));
      }
}

// One cloud: a bank of round puffs on a flat base, lit from the upper left.
struct Cloud {
   int x, y;       // pixels: the middle of its flat base
   int width;      // pixels across
   int height;     // pixels up from the base to the tallest puff
   unsigned seed;  // shapes its puffs
};

// ---------------------------------------------------------------------------
// DrawCloud
// The puffs are circles along the bank, tallest in the middle; a pixel's
// shade comes from where it sits in its puff (upper left light, lower right
// dark) and from its height above the base.
// ---------------------------------------------------------------------------
static void DrawCloud(Image &img, const Cloud &c)
{
   enum { PUFFS = 7 };
   float px[PUFFS], py[PUFFS], pr[PUFFS];
   for (int i = 0; i < PUFFS; i++) {
      float u = (i + 0.5f) / PUFFS - 0.5f;
      pr[i] = c.height * (0.55f + 0.45f * (1 - 4 * u * u)) * (0.75f + 0.35f * Hash01(i, 0, c.seed));
      px[i] = c.x + u * (c.width - pr[i]);
      py[i] = c.y - pr[i] * 0.55f;
   }
   for (int y = c.y - 2 * c.height; y <= c.y; y++)
      for (int dx = -c.width; dx <= c.width; dx++) {
         float best = -1;
         float light = 0;
         for (int i = 0; i < PUFFS; i++) {
            float ox = c.x + dx + 0.5f - px[i], oy = y + 0.5f - py[i];
            float inside = 1 - std::sqrt(ox * ox + oy * oy) / pr[i];
            if (inside > best) {
               best = inside;
               light = 0.55f - 0.45f * (ox * 0.5f + oy) / pr[i];
            }
         }
         if (best < 0)
            continue;
         light -= 0.35f * Clamp01((y - (c.y - c.height * 0.35f)) / (c.height * 0.35f));
         int x = WrapInt(c.x + dx, BACKGROUND_W);
         PutPixel(img, x, y, RampDither(CloudWhite, BandLevel(light, CloudWhite.count), x, y));
      }
}

static void DrawClouds(Image &img)
{
   static const Cloud clouds[] = {
      {60, 52, 90, 22, 1}, {250, 34, 60, 14, 2}, {420, 70, 120, 26, 3}, {590, 40, 70, 16, 4},
      {160, 104, 70, 12, 5}, {360, 118, 50, 9, 6}, {520, 110, 64, 11, 7},
   };
   for (const Cloud &c : clouds)
      DrawCloud(img, c);
}

// The heights (rows of the skyline) of the three ranges at column x.
static float FarSkyline(int x)
{
   return 150 - 46 * Peaks(x, 5, 0.4f) - 22 * Peaks(x, 9, 1.3f) - 10 * Wave(x, 3, 0.7f);
}

static float MidSkyline(int x)
{
   return 168 - 16 * Wave(x, 2, 2.1f) - 10 * Wave(x, 5, 0.3f) - 5 * Wave(x, 11, 1.7f);
}

static float NearSkyline(int x)
{
   return 186 - 10 * Wave(x, 3, 4.0f) - 6 * Wave(x, 7, 2.2f) - 3 * Wave(x, 13, 0.9f);
}

// ---------------------------------------------------------------------------
// DrawFarRange
// Mountains lit from the left: the side of each slope that rises to the
// right faces the light; snow above a line that wavers with x.
// ---------------------------------------------------------------------------
static void DrawFarRange(Image &img)
{
   for (int x = 0; x < BACKGROUND_W; x++) {
      float top = FarSkyline(x);
      float slope = FarSkyline(WrapInt(x - 1, BACKGROUND_W)) - FarSkyline(WrapInt(x + 1, BACKGROUND_W));
      float gully = 0.25f * Wave(x, 40, 0.0f) + 0.15f * Wave(x, 67, 1.0f);
      for (int y = (int)top; y < BACKGROUND_H; y++) {
         float depth = y - top;
         float light = 0.5f + 0.5f * std::tanh(3 * (slope + gully)) - depth * 0.006f;
         bool snow = y < 112 + 6 * Wave(x, 17, 0.5f) && depth < 10 + 8 * Hash01(x / 3, 0, 61);
         float level = snow ? 0.75f + 0.25f * light : 0.15f + 0.5f * light;
         PutPixel(img, x, y, RampDither(FarRange, BandLevel(level, FarRange.count), x, y));
      }
   }
}

// ---------------------------------------------------------------------------
// DrawHills
// A range of rounded hills: lighter along the crest, darkening down the slope.
// ---------------------------------------------------------------------------
static void DrawHills(Image &img, const Ramp &ramp, float (*skyline)(int), float fall)
{
   for (int x = 0; x < BACKGROUND_W; x++) {
      float top = skyline(x);
      float slope = skyline(WrapInt(x - 1, BACKGROUND_W)) - skyline(WrapInt(x + 1, BACKGROUND_W));
      for (int y = (int)top; y < BACKGROUND_H; y++) {
         float depth = y - top;
         float level = 0.75f - depth * fall + 0.25f * std::tanh(slope * 1.5f);
         if (depth < 1)
            level = 1.0f;                          // a rim of light on the crest
         PutPixel(img, x, y, RampDither(ramp, BandLevel(level, ramp.count), x, y));
      }
   }
}

// ---------------------------------------------------------------------------
// DrawFir
// One fir of a forest line: three tiers, each a triangle wider than the one
// above, lit on the left; its point at (x, top), its foot on row base, the
// ground below it filled to the bottom of the picture.
// ---------------------------------------------------------------------------
static void DrawFir(Image &img, const Ramp &ramp, int x, int top, int base, int halfwidth, float dark)
{
   int height = base - top;
   for (int y = top; y < BACKGROUND_H; y++) {
      float t = (float)(y - top) / height;
      float tier = std::fmod(t * 3, 1.0f);
      int w = (int)(halfwidth * (0.35f + 0.65f * t) * (0.35f + 0.65f * tier) + 0.5f);
      if (y >= base)
         w = halfwidth + 2;
      for (int dx = -w; dx <= w; dx++) {
         float side = dx / (w + 0.5f);
         float level = 0.6f - 0.4f * side - 0.25f * (tier < 0.15f) - dark - 0.35f * Clamp01((y - base) / 16.0f);
         if (dx == -w && y < base)
            level += 0.3f;
         int px = WrapInt(x + dx, BACKGROUND_W);
         PutPixel(img, px, y, RampDither(ramp, BandLevel(level, ramp.count), px, y));
      }
   }
}

// Two lines of firs: a paler one behind, a darker one in front.
static void DrawForest(Image &img)
{
   enum { TREES = 40 };   // per line, evenly spaced round the period, each nudged a little
   for (int line = 0; line < 2; line++)
      for (int i = 0; i < TREES; i++) {
         int x = i * BACKGROUND_W / TREES + (int)(8 * Hash01(i, line, 81)) + line * 7;
         int height = 18 + (int)(16 * Hash01(i, line + 2, 82)) + (int)(5 * Wave(x, 2, 0.0f)) + line * 4;
         int base = 204 + line * 10 + (int)(4 * Hash01(i, line + 4, 83));
         const Ramp &ramp = line == 0 ? FarForest : Forest;
         DrawFir(img, ramp, x, base - height, base, 5 + (int)(3 * Hash01(i, line + 6, 84)), line == 0 ? 0.0f : 0.1f);
      }
}

Image DrawBackground(void)
{
   Image img = CreateImage(BACKGROUND_W, BACKGROUND_H);
   DrawSky(img);
   DrawClouds(img);
   DrawFarRange(img);
   DrawHills(img, MidRange, MidSkyline, 0.012f);
   DrawHills(img, NearHills, NearSkyline, 0.02f);
   DrawForest(img);
   return img;
}
