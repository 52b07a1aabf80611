// Frames on the real screen: what UpdateScreen shows and in which order it
// draws, the modes that show nothing, and the controller's debugging line,
// which draws on the visible screen and waits for a key.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/screen.h"
#include "level/camera.h"
#include "level/map.h"
#include "level/tiles.h"
#include "players/controller.h"
#include "players/player.h"
#include "runtime/buffer.h"
#include "runtime/input.h"
#include "sprites/animation.h"
#include "support/headless.h"

namespace {

// ---------------------------------------------------------------------------
// StartScreen
// The library with its real system driver, the keyboard, and a 640x480
// window at 16 bits, as the game has it; once for the whole binary.
// ---------------------------------------------------------------------------
void StartScreen(void)
{
   static bool started = false;
   if (started)
      return;
   started = true;
   if (allegro_init() != 0 || install_timer() != 0 || install_keyboard() != 0) {
      std::fprintf(stderr, "cannot start the library: %s\n", allegro_error);
      std::exit(1);
   }
   set_color_depth(16);
   if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, SCREEN_W_PIXELS, SCREEN_H_PIXELS, 0, 0) != 0 ||
       bitmap_color_depth(screen) != 16) {
      std::fprintf(stderr, "cannot set a 640x480 mode at 16 bits: %s\n", allegro_error);
      std::exit(1);
   }
   CreateBuffer();
}

BITMAP *FilledBitmap(int width, int height, int colour)
{
   BITMAP *bitmap = create_bitmap(width, height);
   clear_to_color(bitmap, colour);
   return bitmap;
}

// Where the two bitmaps, both 640x480, first differ; "" when they do not.
std::string FirstDifference(BITMAP *a, BITMAP *b)
{
   for (int y = 0; y < SCREEN_H_PIXELS; y++)
      for (int x = 0; x < SCREEN_W_PIXELS; x++)
         if (getpixel(a, x, y) != getpixel(b, x, y))
            return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
   return "";
}

// Where bitmap, 640x480, first holds another colour than colour; "" when nowhere.
std::string FirstOtherThan(BITMAP *bitmap, int colour)
{
   for (int y = 0; y < SCREEN_H_PIXELS; y++)
      for (int x = 0; x < SCREEN_W_PIXELS; x++)
         if (getpixel(bitmap, x, y) != colour)
            return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
   return "";
}

// ---------------------------------------------------------------------------
// A scene in which every layer shows somewhere on its own and overlaps the
// next one somewhere else, with the camera at (0, 0):
//   background   SKY everywhere;
//   back layer   tile 1 (BACK) in cells (5, 7) and (10, 7);
//   player       a 32x64 BODY frame with a transparent 8x8 bottom-left
//                corner, anchored at (336, 255): columns 320-351, rows 192-255,
//                over cell (10, 7);
//   front layer  tile 2 (FRONT on its right half, transparent on its left)
//                in cells (5, 6) and (10, 7).

class Composition : public ::testing::Test {
protected:
   int sky, back, body, front, mask;
   BITMAP *frame = nullptr;

   void SetUp() override
   {
      StartScreen();
      sky = makecol(40, 80, 120);
      back = makecol(0, 0, 255);
      body = makecol(255, 0, 0);
      front = makecol(255, 255, 0);
      mask = bitmap_mask_color(Buffer);
      background = FilledBitmap(2 * SCREEN_W_PIXELS, SCREEN_H_PIXELS, sky);
      for (int t = 0; t < TILE_COUNT; t++)
         TileBay[t] = FilledBitmap(TILE_SIZE, TILE_SIZE, mask);
      clear_to_color(TileBay[1], back);
      rectfill(TileBay[2], 16, 0, 31, 31, front);
      UseMap(std::vector<std::string>(VIEW_ROWS, std::string(VIEW_COLS, '.')));
      EntityLayer[7 * mapxsize + 5] = 1;
      EntityLayer[7 * mapxsize + 10] = 1;
      ForegroundLayer[6 * mapxsize + 5] = 2;
      ForegroundLayer[7 * mapxsize + 10] = 2;
      PlaceBody();
      camerax = 0;
      cameray = 0;
   }

   void PlaceBody()
   {
      frame = FilledBitmap(32, 64, body);
      rectfill(frame, 0, 56, 7, 63, mask);
      TovarickStanding = Animation{};
      TovarickStanding.sprites.width = 32;
      TovarickStanding.sprites.height = 64;
      TovarickStanding.sprites.lastframe = 0;
      TovarickStanding.sprites.frames[0] = frame;
      TovarickStanding.drawwidth = 32;
      TovarickStanding.drawheight = 64;
      Players[0] = Player{};
      Players[0].character = CHAR_TOVARICK;
      Players[0].action = ACTION_STANDING;
      Players[0].direction = 1;
      Players[0].x = 336;
      Players[0].y = 255;
   }

   void TearDown() override
   {
      destroy_bitmap(background);
      background = nullptr;
      for (int t = 0; t < TILE_COUNT; t++) {
         destroy_bitmap(TileBay[t]);
         TileBay[t] = nullptr;
      }
      destroy_bitmap(frame);
      TovarickStanding = Animation{};
   }
};

TEST_F(Composition, ModeZeroShowsTheLayersBackToFront)
{
   clear_to_color(screen, makecol(1, 2, 3));
   UpdateScreen(0);

   struct {
      int x, y;
      int colour;
      const char *why;
   } cases[] = {
      {100, 100, sky, "background where no tile or player is"},
      {170, 240, back, "back tile alone"},
      {170, 200, sky, "transparent half of a front tile shows the background"},
      {185, 200, front, "front tile over the background"},
      {330, 200, body, "player over the background"},
      {330, 240, body, "player over the back tile"},
      {323, 250, back, "back tile through the frame's transparent corner"},
      {345, 240, front, "front tile over the player"},
      {335, 255, body, "player through the front tile's transparent half"},
      {352, 240, sky, "right of everything"},
   };
   for (const auto &c : cases)
      EXPECT_EQ(getpixel(screen, c.x, c.y), c.colour)
         << "(" << c.x << ", " << c.y << "): " << c.why;
   EXPECT_EQ(FirstDifference(screen, Buffer), "") << "the screen is not a copy of Buffer";
}

// The camera moves tiles and player by its own distance and the background by
// half of it, all on the screen that is shown.
TEST_F(Composition, ModeZeroShowsTheSceneWhereTheCameraLooks)
{
   int stripe = makecol(0, 255, 0);
   rectfill(background, 200, 0, 201, SCREEN_H_PIXELS - 1, stripe);
   camerax = 64;
   cameray = 32;
   UpdateScreen(0);

   EXPECT_EQ(getpixel(screen, 168, 100), stripe) << "background column 200 at 200 - 64 / 2";
   EXPECT_EQ(getpixel(screen, 106, 200), back) << "cell (5, 7) at (160 - 64, 224 - 32)";
   EXPECT_EQ(getpixel(screen, 256, 160), body) << "player's top-left at (320 - 64, 192 - 32)";
   EXPECT_EQ(getpixel(screen, 255, 160), sky) << "left of the player";
   EXPECT_EQ(getpixel(screen, 282, 200), front) << "front half of cell (10, 7)";
   EXPECT_EQ(FirstDifference(screen, Buffer), "");
}

TEST_F(Composition, OtherModesTouchNeitherBufferNorScreen)
{
   int onBuffer = makecol(10, 20, 30);
   int onScreen = makecol(200, 100, 50);
   for (int mode : {1, 2, -1, 255}) {
      clear_to_color(Buffer, onBuffer);
      clear_to_color(screen, onScreen);
      UpdateScreen(mode);
      EXPECT_EQ(FirstOtherThan(Buffer, onBuffer), "") << "mode " << mode << " drew on Buffer";
      EXPECT_EQ(FirstOtherThan(screen, onScreen), "") << "mode " << mode << " drew on the screen";
   }
}

// ---------------------------------------------------------------------------
// The debugging line: while D is held the controller writes the walking speed
// straight onto the visible screen and takes one key from the key buffer.

class DebuggingLine : public ::testing::Test {
protected:
   int blue, paper;

   void SetUp() override
   {
      StartScreen();
      blue = makecol(0, 0, 255);
      paper = makecol(90, 90, 90);
      UseMap(std::vector<std::string>(VIEW_ROWS, std::string(VIEW_COLS, '.')));
      SetupPlayerInfo();
      SetCharacter(0, CHAR_TOVARICK);
      Controls = ControlState{};
      clear_keybuf();
      clear_to_color(screen, paper);
   }

   void TearDown() override
   {
      key[KEY_D] = 0;
      clear_keybuf();
   }
};

TEST_F(DebuggingLine, HeldDShowsTheWalkingSpeedAndTakesOneKey)
{
   simulate_keypress((KEY_A << 8) | 'a');
   simulate_keypress((KEY_B << 8) | 'b');
   key[KEY_D] = 1;
   ProcessTovarick(0);

   // The same text drawn on a bitmap of its own gives the glyphs' pixels.
   const char *text = "Walkspeed: 7";
   int width = text_length(font, text), height = text_height(font);
   BITMAP *glyphs = FilledBitmap(width, height, 0);
   textout_ex(glyphs, font, text, 0, 0, blue, -1);
   int inked = 0;
   for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
         bool ink = getpixel(glyphs, x, y) == blue;
         inked += ink;
         EXPECT_EQ(getpixel(screen, x, 72 + y) == blue, ink) << "text pixel (" << x << ", " << y << ")";
      }
   }
   destroy_bitmap(glyphs);
   EXPECT_GT(inked, 0);
   for (int x = 0; x < SCREEN_W_PIXELS; x++) {
      EXPECT_EQ(getpixel(screen, x, 71), paper) << "above the line, column " << x;
      EXPECT_EQ(getpixel(screen, x, 72 + height), paper) << "below the line, column " << x;
   }
   EXPECT_EQ(getpixel(screen, width, 72), paper) << "right of the text";

   ASSERT_TRUE(keypressed()) << "readkey took more than one key";
   EXPECT_EQ(readkey() & 0xFF, 'b') << "readkey did not take the oldest key";
   EXPECT_FALSE(keypressed());
}

TEST_F(DebuggingLine, WithoutDNothingIsDrawnAndNoKeyIsTaken)
{
   simulate_keypress((KEY_A << 8) | 'a');
   key[KEY_D] = 0;
   ProcessTovarick(0);
   EXPECT_EQ(FirstOtherThan(screen, paper), "");
   ASSERT_TRUE(keypressed());
   EXPECT_EQ(readkey() & 0xFF, 'a');
}

}  // namespace
