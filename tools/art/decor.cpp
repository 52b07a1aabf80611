// The back-layer decorations: small objects that stand on the ground (their
// foot on the tile's bottom row) or hang on a wall, drawn behind the player.
#include <cmath>

#include "paint.h"
#include "tile_ids.h"
#include "tiles.h"

// Shade ramps of the decorations, darkest first.
static const Ramp LeafGreen = {5, {{20, 52, 40}, {34, 94, 46}, {62, 138, 50}, {108, 180, 62}, {170, 214, 90}}};
static const Ramp RockGrey = {4, {{64, 66, 86}, {98, 102, 122}, {136, 140, 156}, {180, 184, 194}}};
static const Ramp Plank = {4, {{86, 46, 30}, {126, 74, 40}, {164, 104, 56}, {202, 142, 78}}};
static const Ramp Iron = {3, {{40, 40, 52}, {74, 76, 92}, {120, 124, 140}}};
static const Ramp Flame = {4, {{200, 52, 32}, {240, 118, 40}, {252, 196, 70}, {255, 246, 190}}};
static const Ramp CapRed = {4, {{110, 24, 36}, {176, 40, 44}, {222, 72, 60}, {248, 132, 104}}};
static const Ramp Cream = {3, {{170, 140, 110}, {214, 192, 160}, {244, 232, 206}}};
static const Ramp Banner = {4, {{110, 24, 36}, {176, 40, 44}, {222, 72, 60}, {248, 132, 104}}};
static const Rgb GreenLine = {20, 52, 40};   // outline of green things
static const Rgb DarkLine = {30, 20, 26};   // outline of everything else

// One blade of grass from its root (x, 15) up h pixels, leaning by lean
// pixels at the tip; lit on one side.
static void DrawBlade(Image &img, int x, int h, int lean, int shade)
{
   for (int i = 0; i < h; i++) {
      int bx = x + (lean * i * i) / (h * h);
      PutPixel(img, bx, TILE_PX - 1 - i, LeafGreen.shade[i > h - 3 ? shade + 1 : shade]);
   }
}

static Image DrawGrassTuft(void)
{
   Image t = CreateImage(TILE_PX, TILE_PX);
   static const int blades[][3] = {{4, 5, -2}, {5, 7, -1}, {6, 9, 0}, {7, 6, 1}, {8, 8, 2},
                                   {9, 10, 1}, {10, 6, 3}, {11, 5, 2}, {7, 4, -1}};
   for (const auto &b : blades)
      DrawBlade(t, b[0], b[1], b[2], 2 + (b[0] % 2));
   OutlineImage(t, GreenLine);
   return t;
}

// A five-pixel blossom: a cross of petals round a yellow eye.
static void DrawBlossom(Image &img, int x, int y, Rgb petal, Rgb shade)
{
   PutPixel(img, x, y - 1, petal);
   PutPixel(img, x - 1, y, petal);
   PutPixel(img, x + 1, y, shade);
   PutPixel(img, x, y + 1, shade);
   PutPixel(img, x, y, Rgb{250, 210, 70});
}

// ---------------------------------------------------------------------------
// DrawFlowers
// Three stems of different heights, each with a blossom of its own colour.
// ---------------------------------------------------------------------------
static Image DrawFlowers(void)
{
   Image t = CreateImage(TILE_PX, TILE_PX);
   static const int stems[][3] = {{4, 7, 0}, {8, 10, 1}, {12, 6, -1}};
   for (const auto &s : stems)
      for (int i = 0; i < s[1]; i++)
         PutPixel(t, s[0] + (i > s[1] / 2 ? s[2] : 0), TILE_PX - 1 - i, LeafGreen.shade[2]);
   PutPixel(t, 3, 13, LeafGreen.shade[3]);
   PutPixel(t, 9, 12, LeafGreen.shade[3]);
   PutPixel(t, 11, 14, LeafGreen.shade[3]);
   DrawBlossom(t, 4, 8, Rgb{246, 246, 250}, Rgb{190, 196, 220});
   DrawBlossom(t, 9, 5, Rgb{240, 110, 150}, Rgb{180, 60, 110});
   DrawBlossom(t, 11, 9, Rgb{150, 170, 250}, Rgb{96, 110, 200});
   OutlineImage(t, GreenLine);
   return t;
}

static Image DrawRock(void)
{
   Image t = CreateImage(TILE_PX, TILE_PX);
   FillShadedEllipse(t, 8, 11.5f, 6, 4.5f, RockGrey);
   FillRect(t, 2, 15, 12, 1, RockGrey.shade[0]);
   for (int x = 5; x <= 9; x++)
      PutPixel(t, x, 7 + (x == 5 || x == 9), Rgb{68, 116, 52});   // a cap of moss
   PutPixel(t, 10, 11, RockGrey.shade[0]);
   PutPixel(t, 11, 12, RockGrey.shade[0]);
   OutlineImage(t, DarkLine);
   return t;
}

// ---------------------------------------------------------------------------
// DrawBush
// A two-tile bush, its left half in tile 83 and its right in 84.
// ---------------------------------------------------------------------------
static void DrawBush(Image &sheet)
{
   Image pic = CreateImage(2 * TILE_PX, TILE_PX);
   static const LeafClump clumps[] = {{8, 11, 6}, {15, 8, 7}, {23, 10, 6.5f}, {27, 13, 4}, {4, 14, 3.5f}};
   FillLeaves(pic, clumps, 5, LeafGreen, 91, 0.0f);
   for (int x = 2; x < 30; x++)
      if (IsDrawn(pic, x, 15))
         PutPixel(pic, x, 15, LeafGreen.shade[0]);
   static const int berries[][2] = {{10, 8}, {18, 6}, {22, 11}, {6, 12}};
   for (const auto &b : berries)
      PutPixel(pic, b[0], b[1], Rgb{222, 60, 70});
   OutlineImage(pic, GreenLine);
   static const int ids[] = {TILE_BUSH_LEFT, TILE_BUSH_RIGHT};
   PlaceTiles(sheet, ids, 2, 1, pic);
}

// ---------------------------------------------------------------------------
// DrawMushroom
// A red cap with pale spots on a cream stem.
// ---------------------------------------------------------------------------
static Image DrawMushroom(void)
{
   Image t = CreateImage(TILE_PX, TILE_PX);
   FillShadedRect(t, 6, 9, 4, 7, Cream);
   FillShadedEllipse(t, 8, 9, 6, 5, CapRed);
   for (int x = 1; x < 15; x++)
      for (int y = 10; y < 15; y++)
         if (y > 9 && !(x >= 6 && x <= 9))
            ErasePixel(t, x, y);
   for (int x = 3; x <= 12; x++)
      PutPixel(t, x, 9, CapRed.shade[0]);          // the cap's underside
   PutPixel(t, 5, 6, Cream.shade[2]);
   PutPixel(t, 6, 6, Cream.shade[2]);
   PutPixel(t, 9, 5, Cream.shade[2]);
   PutPixel(t, 11, 7, Cream.shade[1]);
   OutlineImage(t, DarkLine);
   return t;
}

// ---------------------------------------------------------------------------
// DrawSign
// A board on a post, with an arrow painted on: up when up is set, right
// otherwise.
// ---------------------------------------------------------------------------
static Image DrawSign(bool up)
{
   Image t = CreateImage(TILE_PX, TILE_PX);
   FillShadedRect(t, 7, 8, 2, 8, Plank);
   for (int y = 2; y <= 9; y++)
      for (int x = 2; x <= 13; x++)
         PutPixel(t, x, y, Plank.shade[y == 2 ? 3 : y == 9 ? 0 : (x + y * 3) % 7 == 0 ? 1 : 2]);
   Rgb paint = {52, 30, 24};
   if (up) {
      for (int y = 4; y <= 8; y++)
         PutPixel(t, 7, y, paint), PutPixel(t, 8, y, paint);
      DrawLine(t, 5, 6, 7, 4, paint);
      DrawLine(t, 10, 6, 8, 4, paint);
      PutPixel(t, 7, 3, paint), PutPixel(t, 8, 3, paint);
   } else {
      DrawLine(t, 4, 6, 10, 6, paint);
      DrawLine(t, 4, 5, 10, 5, paint);
      DrawLine(t, 9, 3, 11, 5, paint);
      DrawLine(t, 9, 8, 11, 6, paint);
      PutPixel(t, 12, 5, paint), PutPixel(t, 12, 6, paint);
   }
   OutlineImage(t, DarkLine);
   return t;
}

// ---------------------------------------------------------------------------
// DrawTorch
// An iron bracket on the wall holding a torch; the flame is a teardrop,
// white at the heart and red at the rim.
// ---------------------------------------------------------------------------
static Image DrawTorch(void)
{
   Image t = CreateImage(TILE_PX, TILE_PX);
   FillShadedRect(t, 7, 8, 2, 6, Plank);
   FillShadedRect(t, 5, 11, 6, 2, Iron);
   FillShadedRect(t, 7, 13, 2, 2, Iron);
   for (int y = 1; y <= 8; y++)
      for (int x = 4; x <= 11; x++) {
         float dx = (x + 0.5f - 8) / 3.2f, dy = (y + 0.5f - 6.5f) / 2.5f;
         float up = (y + 0.5f - 1) / 6.0f;               // the flame narrows upward
         float r = dx * dx / (up * up + 0.05f) + (dy > 0 ? dy * dy : 0);
         if (r > 1 || y < 1)
            continue;
         PutPixel(t, x, y, RampShade(Flame, (int)std::floor((1 - r) * 3.99f + 0.2f)));
      }
   PutPixel(t, 9, 1, Flame.shade[1]);
   OutlineImage(t, DarkLine);
   return t;
}

// The flag pole: a shaded rod down the middle of the tile.
static Image DrawFlagPole(void)
{
   Image t = CreateImage(TILE_PX, TILE_PX);
   FillShadedRect(t, 7, 0, 2, TILE_PX, Iron);
   for (int y = 0; y < TILE_PX; y++) {
      PutPixel(t, 6, y, DarkLine);
      PutPixel(t, 9, y, DarkLine);
   }
   return t;
}

// ---------------------------------------------------------------------------
// DrawFlagTop
// The pole's top with a gold knob and the cloth flying to the right in a
// wave, with a light star on it.
// ---------------------------------------------------------------------------
static Image DrawFlagTop(void)
{
   Image t = CreateImage(TILE_PX, TILE_PX);
   for (int x = 9; x <= 15; x++) {
      int wave = (int)std::lround(std::sin((x - 9) * 0.9f) * 1.2f);
      for (int y = 4 + wave; y <= 11 + wave; y++) {
         int shade = y == 4 + wave ? 3 : y >= 10 + wave ? 0 : (x - 9) % 4 == 3 ? 1 : 2;
         PutPixel(t, x, y, Banner.shade[shade]);
      }
   }
   PutPixel(t, 12, 6, Cream.shade[2]);
   PutPixel(t, 11, 7, Cream.shade[2]);
   PutPixel(t, 12, 7, Cream.shade[2]);
   PutPixel(t, 13, 7, Cream.shade[2]);
   PutPixel(t, 12, 8, Cream.shade[1]);
   FillShadedRect(t, 7, 3, 2, TILE_PX - 3, Iron);
   FillShadedEllipse(t, 8, 2, 2, 2, Ramp{3, {{150, 110, 30}, {230, 190, 70}, {255, 240, 150}}});
   OutlineImage(t, DarkLine);
   for (int y = 14; y < TILE_PX; y++)
      ErasePixel(t, 6, y), ErasePixel(t, 9, y), PutPixel(t, 6, y, DarkLine), PutPixel(t, 9, y, DarkLine);
   return t;
}

// ---------------------------------------------------------------------------
// DrawChain
// Links alternately face-on (an open ring) and edge-on (a bar), eight
// pixels each, so that stacked tiles make one chain.
// ---------------------------------------------------------------------------
static Image DrawChain(void)
{
   Image t = CreateImage(TILE_PX, TILE_PX);
   for (int link = 0; link < 2; link++) {
      int top = link * 8;
      for (int y = top; y < top + 8; y++) {
         int ly = y - top;
         if (link == 0 && ly >= 1 && ly <= 6) {
            bool end = ly == 1 || ly == 6;
            PutPixel(t, 6, y, Iron.shade[end ? 1 : 2]);
            PutPixel(t, 9, y, Iron.shade[0]);
            if (end)
               PutPixel(t, 7, y, Iron.shade[2]), PutPixel(t, 8, y, Iron.shade[1]);
         } else if (link == 1 || ly == 0 || ly == 7) {
            PutPixel(t, 7, y, Iron.shade[2]);
            PutPixel(t, 8, y, Iron.shade[1]);
         }
      }
   }
   for (int y = 0; y < TILE_PX; y++)
      for (int x = 5; x <= 10; x++)
         if (!IsDrawn(t, x, y) && (IsDrawn(t, x - 1, y) || IsDrawn(t, x + 1, y)) &&
             !(x >= 7 && x <= 8))
            PutPixel(t, x, y, DarkLine);
   return t;
}

// ---------------------------------------------------------------------------
// DrawWindow
// A round-headed window: a frame of pale stone round dark glass, crossed by
// iron bars, with a glint in the upper left pane.
// ---------------------------------------------------------------------------
static Image DrawWindow(void)
{
   Image t = CreateImage(TILE_PX, TILE_PX);
   for (int y = 1; y < TILE_PX - 1; y++)
      for (int x = 2; x < TILE_PX - 2; x++) {
         float dx = x + 0.5f - 8, dy = y + 0.5f - 7;
         bool arch = y >= 7 || dx * dx + dy * dy <= 36;
         bool glass = (y >= 7 && x >= 4 && x <= 11 && y <= 13) || (y < 7 && dx * dx + dy * dy <= 16);
         if (!arch)
            continue;
         if (glass) {
            bool bar = x == 7 || y == 8;
            Rgb pane = y < 6 + (x - 4) / 3 ? Rgb{44, 56, 104} : Rgb{26, 30, 64};
            PutPixel(t, x, y, bar ? Iron.shade[1] : pane);
         } else {
            PutPixel(t, x, y, RockGrey.shade[dx + dy < 0 ? 3 : dx + dy < 6 ? 2 : 1]);
         }
      }
   PutPixel(t, 5, 6, Rgb{120, 150, 210});
   PutPixel(t, 6, 5, Rgb{120, 150, 210});
   FillRect(t, 1, 14, 14, 1, RockGrey.shade[2]);
   OutlineImage(t, DarkLine);
   return t;
}

// ---------------------------------------------------------------------------
// DrawDecorationTiles
// Every back-layer decoration into its tile of the sheet.
// ---------------------------------------------------------------------------
void DrawDecorationTiles(Image &sheet)
{
   PlaceTile(sheet, TILE_GRASS_TUFT, DrawGrassTuft());
   PlaceTile(sheet, TILE_FLOWERS, DrawFlowers());
   PlaceTile(sheet, TILE_ROCK, DrawRock());
   DrawBush(sheet);
   PlaceTile(sheet, TILE_MUSHROOM, DrawMushroom());
   PlaceTile(sheet, TILE_SIGN_RIGHT, DrawSign(false));
   PlaceTile(sheet, TILE_SIGN_UP, DrawSign(true));
   PlaceTile(sheet, TILE_TORCH, DrawTorch());
   PlaceTile(sheet, TILE_FLAG_POLE, DrawFlagPole());
   PlaceTile(sheet, TILE_FLAG_TOP, DrawFlagTop());
   PlaceTile(sheet, TILE_CHAIN, DrawChain());
   PlaceTile(sheet, TILE_WINDOW, DrawWindow());
}
