#include "palette.h"

#include <cmath>

Rgb RampShade(const Ramp &ramp, int index)
{
   if (index < 0)
      index = 0;
   if (index >= ramp.count)
      index = ramp.count - 1;
   return ramp.shade[index];
}

// The level falls between two shades; the fraction past the lower one is
// compared with the pixel's dither threshold, so gradients come out as the
// checker and line patterns of hand-dithered pixel art.
Rgb RampDither(const Ramp &ramp, float level, int x, int y)
{
   float pos = Clamp01(level) * (ramp.count - 1);
   int low = (int)std::floor(pos);
   float frac = pos - low;
   return RampShade(ramp, frac > BayerThreshold(x, y) ? low + 1 : low);
}

unsigned HashInts(int x, int y, unsigned seed)
{
   unsigned h = seed * 0x9E3779B9u;
   h ^= (unsigned)x * 0x85EBCA6Bu;
   h = (h << 13) | (h >> 19);
   h ^= (unsigned)y * 0xC2B2AE35u;
   h ^= h >> 16;
   h *= 0x7FEB352Du;
   h ^= h >> 15;
   h *= 0x846CA68Bu;
   h ^= h >> 16;
   return h;
}

float Hash01(int x, int y, unsigned seed)
{
   return (HashInts(x, y, seed) >> 8) / 16777216.0f;
}

float BayerThreshold(int x, int y)
{
   static const int bayer[4][4] = {
      { 0,  8,  2, 10},
      {12,  4, 14,  6},
      { 3, 11,  1,  9},
      {15,  7, 13,  5}
   };
   return (bayer[WrapInt(y, 4)][WrapInt(x, 4)] + 0.5f) / 16.0f;
}

// ---------------------------------------------------------------------------
// PeriodicNoise
// Value noise on a lattice of cells scale pixels wide; lattice points are
// hashed modulo period / scale, so the pattern repeats every period pixels
// (period must be a multiple of scale).
// ---------------------------------------------------------------------------
float PeriodicNoise(float x, float y, int period, float scale, unsigned seed)
{
   int cells = (int)std::lround(period / scale);
   float fx = x / scale, fy = y / scale;
   int x0 = (int)std::floor(fx), y0 = (int)std::floor(fy);
   float tx = fx - x0, ty = fy - y0;
   tx = tx * tx * (3 - 2 * tx);
   ty = ty * ty * (3 - 2 * ty);
   float a = Hash01(WrapInt(x0, cells), WrapInt(y0, cells), seed);
   float b = Hash01(WrapInt(x0 + 1, cells), WrapInt(y0, cells), seed);
   float c = Hash01(WrapInt(x0, cells), WrapInt(y0 + 1, cells), seed);
   float d = Hash01(WrapInt(x0 + 1, cells), WrapInt(y0 + 1, cells), seed);
   return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Clamp01(float v)
{
   return v < 0 ? 0 : (v > 1 ? 1 : v);
}

int WrapInt(int v, int period)
{
   int m = v % period;
   return m < 0 ? m + period : m;
}
