// Drawing the players: where the frame lands on Buffer, mirroring, clipping,
// the mask colour, and the cases that draw nothing.
#include <allegro.h>
#include <gtest/gtest.h>

#include <climits>

#include "level/camera.h"
#include "players/player.h"
#include "runtime/buffer.h"
#include "setfiles.h"
#include "sprites/draw.h"
#include "support/headless.h"

static void Place(int character, int action, int frame, int direction, int x, int y)
{
   Player &p = Players[0];
   p.character = (signed char)character;
   p.action = action;
   p.frame = frame;
   p.direction = direction;
   p.x = x;
   p.y = y;
}

static int RowOf(int action)
{
   for (int row = 0; row < TOVARICK_ANIMATIONS; row++)
      if (TovarickRows[row].action == action)
         return row;
   return -1;
}

static void Redraw(void)
{
   clear_to_color(Buffer, ColourOf(BackRgb));
   DrawPlayers();
}

TEST_F(LoadedTovarick, FrameLandsWithTheBoxBottomCentreOnTheAnchor)
{
   // Player at (400, 300), camera at (80, 60): the anchor is (320, 240).
   struct { int action, left, top; } table[] = {
      {ACTION_STANDING,     256, 95},   // box 128 x 146
      {ACTION_JUMPING,      258, 73},   // box 124 x 168
      {ACTION_FALLING,      258, 73},
      {ACTION_WALKING,      256, 113},  // box 128 x 128
      {ACTION_DASHING,      256, 113},
      {ACTION_DUCKING,      256, 113},
      {ACTION_SLIDING,      256, 113},
      {ACTION_SLIDEJUMPING, 256, 113},
   };
   camerax = 80;
   cameray = 60;
   for (auto row : table) {
      const int r = RowOf(row.action);
      const TovarickRow &file = TovarickRows[r];
      for (int frame : {0, file.lastframe})
         for (int direction : {1, 0}) {
            SCOPED_TRACE(std::string(file.file) + " frame " + std::to_string(frame) +
                         " direction " + std::to_string(direction));
            Place(CHAR_TOVARICK, row.action, frame, direction, 400, 300);
            Player before = Players[0];
            Redraw();
            EXPECT_TRUE(BufferShows(row.left, row.top, file.drawwidth, file.drawheight,
                                    FileFill(r, frame), direction == 0));
            EXPECT_EQ(Players[0].frame, before.frame);
            EXPECT_EQ(Players[0].animcount, before.animcount);
            EXPECT_EQ(Players[0].x, before.x);
            EXPECT_EQ(Players[0].y, before.y);
         }
   }
   EXPECT_EQ(camerax, 80);
   EXPECT_EQ(cameray, 60);
}

TEST_F(LoadedTovarick, OnlyDirectionZeroMirrors)
{
   camerax = 80;
   cameray = 60;
   struct { int direction; bool mirrored; } table[] = {
      {0, true}, {1, false}, {2, false}, {-1, false}, {255, false}, {INT_MIN, false},
   };
   for (auto row : table) {
      SCOPED_TRACE("direction " + std::to_string(row.direction));
      Place(CHAR_TOVARICK, ACTION_STANDING, 2, row.direction, 400, 300);
      Redraw();
      EXPECT_TRUE(BufferShows(256, 95, 128, 146, FileFill(RowOf(ACTION_STANDING), 2), row.mirrored));
   }
}

TEST_F(LoadedTovarick, DrawSpriteMirrorsOnlyForMinusOneAndKeepsTheBitmapSize)
{
   // A 128 x 146 frame placed by a 125 x 100 box: left = 100 - 62, top = 200 - 100 + 1.
   BITMAP *frame = TovarickStanding.sprites.frames[1];
   ASSERT_NE(frame, nullptr);
   struct { int flip; bool mirrored; } table[] = {{-1, true}, {0, false}, {1, false}, {-2, false}};
   for (auto row : table) {
      SCOPED_TRACE("flip " + std::to_string(row.flip));
      clear_to_color(Buffer, ColourOf(BackRgb));
      DrawSprite(frame, 100, 200, 125, 100, row.flip);
      EXPECT_TRUE(BufferShows(38, 101, 128, 146, FileFill(RowOf(ACTION_STANDING), 1), row.mirrored));
   }
}

TEST_F(LoadedTovarick, FramesAtTheEdgesAreClipped)
{
   // Walking, box and frame 128 x 128, camera at 0: left = x - 64, top = y - 127.
   struct { int x, y; } anchors[] = {
      {10, 240},     // left -54: the 54 leftmost columns are cut
      {-63, 240},    // one column left
      {630, 240},    // right edge
      {703, 240},    // one column left at x 639
      {320, 20},     // top edge
      {320, 0},      // one row left at y 0
      {320, 500},    // bottom edge
      {320, 606},    // one row left at y 479
      {0, 0},        // a corner
   };
   const int r = RowOf(ACTION_WALKING);
   for (auto a : anchors)
      for (int direction : {1, 0}) {
         SCOPED_TRACE("anchor (" + std::to_string(a.x) + ", " + std::to_string(a.y) +
                      ") direction " + std::to_string(direction));
         Place(CHAR_TOVARICK, ACTION_WALKING, 4, direction, a.x, a.y);
         Redraw();
         EXPECT_TRUE(BufferShows(a.x - 64, a.y - 127, 128, 128, FileFill(r, 4), direction == 0));
      }
}

TEST_F(LoadedTovarick, FramesWhollyOutsideDrawNothing)
{
   // Each anchor puts the 128 x 128 walking frame a pixel past one edge, or far off.
   struct { int x, y; } anchors[] = {
      {-64, 240}, {704, 240}, {320, -1}, {320, 607}, {-1000, -1000}, {5000, 5000},
   };
   for (auto a : anchors)
      for (int direction : {1, 0}) {
         SCOPED_TRACE("anchor (" + std::to_string(a.x) + ", " + std::to_string(a.y) +
                      ") direction " + std::to_string(direction));
         Place(CHAR_TOVARICK, ACTION_WALKING, 0, direction, a.x, a.y);
         Redraw();
         EXPECT_TRUE(BufferBlank());
      }
}

TEST_F(LoadedTovarick, MaskPixelsShowWhatLiesBeneath)
{
   // A checked background, so that each mask pixel must show its own pixel.
   camerax = 80;
   cameray = 60;
   const int light = Colour(200, 40, 8), dark = Colour(8, 40, 200);
   for (int direction : {1, 0}) {
      SCOPED_TRACE("direction " + std::to_string(direction));
      for (int y = 0; y < SCREEN_H_PIXELS; y++)
         for (int x = 0; x < SCREEN_W_PIXELS; x++)
            putpixel(Buffer, x, y, (x + y) % 2 ? light : dark);
      Place(CHAR_TOVARICK, ACTION_STANDING, 0, direction, 400, 300);
      DrawPlayers();
      // Column 1 of the frame is the mask colour; mirrored it is column 126.
      const int maskx = direction == 0 ? 256 + 126 : 256 + 1;
      const int fill = ColourOf(FileFill(RowOf(ACTION_STANDING), 0));
      for (int y = 95; y <= 240; y++) {
         ASSERT_EQ(PixelAt(maskx, y), (maskx + y) % 2 ? light : dark) << "row " << y;
         ASSERT_EQ(PixelAt(256 + 64, y), fill) << "row " << y;
      }
   }
}

static Rgb TestGuyFill(int frame)
{
   return Rgb{200, 200 - 40 * frame, 0};
}

static Rgb TestGuyPixel(int frame, int x, int)
{
   return PatternPixel(TestGuyFill(frame), x);
}

// A two-frame 20 x 30 set placed by a 40 x 50 box.
static void GiveTestGuyASet(void)
{
   std::string path = WriteTempFile("testguy.set", SetFileBytes(1, 20, 30, PaintFrames(2, 20, 30, TestGuyPixel)));
   TestGuy.sprites = LoadSpriteSet(path.c_str());
   TestGuy.lastframe = 1;
   TestGuy.drawwidth = 40;
   TestGuy.drawheight = 50;
}

TEST_F(LoadedTovarick, Character99DrawsTestGuyWhateverItsAction)
{
   GiveTestGuyASet();
   camerax = 80;
   cameray = 60;
   // Anchor (320, 240): left 320 - 20, top 240 - 50 + 1; the frame keeps its own size.
   for (int action : {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 50})
      for (int frame : {0, 1})
         for (int direction : {1, 0}) {
            SCOPED_TRACE("action " + std::to_string(action) + " frame " + std::to_string(frame) +
                         " direction " + std::to_string(direction));
            Place(CHAR_TESTGUY, action, frame, direction, 400, 300);
            Redraw();
            EXPECT_TRUE(BufferShows(300, 191, 20, 30, TestGuyFill(frame), direction == 0));
         }
}

TEST_F(LoadedTovarick, NothingIsDrawnWithoutAFrameToDraw)
{
   struct { int character, action, frame; const char *why; } table[] = {
      {CHAR_TOVARICK, 7, 0, "action 7"},
      {CHAR_TOVARICK, -1, 0, "negative action"},
      {CHAR_TOVARICK, 9, 0, "action past 8"},
      {CHAR_TOVARICK, ACTION_WALKING, 11, "frame past the set"},
      {CHAR_TOVARICK, ACTION_STANDING, 4, "frame past the set"},
      {CHAR_TOVARICK, ACTION_WALKING, 20, "frame past the slots"},
      {CHAR_TOVARICK, ACTION_WALKING, INT_MAX, "frame far past the slots"},
      {CHAR_TOVARICK, ACTION_WALKING, -1, "negative frame"},
      {CHAR_TOVARICK, ACTION_WALKING, INT_MIN, "negative frame"},
      {CHAR_YUVO, ACTION_WALKING, 0, "unloaded"},
      {CHAR_YUVO, ACTION_SLIDEJUMPING, 0, "unloaded"},
      {CHAR_BRONTLEX, ACTION_STANDING, 0, "unloaded"},
      {CHAR_BRONTLEX, ACTION_JUMPING, 3, "unloaded"},
      {CHAR_TESTGUY, ACTION_STANDING, 0, "unloaded"},
      {2, ACTION_STANDING, 0, "unknown character"},
      {97, ACTION_STANDING, 0, "unknown character"},
      {100, ACTION_STANDING, 0, "unknown character"},
      {-1, ACTION_STANDING, 0, "unknown character"},
      {-128, ACTION_STANDING, 0, "unknown character"},
   };
   // Slot 1 stands in view the whole time: it is never drawn.
   Players[1].character = CHAR_TOVARICK;
   Players[1].action = ACTION_STANDING;
   Players[1].x = 320;
   Players[1].y = 240;
   for (auto row : table)
      for (int direction : {1, 0}) {
         SCOPED_TRACE(std::string(row.why) + ": character " + std::to_string(row.character) +
                      " action " + std::to_string(row.action) + " frame " +
                      std::to_string(row.frame) + " direction " + std::to_string(direction));
         Place(row.character, row.action, row.frame, direction, 320, 240);
         Redraw();
         EXPECT_TRUE(BufferBlank());
      }
}

TEST_F(LoadedTovarick, TestGuyPastItsSetDrawsNothing)
{
   // The animation says frames 0 ... 4, the set holds 0 and 1.
   GiveTestGuyASet();
   TestGuy.lastframe = 4;
   for (int frame : {2, 4, 19}) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      Place(CHAR_TESTGUY, ACTION_STANDING, frame, 1, 320, 240);
      Redraw();
      EXPECT_TRUE(BufferBlank());
   }
   // The set's own lastframe decides, not what happens to lie in a slot past it.
   TestGuy.sprites.frames[2] = TestGuy.sprites.frames[0];
   Place(CHAR_TESTGUY, ACTION_STANDING, 2, 1, 320, 240);
   Redraw();
   EXPECT_TRUE(BufferBlank());
}
