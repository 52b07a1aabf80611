// Drawing helpers for the hand-placed objects: lines, lit round shapes,
// outlines and leafy masses, all on Image pictures.
#pragma once

#include "image.h"
#include "palette.h"

void DrawLine(Image &img, int x0, int y0, int x1, int y1, Rgb c);   // A one-pixel line, both ends included
void FillShadedEllipse(Image &img, float cx, float cy, float rx, float ry, const Ramp &ramp);  // An ellipse lit from the upper left, in the ramp's shades
void FillShadedRect(Image &img, int x, int y, int w, int h, const Ramp &ramp);  // A box lit on its left, shaded on its right, across the ramp
void OutlineImage(Image &img, Rgb outline);                         // Draw outline on every empty pixel beside a drawn one

// A round cluster of leaves in a leafy mass.
struct LeafClump {
   float x, y;     // pixels: the centre
   float r;        // pixels: the radius
};

void FillLeaves(Image &img, const LeafClump *clumps, int count, const Ramp &ramp, unsigned seed, float holes);  // Leaves over the clumps, lit from the upper left; holes (0 ... 1) opens gaps to see through
