#include "reach/picture.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "asset/png.h"
#include "game/screen.h"
#include "level/camera.h"
#include "level/map.h"
#include "level/tiles.h"
#include "runtime/buffer.h"

const ReachColour ReachTint = {255, 0, 200};
const ReachColour ReachTrail = {255, 235, 0};
const ReachColour ReachStart = {0, 230, 60};
const ReachColour ReachGoal = {255, 30, 30};
const ReachColour ReachNear = {0, 200, 255};

enum {
   TINT_PERCENT = 45,   // share of the tint in a reached pixel
   MARK_RADIUS = 4,     // half the side of the start's square and the cross, picture pixels
   OUTLINE_RADIUS = 7   // half the side of a start object's outline, picture pixels
};

// The level's size in world pixels, and the picture's, kept together for the
// scaling between them.
struct Scale {
   int64_t worldw, worldh;   // world pixels
   int width, height;        // picture pixels
};

void ReachPictureSize(int &width, int &height)
{
   int64_t w = int64_t(mapxsize) * TILE_SIZE, h = int64_t(mapysize) * TILE_SIZE;
   double scale = std::min({1.0, double(REACH_PICTURE_WIDTH) / double(w),
                            double(REACH_PICTURE_HEIGHT) / double(h)});
   width = std::max(1, int(double(w) * scale + 0.5));
   height = std::max(1, int(double(h) * scale + 0.5));
}

static Scale MakeScale(void)
{
   Scale s;
   s.worldw = int64_t(mapxsize) * TILE_SIZE;
   s.worldh = int64_t(mapysize) * TILE_SIZE;
   ReachPictureSize(s.width, s.height);
   return s;
}

// The picture pixel that shows world pixel (x, y); false when it lies
// outside the level.
static bool ToPicture(const Scale &s, int64_t x, int64_t y, int &px, int &py)
{
   if (x < 0 || y < 0 || x >= s.worldw || y >= s.worldh)
      return false;
   px = int(x * s.width / s.worldw);
   py = int(y * s.height / s.worldh);
   return true;
}

// The same, held to the picture's edge for points outside the level.
static void ClampToPicture(const Scale &s, int64_t x, int64_t y, int &px, int &py)
{
   px = py = 0;
   x = std::clamp<int64_t>(x, 0, s.worldw - 1);
   y = std::clamp<int64_t>(y, 0, s.worldh - 1);
   ToPicture(s, x, y, px, py);
}

// ---------------------------------------------------------------------------
// DrawLevelBackground
// in:  the installed background; the world pixel at a screen's top-left
// out: Buffer holds that screen's part of one background laid under the
//      whole level. The game fixes the background to the screen (and moves
//      it at half the camera's speed), so drawing it screen by screen would
//      start it afresh at every screen's edge, a seam every 480 world pixels
//      down and 640 across. Here it wraps left to right at its own size, as
//      in the game, and reaches from the level's top to its bottom: on a
//      level of one screen's height or less row for row as the game shows
//      it, on a taller one drawn taller, its sky at the top and its ground
//      at the foot, each world row showing the background's row at the same
//      share of the height.
// ---------------------------------------------------------------------------
static void DrawLevelBackground(const Scale &s, int64_t cx, int64_t cy)
{
   int64_t height = std::max<int64_t>(s.worldh, background->h);   // world rows the background covers
   int column = int(cx % BACKGROUND_WRAP);
   int first = std::min(int(SCREEN_W_PIXELS), BACKGROUND_WRAP - column);   // columns before the wrap
   for (int y = 0; y < SCREEN_H_PIXELS; y++) {
      int row = int(std::min<int64_t>((cy + y) * background->h / height, background->h - 1));
      blit(background, Buffer, column, row, 0, y, first, 1);
      if (first < SCREEN_W_PIXELS)
         blit(background, Buffer, 0, row, first, y, SCREEN_W_PIXELS - first, 1);
   }
}

// ---------------------------------------------------------------------------
// DrawLevel
// in:  the installed map, TileBay and background; Buffer
// out: image holds the level as the game draws it, screen by screen with the
//      camera at each screen's corner (the background as DrawLevelBackground
//      lays it, back tiles, front tiles), each picture pixel the mean of the
//      world pixels it covers
// ---------------------------------------------------------------------------
static void DrawLevel(const Scale &s, RgbaImage &image)
{
   std::vector<uint32_t> sums(size_t(s.width) * s.height * 4, 0);
   int keptx = camerax, kepty = cameray;
   for (int64_t cy = 0; cy < s.worldh; cy += SCREEN_H_PIXELS)
      for (int64_t cx = 0; cx < s.worldw; cx += SCREEN_W_PIXELS) {
         CenterCamera(int(cx) + SCREEN_W_PIXELS / 2, int(cy) + SCREEN_H_PIXELS / 2);
         DrawLevelBackground(s, cx, cy);
         DrawLayer(EntityLayer, camerax, cameray, VIEW_COLS, VIEW_ROWS);
         DrawLayer(ForegroundLayer, camerax, cameray, VIEW_COLS, VIEW_ROWS);
         int w = int(std::min<int64_t>(SCREEN_W_PIXELS, s.worldw - cx));
         int h = int(std::min<int64_t>(SCREEN_H_PIXELS, s.worldh - cy));
         for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
               int px = 0, py = 0;
               ToPicture(s, cx + x, cy + y, px, py);
               int c = getpixel(Buffer, x, y);
               uint32_t *sum = &sums[(size_t(py) * s.width + px) * 4];
               sum[0] += getr(c);
               sum[1] += getg(c);
               sum[2] += getb(c);
               sum[3]++;
            }
      }
   camerax = keptx;
   cameray = kepty;
   image.width = s.width;
   image.height = s.height;
   image.rgba.assign(sums.size(), 255);
   for (size_t i = 0; i < sums.size(); i += 4) {
      uint32_t n = std::max<uint32_t>(sums[i + 3], 1);
      for (int k = 0; k < 3; k++)
         image.rgba[i + k] = (unsigned char)(sums[i + k] / n);
   }
}

static void PutColour(RgbaImage &image, int x, int y, const ReachColour &colour)
{
   if (x < 0 || y < 0 || x >= image.width || y >= image.height)
      return;
   unsigned char *p = &image.rgba[(size_t(y) * image.width + x) * 4];
   p[0] = colour.r;
   p[1] = colour.g;
   p[2] = colour.b;
}

static void TintPixel(RgbaImage &image, int x, int y)
{
   unsigned char *p = &image.rgba[(size_t(y) * image.width + x) * 4];
   const unsigned char tint[3] = {ReachTint.r, ReachTint.g, ReachTint.b};
   for (int k = 0; k < 3; k++)
      p[k] = (unsigned char)((p[k] * (100 - TINT_PERCENT) + tint[k] * TINT_PERCENT) / 100);
}

// Every picture pixel that shows at least one body position found.
static void TintPositions(const Scale &s, const ReachSearch &search, RgbaImage &image)
{
   std::vector<bool> reached(size_t(s.width) * s.height, false);
   for (const ReachPoint &point : ListReachPositions(search)) {
      int px, py;
      if (ToPicture(s, point.x, point.y, px, py))
         reached[size_t(py) * s.width + px] = true;
   }
   for (int y = 0; y < s.height; y++)
      for (int x = 0; x < s.width; x++)
         if (reached[size_t(y) * s.width + x])
            TintPixel(image, x, y);
}

// A line two pixels thick from (x0, y0) to (x1, y1), by Bresenham's steps.
static void DrawLine(RgbaImage &image, int x0, int y0, int x1, int y1, const ReachColour &colour)
{
   int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
   int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
   int error = dx + dy;
   for (;;) {
      PutColour(image, x0, y0, colour);
      PutColour(image, x0 + 1, y0, colour);
      PutColour(image, x0, y0 + 1, colour);
      PutColour(image, x0 + 1, y0 + 1, colour);
      if (x0 == x1 && y0 == y1)
         return;
      int twice = 2 * error;
      if (twice >= dy) {
         error += dy;
         x0 += sx;
      }
      if (twice <= dx) {
         error += dx;
         y0 += sy;
      }
   }
}

static void DrawOutline(const Scale &s, RgbaImage &image, const ReachRect &rect, const ReachColour &colour)
{
   int x0, y0, x1, y1;
   ClampToPicture(s, rect.x, rect.y, x0, y0);
   ClampToPicture(s, int64_t(rect.x) + rect.w - 1, int64_t(rect.y) + rect.h - 1, x1, y1);
   DrawLine(image, x0, y0, x1, y0, colour);
   DrawLine(image, x1, y0, x1, y1, colour);
   DrawLine(image, x1, y1, x0, y1, colour);
   DrawLine(image, x0, y1, x0, y0, colour);
}

// ---------------------------------------------------------------------------
// DrawStartObjects
// Each start object as a square outline around its place: around the
// start's filled square where it belongs, alone where it promises a start
// the game never makes. Places outside the level are held to its edge.
// ---------------------------------------------------------------------------
static void DrawStartObjects(const Scale &s, const std::vector<MarkedPoint> &starts, RgbaImage &image)
{
   for (const MarkedPoint &start : starts) {
      int px, py;
      ClampToPicture(s, int64_t(std::clamp(start.x, -1e9, 1e9)), int64_t(std::clamp(start.y, -1e9, 1e9)), px, py);
      int x0 = px - OUTLINE_RADIUS, y0 = py - OUTLINE_RADIUS, x1 = px + OUTLINE_RADIUS, y1 = py + OUTLINE_RADIUS;
      DrawLine(image, x0, y0, x1, y0, ReachStart);
      DrawLine(image, x1, y0, x1, y1, ReachStart);
      DrawLine(image, x1, y1, x0, y1, ReachStart);
      DrawLine(image, x0, y1, x0, y0, ReachStart);
   }
}

// ---------------------------------------------------------------------------
// DrawMarks
// The path as a line through every body position along it, the start as a
// filled square, the goal as an outline and, when the goal was not reached,
// a cross on the nearest point found.
// ---------------------------------------------------------------------------
static void DrawMarks(const Scale &s, const ReachSearch &search, const std::vector<ReachPoint> &trail,
                      RgbaImage &image)
{
   for (size_t i = 1; i < trail.size(); i++) {
      ReachPoint a = trail[i - 1], b = trail[i];
      int ax, ay, bx, by;
      ClampToPicture(s, a.x, a.y, ax, ay);
      ClampToPicture(s, b.x, b.y, bx, by);
      DrawLine(image, ax, ay, bx, by, ReachTrail);
   }
   int px, py;
   ClampToPicture(s, search.start.x, search.start.y, px, py);
   for (int y = -MARK_RADIUS; y <= MARK_RADIUS; y++)
      for (int x = -MARK_RADIUS; x <= MARK_RADIUS; x++)
         PutColour(image, px + x, py + y, ReachStart);
   if (!search.options.hasgoal)
      return;
   DrawOutline(s, image, search.options.goal, ReachGoal);
   if (search.outcome == REACH_REACHED || search.nearest == REACH_NO_STATE)
      return;
   ReachPoint near = ReachStatePoint(search, search.nearest);
   ClampToPicture(s, near.x, near.y, px, py);
   DrawLine(image, px - MARK_RADIUS, py - MARK_RADIUS, px + MARK_RADIUS, py + MARK_RADIUS, ReachNear);
   DrawLine(image, px - MARK_RADIUS, py + MARK_RADIUS, px + MARK_RADIUS, py - MARK_RADIUS, ReachNear);
}

std::string WriteReachPicture(const char *path, const ReachSearch &search, const std::vector<ReachPoint> &trail,
                              const std::vector<MarkedPoint> &starts)
{
   if (!Buffer)
      CreateBuffer();
   Scale s = MakeScale();
   RgbaImage image;
   DrawLevel(s, image);
   TintPositions(s, search, image);
   DrawStartObjects(s, starts, image);
   DrawMarks(s, search, trail, image);
   return WritePngFile(path, image);
}
