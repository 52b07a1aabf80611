#include "asset/units.h"

#include <cmath>
#include <cstdio>

#include "reach/reach.h"

// A number as short as it is exact: whole numbers without a point, halves
// and finer fractions with up to three decimals, and the far-off values a
// hand-edited object may hold in exponent form.
static std::string Number(double value)
{
   char text[64];
   value += 0.0;   // -0 reads as 0
   if (!(std::fabs(value) < 1e12))
      std::snprintf(text, sizeof text, "%g", value);
   else if (value == std::floor(value))
      std::snprintf(text, sizeof text, "%.0f", value);
   else {
      std::snprintf(text, sizeof text, "%.3f", value);
      std::string trimmed = text;
      trimmed.erase(trimmed.find_last_not_of('0') + 1);
      return trimmed;
   }
   return text;
}

// The cell across or down that holds world pixel coordinate v.
static std::string Cell(double v)
{
   return Number(std::floor(v / TILE_SIZE));
}

std::string FormatPosition(double x, double y)
{
   return FormatTiledPosition(x, y) + "; world (" + Number(x) + ", " + Number(y) + ")";
}

std::string FormatTiledPosition(double x, double y)
{
   return "Tiled (" + Number(x / WORLD_PER_TILED) + ", " + Number(y / WORLD_PER_TILED) + "), cell (" + Cell(x) +
          ", " + Cell(y) + ")";
}

std::string FormatColumn(double x)
{
   return "Tiled " + Number(x / WORLD_PER_TILED) + ", column " + Cell(x) + "; world " + Number(x);
}

// ---------------------------------------------------------------------------
// FormatArea
// The rectangle's corner and size in each unit, and the cells from the one
// holding its top-left pixel to the one holding its bottom-right pixel.
// ---------------------------------------------------------------------------
std::string FormatArea(const ReachRect &rect)
{
   double x = rect.x, y = rect.y, w = rect.w, h = rect.h;
   auto box = [](double x, double y, double w, double h) {
      return "(" + Number(x) + ", " + Number(y) + ", " + Number(w) + " x " + Number(h) + ")";
   };
   return "Tiled " + box(x / WORLD_PER_TILED, y / WORLD_PER_TILED, w / WORLD_PER_TILED, h / WORLD_PER_TILED) +
          ", cells (" + Cell(x) + ", " + Cell(y) + ") to (" + Cell(x + w - 1) + ", " + Cell(y + h - 1) +
          "); world " + box(x, y, w, h);
}

std::string FormatDistance(double pixels)
{
   char text[96];
   std::snprintf(text, sizeof text, "%.1f Tiled pixels (%.1f world pixels)", pixels / WORLD_PER_TILED, pixels);
   return text;
}
