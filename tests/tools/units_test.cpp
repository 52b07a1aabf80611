// Places as the tools name them: Tiled's pixels and cells first, world
// pixels beside them.
#include <gtest/gtest.h>

#include <string>

#include "reach/reach.h"
#include "asset/units.h"

// Odd world pixels fall between two Tiled pixels, negative ones in the cells
// left of and above the map, and a Tiled object's fraction stays exact.
TEST(Units, PositionsNameTiledsPixelsAndCellsBesideTheWorlds)
{
   struct { double x, y; const char *text; } cases[] = {
      {320, 240, "Tiled (160, 120), cell (10, 7); world (320, 240)"},
      {0, 0, "Tiled (0, 0), cell (0, 0); world (0, 0)"},
      {31, 32, "Tiled (15.5, 16), cell (0, 1); world (31, 32)"},
      {-1, -33, "Tiled (-0.5, -16.5), cell (-1, -2); world (-1, -33)"},
      {320.5, 239.25, "Tiled (160.25, 119.625), cell (10, 7); world (320.5, 239.25)"},
      {4480, 960, "Tiled (2240, 480), cell (140, 30); world (4480, 960)"},
   };
   for (const auto &c : cases)
      EXPECT_EQ(FormatPosition(c.x, c.y), c.text);
}

TEST(Units, ColumnsAreasAndDistancesNameBothUnits)
{
   EXPECT_EQ(FormatColumn(1234), "Tiled 617, column 38; world 1234");
   EXPECT_EQ(FormatColumn(-40), "Tiled -20, column -2; world -40");
   struct { ReachRect rect; const char *text; } areas[] = {
      {{4480, 576, 32, 96}, "Tiled (2240, 288, 16 x 48), cells (140, 18) to (140, 20); world (4480, 576, 32 x 96)"},
      {{30, 0, 4, 1}, "Tiled (15, 0, 2 x 0.5), cells (0, 0) to (1, 0); world (30, 0, 4 x 1)"},
   };
   for (const auto &c : areas)
      EXPECT_EQ(FormatArea(c.rect), c.text);
   EXPECT_EQ(FormatDistance(272), "136.0 Tiled pixels (272.0 world pixels)");
}
