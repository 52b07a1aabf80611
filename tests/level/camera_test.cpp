#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/camera.h"
#include "players/player.h"
#include "runtime/input.h"
#include "support/headless.h"

namespace {

void UseOpenMap(int width, int height)
{
   UseMap(std::vector<std::string>(height, std::string(width, '.')));
}

}  // namespace

TEST(SetCamera, FollowsThePlayerAndHoldsBackAtTheEdges)
{
   StartHeadless();
   struct Case {
      int cells_x, cells_y;   // map size
      int x, y;               // player
      int camx, camy;
   };
   const Case cases[] = {
      // 40 x 30 cells: 1280 x 960 pixels
      {40, 30, 320, 240, 0, 0},
      {40, 30, 321, 241, 1, 1},
      {40, 30, 640, 500, 320, 260},
      {40, 30, 990, 900, 640, 480},
      {40, 30, 1279, 959, 640, 480},
      {40, 30, 0, 0, 0, 0},
      {40, 30, 1280, 960, 640, 480},
      {40, 30, 960, 720, 640, 480},
      {40, 30, 100, 500, 0, 260},
      {40, 30, 700, 100, 380, 0},
      {40, 30, -1, 500, -321, 260},      // x outside every band: centred as it is
      {40, 30, 100, -5, -220, -245},     // y outside every band
      {40, 30, 1281, 100, 961, -140},
      {40, 30, 100, 961, -220, 721},
      // 15 x 30: 480 wide, the left band wins up to x 320, then the view jumps
      {15, 30, 320, 500, 0, 260},
      {15, 30, 321, 500, -160, 260},
      {15, 30, 480, 500, -160, 260},
      // 40 x 10: 320 high, the bottom band wins from y 80
      {40, 10, 500, 79, 180, 0},
      {40, 10, 500, 80, 180, -160},
      {40, 10, 500, 320, 180, -160},
      // 5 x 5: 160 x 160, the right band starts left of the map
      {5, 5, 100, 100, 0, -320},
      {5, 5, -100, 100, -480, -320},
      {5, 5, -161, 100, -481, -140},     // left of the right band: neither axis is held
      // 20 x 15: exactly one screen
      {20, 15, 0, 0, 0, 0},
      {20, 15, 320, 240, 0, 0},
      {20, 15, 639, 479, 0, 0},
      {20, 15, 640, 480, 0, 0},
      {20, 15, 17, 400, 0, 0},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(std::to_string(c.cells_x) + " x " + std::to_string(c.cells_y) + " cells, player (" +
                   std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
      UseOpenMap(c.cells_x, c.cells_y);
      Players[0].x = c.x;
      Players[0].y = c.y;
      camerax = 12345;
      cameray = -12345;
      SetCamera(0);
      EXPECT_EQ(camerax, c.camx);
      EXPECT_EQ(cameray, c.camy);
   }
}

TEST(SetCamera, FollowsTheGivenSlot)
{
   StartHeadless();
   UseOpenMap(40, 30);
   Players[0].x = 320;
   Players[0].y = 240;
   Players[1].x = 640;
   Players[1].y = 500;
   SetCamera(1);
   EXPECT_EQ(camerax, 320);
   EXPECT_EQ(cameray, 260);
}

TEST(CenterCamera, PutsThePointAtTheScreenCentre)
{
   const int cases[][4] = {
      {0, 0, -320, -240},
      {320, 240, 0, 0},
      {1000, 7, 680, -233},
      {-5, -9, -325, -249},
   };
   for (const auto &c : cases) {
      CenterCamera(c[0], c[1]);
      EXPECT_EQ(camerax, c[2]);
      EXPECT_EQ(cameray, c[3]);
   }
}

TEST(ProcessTovarick3, MovesOnePixelPerHeldArrow)
{
   struct Case {
      unsigned char up, down, left, right;
      int camx, camy;
   };
   const Case cases[] = {
      {0, 0, 0, 0, 10, 20},
      {0xFF, 0, 0, 0, 10, 19},
      {0, 0xFF, 0, 0, 10, 21},
      {0, 0, 0xFF, 0, 9, 20},
      {0, 0, 0, 0xFF, 11, 20},
      {1, 0, 0, 0x80, 11, 19},           // any value but 0 counts as held
      {0xFF, 0xFF, 0xFF, 0xFF, 10, 20},  // opposite arrows cancel out
   };
   for (const Case &c : cases) {
      Controls = ControlState();
      Controls.up = c.up;
      Controls.down = c.down;
      Controls.left = c.left;
      Controls.right = c.right;
      Controls.jump = 0xFF;
      Controls.dash = 0xFF;
      camerax = 10;
      cameray = 20;
      ProcessTovarick3();
      EXPECT_EQ(camerax, c.camx);
      EXPECT_EQ(cameray, c.camy);
   }
   // no limit: the view may leave any map
   Controls = ControlState();
   Controls.up = Controls.left = 0xFF;
   camerax = cameray = 0;
   ProcessTovarick3();
   EXPECT_EQ(camerax, -1);
   EXPECT_EQ(cameray, -1);
   Controls = ControlState();
}
