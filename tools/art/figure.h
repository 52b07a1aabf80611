// A figure canvas: shapes are drawn as materials with a light value, then
// turned into shaded pixel art in one step, with a dark outline round the
// silhouette and darker seams where a part overlaps one behind it.
#pragma once

#include <vector>

#include "image.h"

struct Vec {
   float x, y;
};

Vec AddVec(Vec a, Vec b);                      // a + b
Vec SubVec(Vec a, Vec b);                      // a - b
Vec ScaleVec(Vec a, float s);                  // a * s
Vec AngleVec(float angle, float length);       // length along angle (radians, 0 = +x, pi/2 = down)
float VecLength(Vec a);                        // |a|
Vec SolveJoint(Vec root, Vec target, float upper, float lower, float bend);  // Where the middle joint of a two-bone limb goes; bend +1 or -1 picks the side
Vec ReachEnd(Vec root, Vec target, float reach);   // target, or the point toward it that reach allows

// What the figure's pixels are made of; each has its own ramp of shades.
enum FigureMaterial {
   FM_NONE, FM_SKIN, FM_HAIR, FM_TUNIC, FM_SCARF, FM_TROUSERS, FM_BOOTS,
   FM_BELT, FM_BUCKLE, FM_EYE, FM_DUST, FM_STREAK, FM_COUNT
};

// The canvas: per pixel the material, the light (-1 dark ... 1 bright) and
// the part that drew it (parts drawn later lie in front).
struct Figure {
   int width, height;                    // pixels
   std::vector<unsigned char> material;  // FigureMaterial per pixel
   std::vector<float> light;             // per pixel
   std::vector<int> part;                // per pixel: the part's number, negative for parts without seams; 0 for none
   int parts;                            // parts begun so far
   bool seams;                           // whether the part being drawn leaves a dark seam on the parts behind it
};

Figure CreateFigure(int width, int height);                     // An empty canvas
void BeginPart(Figure &f, bool seams);                          // Start a new part in front of all drawn so far
void DrawCapsule(Figure &f, Vec a, Vec b, float ra, float rb, int material, float shade);  // A rounded limb from a to b, radii ra to rb, lit as a tube
void DrawCapsuleBand(Figure &f, Vec a, Vec b, float ra, float rb, int material, float shade, float from, float to, int bandmaterial);  // The same, with the stretch from ... to (0 ... 1 along it) in bandmaterial
void DrawBall(Figure &f, Vec c, float rx, float ry, int material, float shade);  // An ellipse lit as a ball
void DrawBallAbove(Figure &f, Vec c, float r, int material, float shade, Vec linepoint, Vec normal);  // A ball cut to the side of a line away from normal
void DrawFlatPixel(Figure &f, int x, int y, int material, float light);  // One pixel of a material at a fixed light
Image RenderFigure(const Figure &f);                            // The shaded, outlined picture
