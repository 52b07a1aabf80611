#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/map.h"
#include "players/collision.h"
#include "players/player.h"
#include "replay.h"
#include "support/headless.h"

namespace {

typedef std::vector<std::string> Rows;

// 10 x 10 cells, 320 x 320 pixels; the maps differ in their solid cells.
const Rows Open(10, "..........");
const Rows Column4(10, "....#.....");       // pixels x 128 ... 159, full height

Rows WithRow(int row, const std::string &cells)
{
   Rows rows = Open;
   rows[row] = cells;
   return rows;
}

const Rows Row0 = WithRow(0, "##########");   // y 0 ... 31
const Rows Row3 = WithRow(3, "##########");   // y 96 ... 127
const Rows Row4 = WithRow(4, "##########");   // y 128 ... 159

// One solid cell at column 5, row 5 (pixels 160 ... 191 both ways), and two
// cells holding collision values other than 1, which do not block.
const Rows Block = WithRow(5, ".....#....");
void MarkPassableValues(void)
{
   SlopeTable[2 * mapxsize + 2] = 2;
   SlopeTable[2 * mapxsize + 7] = 255;
}

std::string Where(int x, int y)
{
   return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

TEST(CollisionAt, ProbesEveryRowAndBothEdgesOfTheBody)
{
   StartPlayer(0, 0, ACTION_STANDING);
   UseMap(Block);
   MarkPassableValues();
   struct Case {
      int px, py, hit;
   };
   const Case cases[] = {
      {100, 100, 0},    // open space
      {144, 176, 0},    // right edge 159, flush left of the block
      {145, 176, -1},   // right edge 160
      {208, 176, 0},    // left edge 192, flush right of the block
      {207, 176, -1},   // left edge 191
      {176, 159, 0},    // feet one row above the block
      {176, 160, -1},   // feet on the block's top row
      {176, 255, 0},    // top row 192, just under the block
      {176, 254, -1},   // top row 191
      {162, 200, -1},   // only the rows 160 ... 191 in the middle of the body overlap it
      {80, 90, 0},      // over a cell holding 2
      {240, 90, 0},     // over a cell holding 255
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(Where(c.px, c.py));
      EXPECT_EQ(CollisionAt(0, c.px, c.py), c.hit);
   }
   EXPECT_EQ(Players[0].x, 0);   // probing never moves the player
   EXPECT_EQ(Players[0].y, 0);
}

TEST(CollisionAt, CountsCellsOutsideTheGridAsSolid)
{
   StartPlayer(0, 0, ACTION_STANDING);
   UseMap(Open);
   struct Case {
      int px, py, hit;
   };
   const Case cases[] = {
      {304, 100, 0},    // right edge on the last column, 319
      {305, 100, -1},   // right edge 320, past the map
      {100, 319, 0},    // feet on the last row
      {100, 320, -1},   // feet below the map
      {100, 32, 0},     // top row -31 lies in row 0 (division toward 0)
      {100, 31, -1},    // top row -32 lies in row -1
      {-15, 100, 0},    // left edge -31 lies in column 0
      {-16, 100, -1},   // left edge -32 lies in column -1
      {400, 100, -1},   // wholly right of the map, where a row-major read would wrap
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(Where(c.px, c.py));
      EXPECT_EQ(CollisionAt(0, c.px, c.py), c.hit);
   }
}

TEST(InAir, IsSupportedByAnyOverlapOfTheLoweredBody)
{
   // the block at column 5, row 3 (x 160 ... 191, y 96 ... 127), and the
   // bottom border as the only floor
   StartPlayer(0, 0, ACTION_STANDING);
   UseMap(WithRow(3, ".....#...."));
   struct Case {
      int x, y, inair;
   };
   const Case cases[] = {
      {48, 319, 0},     // feet on the last row: the border below holds them
      {48, 318, -1},
      {176, 95, 0},     // standing on the block
      {176, 94, -1},
      {176, 150, 0},    // the block beside the middle of the body, nothing underfoot
      {176, 189, 0},    // the lowered top row 127 still overlaps the block
      {176, 190, -1},   // the block touches only the present top row
      {200, 150, 0},    // overlap at the body's left edge only (x 184 ... 191)
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(Where(c.x, c.y));
      Players[0].x = c.x;
      Players[0].y = c.y;
      EXPECT_EQ(InAir(0), c.inair);
   }
}

TEST(TouchingWall, LooksOnePixelToTheAskedSideOnly)
{
   StartPlayer(0, 0, ACTION_STANDING);
   struct Case {
      const Rows *map;
      int x;
      int left, right;
   };
   const Rows corridor(10, "....#.#...");   // one free column, x 160 ... 191
   const Case cases[] = {
      {&Column4, 176, -1, 0},   // flush right of the wall
      {&Column4, 177, 0, 0},    // one pixel away from it
      {&Column4, 112, 0, -1},   // flush left of the wall
      {&Column4, 111, 0, 0},
      {&corridor, 176, -1, -1},
      {&Open, 304, 0, -1},      // the right border
      {&Open, 16, 0, 0},        // x - 1 = 15 still has its left edge in column 0
   };
   for (const Case &c : cases) {
      SCOPED_TRACE("x " + std::to_string(c.x));
      UseMap(*c.map);
      Players[0].x = c.x;
      Players[0].y = 200;
      EXPECT_EQ(TouchingWall(0, 0), c.left);
      EXPECT_EQ(TouchingWall(0, 1), c.right);
      EXPECT_EQ(TouchingWall(0, 2), 0);
      EXPECT_EQ(TouchingWall(0, -1), 0);
   }
}

TEST(MovePlayer, StepsWhenFreeAndSnapsFlushWhenBlocked)
{
   StartPlayer(0, 0, ACTION_STANDING);
   struct Case {
      const char *what;
      const Rows *map;
      int x, y, dx, dy;
      int tox, toy;
   };
   const Case cases[] = {
      {"free diagonal", &Open, 100, 100, 7, -7, 107, 93},
      {"dash into a wall 12 away", &Column4, 100, 200, 14, 0, 112, 200},
      {"already flush on the right", &Column4, 112, 200, 7, 0, 112, 200},
      {"already flush on the left", &Column4, 176, 200, -7, 0, 176, 200},
      {"left snap", &Column4, 180, 200, -7, 0, 176, 200},
      {"landing", &Row4, 48, 124, 0, 7, 48, 127},
      {"ceiling", &Row3, 48, 194, 0, -8, 48, 191},
      {"diagonal blocked by x snaps y too", &Column4, 100, 200, 14, 7, 112, 223},
      {"diagonal blocked by y snaps x too", &Row4, 40, 124, 7, 7, 48, 127},
      {"head above the map, top row -23", &Open, 48, 40, 0, -9, 48, 63},
      {"head above the map, top row -40", &Open, 48, 23, 0, -1, 48, 31},
      {"right border", &Open, 300, 100, 7, 0, 304, 100},
      {"bottom border", &Open, 48, 315, 0, 7, 48, 319},
      {"left of the map, remainder of a negative x", &Open, -10, 100, -7, 0, 16, 100},
      {"left edge: x reaches 0", &Open, 7, 100, -7, 0, 0, 100},
      {"left edge: x past 0 is dropped", &Open, 5, 100, -7, 0, 5, 100},
      {"left edge: only x is dropped", &Open, 5, 100, -7, 7, 5, 107},
      {"no step", &Open, 48, 100, 0, 0, 48, 100},
      {"no step inside a solid cell", &Row0, 48, 40, 0, 0, 48, 40},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      UseMap(*c.map);
      Players[0].x = c.x;
      Players[0].y = c.y;
      EXPECT_EQ(MovePlayer(0, c.dx, c.dy), -1);
      EXPECT_EQ(Players[0].x, c.tox);
      EXPECT_EQ(Players[0].y, c.toy);
   }
}

TEST(MovePlayer, SnapsWithoutProbingAgain)
{
   // Bodies that already overlap a solid cell: the snap lands by the formula
   // even where the new place still collides.
   StartPlayer(0, 0, ACTION_STANDING);
   struct Case {
      const char *what;
      const Rows *map;
      int y, dy, toy;
   };
   const Case cases[] = {
      {"head in the top row, rising", &Row0, 40, -8, 63},
      {"feet sunk in a floor, falling", &Row4, 140, 7, 159},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      UseMap(*c.map);
      Players[0].x = 48;
      Players[0].y = c.y;
      MovePlayer(0, 0, c.dy);
      EXPECT_EQ(Players[0].y, c.toy);
      EXPECT_EQ(CollisionAt(0, Players[0].x, Players[0].y), -1);
   }
}

TEST(MovePlayer, MovesOnlyTheGivenSlot)
{
   StartPlayer(100, 100, ACTION_STANDING);
   UseMap(Open);
   SetCharacter(1, CHAR_YUVO);
   MovePlayer(1, 7, 7);
   EXPECT_EQ(Players[1].x, 57);
   EXPECT_EQ(Players[1].y, 107);
   EXPECT_EQ(Players[0].x, 100);
   EXPECT_EQ(Players[0].y, 100);
}
