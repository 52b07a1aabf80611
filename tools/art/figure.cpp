#include "figure.h"

#include <cmath>

#include "palette.h"

Vec AddVec(Vec a, Vec b) { return Vec{a.x + b.x, a.y + b.y}; }
Vec SubVec(Vec a, Vec b) { return Vec{a.x - b.x, a.y - b.y}; }
Vec ScaleVec(Vec a, float s) { return Vec{a.x * s, a.y * s}; }
Vec AngleVec(float angle, float length) { return Vec{std::cos(angle) * length, std::sin(angle) * length}; }
float VecLength(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// ---------------------------------------------------------------------------
// SolveJoint
// The triangle root-joint-end with sides upper and lower: the joint lies off
// the line root-target to the side bend picks (+1 turns the line's direction
// a quarter clockwise on screen, -1 the other way). A target out of reach
// straightens the limb toward it.
// ---------------------------------------------------------------------------
Vec SolveJoint(Vec root, Vec target, float upper, float lower, float bend)
{
   Vec d = SubVec(target, root);
   float dist = VecLength(d);
   float lo = std::fabs(upper - lower) + 0.01f, hi = upper + lower - 0.01f;
   if (dist < 1e-4f)
      d = Vec{0, 1}, dist = 1;
   Vec u = ScaleVec(d, 1 / dist);
   dist = dist < lo ? lo : (dist > hi ? hi : dist);
   float cosa = (upper * upper + dist * dist - lower * lower) / (2 * upper * dist);
   cosa = cosa < -1 ? -1 : (cosa > 1 ? 1 : cosa);
   float sina = std::sqrt(1 - cosa * cosa);
   Vec perp = Vec{-u.y, u.x};
   return AddVec(root, AddVec(ScaleVec(u, upper * cosa), ScaleVec(perp, -upper * sina * bend)));
}

Vec ReachEnd(Vec root, Vec target, float reach)
{
   Vec d = SubVec(target, root);
   float dist = VecLength(d);
   if (dist <= reach)
      return target;
   return AddVec(root, ScaleVec(d, reach / dist));
}

Figure CreateFigure(int width, int height)
{
   Figure f;
   f.width = width;
   f.height = height;
   f.material.assign((size_t)width * height, FM_NONE);
   f.light.assign((size_t)width * height, 0.0f);
   f.part.assign((size_t)width * height, 0);
   f.parts = 0;
   f.seams = false;
   return f;
}

void BeginPart(Figure &f, bool seams)
{
   f.parts++;
   f.seams = seams;
}

static void Plot(Figure &f, int x, int y, int material, float light)
{
   if (x < 0 || y < 0 || x >= f.width || y >= f.height)
      return;
   size_t i = (size_t)y * f.width + x;
   f.material[i] = (unsigned char)material;
   f.light[i] = light;
   f.part[i] = f.seams ? f.parts : -f.parts;
}

// The light on a surface whose normal, seen from the front, leans (nx, ny)
// across the picture; the light comes from the upper left and the front.
static float SurfaceLight(float nx, float ny)
{
   float d = nx * nx + ny * ny;
   float nz = d < 1 ? std::sqrt(1 - d) : 0;
   return -0.52f * nx - 0.6f * ny + 0.6f * nz;
}

// ---------------------------------------------------------------------------
// DrawCapsuleBand
// Every pixel within the interpolated radius of the segment a-b: its normal
// points from the nearest point of the segment, so the limb is lit as a
// rounded tube with round ends.
// ---------------------------------------------------------------------------
void DrawCapsuleBand(Figure &f, Vec a, Vec b, float ra, float rb, int material, float shade, float from, float to, int bandmaterial)
{
   Vec ab = SubVec(b, a);
   float len2 = ab.x * ab.x + ab.y * ab.y;
   float rmax = ra > rb ? ra : rb;
   int x0 = (int)std::floor((a.x < b.x ? a.x : b.x) - rmax), x1 = (int)std::ceil((a.x > b.x ? a.x : b.x) + rmax);
   int y0 = (int)std::floor((a.y < b.y ? a.y : b.y) - rmax), y1 = (int)std::ceil((a.y > b.y ? a.y : b.y) + rmax);
   for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++) {
         Vec p = {x + 0.5f, y + 0.5f};
         float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
         t = t < 0 ? 0 : (t > 1 ? 1 : t);
         Vec v = SubVec(p, AddVec(a, ScaleVec(ab, t)));
         float r = ra + (rb - ra) * t;
         if (VecLength(v) > r)
            continue;
         int m = t >= from && t <= to ? bandmaterial : material;
         Plot(f, x, y, m, SurfaceLight(v.x / r, v.y / r) + shade);
      }
}

void DrawCapsule(Figure &f, Vec a, Vec b, float ra, float rb, int material, float shade)
{
   DrawCapsuleBand(f, a, b, ra, rb, material, shade, 2, 2, material);
}

void DrawBall(Figure &f, Vec c, float rx, float ry, int material, float shade)
{
   for (int y = (int)std::floor(c.y - ry); y <= (int)std::ceil(c.y + ry); y++)
      for (int x = (int)std::floor(c.x - rx); x <= (int)std::ceil(c.x + rx); x++) {
         float nx = (x + 0.5f - c.x) / rx, ny = (y + 0.5f - c.y) / ry;
         if (nx * nx + ny * ny <= 1)
            Plot(f, x, y, material, SurfaceLight(nx, ny) + shade);
      }
}

void DrawBallAbove(Figure &f, Vec c, float r, int material, float shade, Vec linepoint, Vec normal)
{
   for (int y = (int)std::floor(c.y - r); y <= (int)std::ceil(c.y + r); y++)
      for (int x = (int)std::floor(c.x - r); x <= (int)std::ceil(c.x + r); x++) {
         float nx = (x + 0.5f - c.x) / r, ny = (y + 0.5f - c.y) / r;
         float side = (x + 0.5f - linepoint.x) * normal.x + (y + 0.5f - linepoint.y) * normal.y;
         if (nx * nx + ny * ny <= 1 && side <= 0)
            Plot(f, x, y, material, SurfaceLight(nx, ny) + shade);
      }
}

void DrawFlatPixel(Figure &f, int x, int y, int material, float light)
{
   Plot(f, x, y, material, light);
}

// -------------------------
// The shades of each material, darkest first.
static const Ramp MaterialRamps[FM_COUNT] = {
   {1, {{0, 0, 0}}},
   {4, {{124, 62, 54}, {188, 106, 78}, {234, 158, 114}, {252, 206, 164}}},   // skin
   {4, {{58, 32, 34}, {102, 58, 44}, {148, 90, 54}, {192, 134, 76}}},        // hair
   {4, {{26, 34, 86}, {40, 66, 146}, {62, 108, 198}, {118, 168, 232}}},      // tunic
   {4, {{100, 20, 40}, {170, 36, 48}, {224, 74, 58}, {250, 138, 94}}},       // scarf
   {4, {{64, 54, 58}, {116, 100, 84}, {162, 144, 110}, {204, 188, 146}}},     // trousers
   {4, {{58, 32, 30}, {100, 58, 42}, {146, 94, 58}, {190, 134, 84}}},        // boots
   {3, {{44, 28, 26}, {82, 52, 38}, {120, 80, 52}}},                         // belt
   {3, {{160, 116, 34}, {232, 196, 78}, {255, 244, 164}}},                   // buckle
   {1, {{32, 18, 34}}},                                                      // eye
   {4, {{150, 132, 112}, {186, 170, 148}, {216, 206, 188}, {242, 236, 224}}},// dust
   {3, {{176, 206, 236}, {214, 232, 248}, {250, 252, 255}}},                 // speed streak
};
static const Rgb FigureOutline = {32, 18, 34};   // round the whole silhouette

// The light value's shade in a ramp: four bands, the brightest narrow.
static int ShadeOfLight(float light, int shades)
{
   int index = light > 0.8f ? 3 : light > 0.42f ? 2 : light > 0.0f ? 1 : 0;
   return index * (shades - 1) / 3;
}

// ---------------------------------------------------------------------------
// RenderFigure
// Shade every drawn pixel; a pixel beside one of a seamed part in front of
// its own takes its material's darkest shade, so that limbs read against the
// body while keeping their own light. Then the silhouette gets its outline.
// ---------------------------------------------------------------------------
Image RenderFigure(const Figure &f)
{
   Image img = CreateImage(f.width, f.height);
   for (int y = 0; y < f.height; y++)
      for (int x = 0; x < f.width; x++) {
         size_t i = (size_t)y * f.width + x;
         int m = f.material[i];
         if (m == FM_NONE)
            continue;
         const Ramp &ramp = MaterialRamps[m];
         int shade = ShadeOfLight(f.light[i], ramp.count);
         static const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
         int self = f.part[i] < 0 ? -f.part[i] : f.part[i];
         for (int k = 0; k < 4; k++) {
            int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= f.width || ny >= f.height)
               continue;
            size_t j = (size_t)ny * f.width + nx;
            if (f.material[j] != FM_NONE && f.part[j] > self)
               shade = 0;                         // the seam: a part in front of this one begins here
         }
         PutPixel(img, x, y, ramp.shade[shade]);
      }
   Image outlined = img;
   for (int y = 0; y < f.height; y++)
      for (int x = 0; x < f.width; x++)
         if (!IsDrawn(img, x, y) &&
             (IsDrawn(img, x - 1, y) || IsDrawn(img, x + 1, y) || IsDrawn(img, x, y - 1) || IsDrawn(img, x, y + 1)))
            PutPixel(outlined, x, y, FigureOutline);
   return outlined;
}
