// Colours, shade ramps and the deterministic noise that textures the art.
#pragma once

#include "image.h"

enum { RAMP_MAX = 6 };   // shades a ramp can hold

// The shades of one material, darkest first.
struct Ramp {
   int count;              // shades in use, 1 ... RAMP_MAX
   Rgb shade[RAMP_MAX];    // index 0 darkest
};

Rgb RampShade(const Ramp &ramp, int index);          // One shade, the index clamped to the ramp
Rgb RampDither(const Ramp &ramp, float level, int x, int y);   // The shade for level (0 = darkest, 1 = lightest), ordered-dithered between shades
unsigned HashInts(int x, int y, unsigned seed);      // A well-mixed 32-bit hash of (x, y, seed)
float Hash01(int x, int y, unsigned seed);           // The hash as a number in [0, 1)
float BayerThreshold(int x, int y);                  // The 4x4 ordered-dither threshold of (x, y), in (0, 1)
float PeriodicNoise(float x, float y, int period, float scale, unsigned seed);  // Smooth value noise in [0, 1) that repeats every period pixels both ways
float Clamp01(float v);                              // v limited to 0 ... 1
int WrapInt(int v, int period);                      // v modulo period, never negative
