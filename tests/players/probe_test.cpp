// The body probe asks each cell row and column once and stops at the first
// solid cell. These tests hold it, and everything built on it, to the plain
// probe of every pixel row at three columns, answer by answer, over every
// position of a small map and around and outside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/map.h"
#include "players/collision.h"
#include "players/player.h"
#include "replay.h"
#include "support/headless.h"

namespace {

// 6 x 5 cells, 192 x 160 pixels: single cells, pairs, a passage one cell
// wide, solid cells on every border, and cells holding 2 and 255 (passable).
const Rows Cells = {
   "#..#..",
   "..##.#",
   "#..a..",
   ".#..b.",
   "##..##",
};

// Every pixel from MARGIN_X left of the map to MARGIN_X right of it, and
// from MARGIN_Y above to MARGIN_Y below.
enum { MARGIN_X = 48, MARGIN_Y = 72 };

void UseFixtureMap(void)
{
   UseMap(Cells);
   for (int row = 0; row < mapysize; row++)
      for (int col = 0; col < mapxsize; col++) {
         char c = Cells[row][col];
         if (c == 'a' || c == 'b')
            SlopeTable[row * mapxsize + col] = c == 'a' ? 2 : 255;
      }
}

// ---------------------------------------------------------------------------
// The plain forms: every pixel row of the body at its centre and both edge
// columns, every probe made; cells outside the grid are solid.
// ---------------------------------------------------------------------------
bool PlainSolid(int col, int row)
{
   if (col < 0 || col >= mapxsize || row < 0 || row >= mapysize)
      return true;
   return SlopeTable[row * mapxsize + col] == 1;
}

int PlainCollisionAt(int slot, int px, int py)
{
   int h = Players[slot].info.height;
   int hw = Players[slot].info.width / 2;
   int hit = 0;
   for (int i = 0; i < h; i++) {
      int row = (py - i) / TILE_SIZE;
      if (PlainSolid(px / TILE_SIZE, row))
         hit = -1;
      if (PlainSolid((px - hw) / TILE_SIZE, row))
         hit = -1;
      if (PlainSolid((px + hw - 1) / TILE_SIZE, row))
         hit = -1;
   }
   return hit;
}

int PlainInAir(int slot)
{
   return PlainCollisionAt(slot, Players[slot].x, Players[slot].y + 1) == -1 ? 0 : -1;
}

int PlainTouchingWall(int slot, int side)
{
   const Player &p = Players[slot];
   if (side == 0)
      return PlainCollisionAt(slot, p.x - 1, p.y) != 0 ? -1 : 0;
   if (side == 1)
      return PlainCollisionAt(slot, p.x + 1, p.y) != 0 ? -1 : 0;
   return 0;
}

void PlainMovePlayer(int slot, int dx, int dy)
{
   Player &p = Players[slot];
   if (PlainCollisionAt(slot, p.x + dx, p.y + dy) == 0) {
      if (0 <= p.x + dx && p.x + dx < mapxsize * TILE_SIZE)
         p.x += dx;
      if (0 <= p.y + dy && p.y + dy < mapysize * TILE_SIZE)
         p.y += dy;
      return;
   }
   int hw = p.info.width / 2;
   if (dx > 0)
      p.x = p.x + TILE_SIZE - p.x % TILE_SIZE - hw;
   if (dx < 0)
      p.x = p.x - (p.x % TILE_SIZE - hw);
   if (dy > 0)
      p.y = p.y + TILE_SIZE - 1 - p.y % TILE_SIZE;
   else if (dy < 0)
      p.y = p.y - (p.y + 1 - p.info.height) % TILE_SIZE;
}

std::string Where(int x, int y)
{
   return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Calls f(x, y) for every position of the map and its margins; stops at the
// first position f rejects, so one fault reports once.
template <typename F>
void ForEachPosition(F f)
{
   for (int y = -MARGIN_Y; y < mapysize * TILE_SIZE + MARGIN_Y; y++)
      for (int x = -MARGIN_X; x < mapxsize * TILE_SIZE + MARGIN_X; x++)
         if (!f(x, y))
            return;
}

}  // namespace

// Bodies of the character's size and of odd sizes: thinner than the column
// pair, a single pixel, no width, wider than a tile (whose middle column the
// three probes skip), taller than two tiles, odd halves, none at all, and a
// negative width, whose edge columns change sides.
TEST(BodyProbe, AnswersAsThePlainProbeForEveryBody)
{
   StartPlayer(0, 0, ACTION_STANDING);
   UseFixtureMap();
   const struct {
      int width, height;
   } bodies[] = {{32, 64}, {1, 1}, {0, 33}, {20, 10}, {33, 65}, {70, 100}, {31, 32}, {32, 0}, {-6, 40}};
   for (const auto &body : bodies) {
      SCOPED_TRACE("body " + std::to_string(body.width) + " x " + std::to_string(body.height));
      Players[0].info.width = body.width;
      Players[0].info.height = body.height;
      ForEachPosition([](int x, int y) {
         int plain = PlainCollisionAt(0, x, y);
         EXPECT_EQ(CollisionAt(0, x, y), plain) << Where(x, y);
         return CollisionAt(0, x, y) == plain;
      });
   }
}

namespace {

// ---------------------------------------------------------------------------
// DifferenceAt
// in:  slot 0 placed at (x, y)
// out: "" when InAir, TouchingWall on every side and MovePlayer by every step
//      answer as their plain forms, else the first that does not; slot 0 is
//      left at (x, y)
// ---------------------------------------------------------------------------
struct Step {
   int dx, dy;
};

std::string DifferenceAt(int x, int y, const std::vector<Step> &steps)
{
   Players[0].x = x;
   Players[0].y = y;
   if (InAir(0) != PlainInAir(0))
      return "InAir " + std::to_string(InAir(0));
   for (int side = -1; side <= 2; side++)
      if (TouchingWall(0, side) != PlainTouchingWall(0, side))
         return "TouchingWall side " + std::to_string(side);
   for (const Step &step : steps) {
      PlainMovePlayer(0, step.dx, step.dy);
      int plainx = Players[0].x, plainy = Players[0].y;
      Players[0].x = x;
      Players[0].y = y;
      int result = MovePlayer(0, step.dx, step.dy);
      int tox = Players[0].x, toy = Players[0].y;
      Players[0].x = x;
      Players[0].y = y;
      if (result != -1 || tox != plainx || toy != plainy)
         return "MovePlayer by (" + std::to_string(step.dx) + ", " + std::to_string(step.dy) +
                ") to (" + std::to_string(tox) + ", " + std::to_string(toy) + ") for (" +
                std::to_string(plainx) + ", " + std::to_string(plainy) + ")";
   }
   return "";
}

}  // namespace

// The character's body at every position: support, walls on either side,
// and the steps and snaps of every move the controller makes.
TEST(BodyProbe, SupportWallsAndMovesAnswerAsThePlainProbe)
{
   StartPlayer(0, 0, ACTION_STANDING);
   UseFixtureMap();
   const std::vector<Step> steps = {{7, 0},  {-7, 0}, {14, 0},  {-14, 0}, {0, -8}, {0, 7},
                                    {0, 3},  {1, -8}, {-1, -8}, {7, 7},   {0, 0}};
   ForEachPosition([&steps](int x, int y) {
      std::string difference = DifferenceAt(x, y, steps);
      EXPECT_EQ(difference, "") << Where(x, y);
      return difference.empty();
   });
}
