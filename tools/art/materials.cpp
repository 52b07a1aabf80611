// The four materials that join: each tile is drawn from a shape (which
// pixels the material covers, given the tile's neighbour mask) and a texel
// rule (the colour of a covered pixel). Textures depend on the pixel's place
// modulo 16 only, so a joined side runs straight on into the neighbour;
// exposed sides get the material's edge and a dark outline where it meets air.
#include <algorithm>
#include <cmath>

#include "tile_ids.h"
#include "palette.h"
#include "tiles.h"

enum { OPEN_UP = 1, OPEN_RIGHT = 2, OPEN_DOWN = 4, OPEN_LEFT = 8 };

// The exposed sides of a tile: those whose neighbour is not the same material.
struct Sides {
   bool up, right, down, left;
};

typedef bool (*ShapeRule)(int x, int y, Sides s);               // covered? x, y may be -1 ... 16
typedef Rgb (*TexelRule)(int x, int y, Sides s, int open);      // colour; open = OPEN_ bits of uncovered neighbours

static Sides SidesOfMask(int mask)
{
   return Sides{!(mask & MASK_UP), !(mask & MASK_RIGHT), !(mask & MASK_DOWN), !(mask & MASK_LEFT)};
}

// Whether (x, y) lies past an exposed side of the tile.
static bool PastExposedSide(int x, int y, Sides s)
{
   return (x < 0 && s.left) || (x >= TILE_PX && s.right) ||
          (y < 0 && s.up) || (y >= TILE_PX && s.down);
}

// Whether (x, y) is cut off a corner where two exposed sides meet: the
// pixels whose distance along both sides adds up to less than radius.
static bool CutCorner(int x, int y, Sides s, int radius)
{
   int r = TILE_PX - 1 - x, b = TILE_PX - 1 - y;
   return (s.up && s.left && x + y < radius) || (s.up && s.right && r + y < radius) ||
          (s.down && s.left && x + b < radius) || (s.down && s.right && r + b < radius);
}

// ---------------------------------------------------------------------------
// DrawMaterialTile
// One tile of a material: every covered pixel is coloured by the texel rule,
// told which of its four neighbours are uncovered.
// ---------------------------------------------------------------------------
static Image DrawMaterialTile(int mask, ShapeRule shape, TexelRule texel)
{
   Sides s = SidesOfMask(mask);
   Image tile = CreateImage(TILE_PX, TILE_PX);
   for (int y = 0; y < TILE_PX; y++)
      for (int x = 0; x < TILE_PX; x++) {
         if (!shape(x, y, s))
            continue;
         int open = (shape(x, y - 1, s) ? 0 : OPEN_UP) | (shape(x + 1, y, s) ? 0 : OPEN_RIGHT) |
                    (shape(x, y + 1, s) ? 0 : OPEN_DOWN) | (shape(x - 1, y, s) ? 0 : OPEN_LEFT);
         PutPixel(tile, x, y, texel(x, y, s, open));
      }
   return tile;
}

// -------------------------
// Grass: earth with a grass cap wherever the top is exposed.
static const Ramp GrassGreen = {5, {{20, 52, 40}, {34, 94, 46}, {62, 138, 50}, {108, 180, 62}, {170, 214, 90}}};
const Ramp Earth = {5, {{44, 24, 26}, {84, 46, 36}, {118, 70, 46}, {150, 98, 60}, {184, 134, 84}}};
const Ramp Pebble = {4, {{66, 52, 54}, {112, 100, 96}, {156, 146, 134}, {198, 190, 172}}};

// The first grass row of column x (blades reach up to it) and the last row
// of the grass band, which hangs unevenly into the earth below.
static const int GrassTopRow[TILE_PX] = {2, 1, 1, 2, 3, 3, 1, 0, 2, 3, 2, 1, 2, 3, 1, 2};
static const int GrassLowRow[TILE_PX] = {7, 7, 8, 9, 8, 6, 6, 7, 8, 10, 9, 7, 7, 8, 7, 6};

static int GrassTop(int x, Sides s)
{
   int top = GrassTopRow[WrapInt(x, TILE_PX)];
   if (s.left && x < 3)
      top = std::max(top, 3 - x);                 // the cap rounds off over the corner
   if (s.right && x > TILE_PX - 4)
      top = std::max(top, 3 - (TILE_PX - 1 - x));
   return top;
}

static int GrassLow(int x)
{
   return GrassLowRow[WrapInt(x, TILE_PX)];
}

// The lowest earth row of column x when the bottom is exposed: a slightly
// lumpy underside.
static int EarthBottom(int x)
{
   return TILE_PX - 1 - (Hash01(WrapInt(x, TILE_PX) / 3, 0, 71) < 0.4f ? 1 : 0);
}

// ---------------------------------------------------------------------------
// GrassShape
// Earth inset by a pixel on exposed sides, the grass cap reaching that pixel
// further; blades above the cap and a lumpy, rounded underside.
// ---------------------------------------------------------------------------
static bool GrassShape(int x, int y, Sides s)
{
   if (PastExposedSide(x, y, s))
      return false;
   bool cap = s.up && y <= GrassLow(x) + 1;       // the cap reaches one pixel further out than the earth
   if (s.up && y < GrassTop(x, s))
      return false;
   if (!cap && ((s.left && x == 0) || (s.right && x == TILE_PX - 1)))
      return false;
   if (s.down && y > EarthBottom(x))
      return false;
   int inset = s.down ? 2 : 0;
   int l = s.left ? x - 1 : 99, r = s.right ? TILE_PX - 2 - x : 99, b = EarthBottom(x) - y;
   return !(s.down && (std::min(l, r) + b < inset));
}

// ---------------------------------------------------------------------------
// EarthTexel
// Earth: a mottled brown with a few embedded pebbles; darker toward exposed
// right and bottom sides and just below the grass cap.
// ---------------------------------------------------------------------------
static Rgb EarthTexel(int x, int y, Sides s, int open)
{
   if (open)
      return Earth.shade[0];
   int px = WrapInt(x, TILE_PX), py = WrapInt(y, TILE_PX);
   static const int pebbles[4][3] = {{3, 12, 1}, {11, 4, 1}, {13, 13, 0}, {7, 8, 0}};   // x, y, large?
   for (const auto &p : pebbles) {
      int dx = px - p[0], dy = py - p[1];
      bool large = p[2] != 0;
      if (dy == 0 && dx >= -1 && dx <= (large ? 1 : 0))
         return Pebble.shade[dx < 0 ? 2 : 1];
      if (large && dy == 1 && dx >= -1 && dx <= 1)
         return Pebble.shade[dx < 1 ? 1 : 0];
      if (dy == (large ? 2 : 1) && dx >= -1 && dx <= (large ? 1 : 0))
         return Earth.shade[1];                   // the pebble's shadow
   }
   float level = 0.35f + 0.45f * PeriodicNoise(x, y, TILE_PX, 4, 11) + 0.2f * (Hash01(px, py, 12) - 0.5f);
   if (s.up && y <= GrassLow(x) + 2)
      level -= 0.35f;
   if (s.down && y >= TILE_PX - 3)
      level -= 0.25f;
   if (s.right && x >= TILE_PX - 3)
      level -= 0.2f;
   if (s.left && x <= 2)
      level += 0.15f;
   return RampDither(Earth, 0.1f + level * 0.8f, x, y);
}

// ---------------------------------------------------------------------------
// GrassTexel
// The grass cap: dark where it meets air, a light top, a darker fringe along
// its ragged lower edge; earth below it.
// ---------------------------------------------------------------------------
static Rgb GrassTexel(int x, int y, Sides s, int open)
{
   if (!s.up || y > GrassLow(x))
      return EarthTexel(x, y, s, open);
   if (open)
      return GrassGreen.shade[0];
   int depth = y - GrassTop(x, s), low = GrassLow(x) - y;
   if (low == 0)
      return GrassGreen.shade[1];
   if (depth <= 1)
      return GrassGreen.shade[Hash01(WrapInt(x, TILE_PX), 1, 5) < 0.5f ? 4 : 3];
   if (low == 1)
      return GrassGreen.shade[Hash01(WrapInt(x, TILE_PX), y, 7) < 0.5f ? 1 : 2];
   if (depth == 2)
      return GrassGreen.shade[3];
   return Hash01(WrapInt(x, TILE_PX), y, 6) < 0.15f ? GrassGreen.shade[3] : GrassGreen.shade[2];
}

// -------------------------
// Stone: cut blocks 16 x 8 in courses, each course's joint 8 pixels along
// from the one above, with a bevel where the block faces air.
static const Ramp StoneGrey = {5, {{28, 28, 42}, {64, 66, 86}, {98, 102, 122}, {136, 140, 156}, {180, 184, 194}}};
static const Ramp Moss = {3, {{34, 70, 44}, {68, 116, 52}, {116, 160, 70}}};

static bool StoneShape(int x, int y, Sides s)
{
   return !PastExposedSide(x, y, s) && !CutCorner(x, y, s, 1);
}

// ---------------------------------------------------------------------------
// StoneTexel
// Mortar lines dark, each block lit on its top-left rim and shaded on its
// bottom-right one, speckled inside; moss grows on exposed tops.
// ---------------------------------------------------------------------------
static Rgb StoneTexel(int x, int y, Sides s, int open)
{
   int px = WrapInt(x, TILE_PX), py = WrapInt(y, TILE_PX);
   if (s.up && y <= 1 && Hash01(px / 2, 0, 31) < 0.45f)
      return y == 0 ? Moss.shade[open ? 0 : 1] : Moss.shade[Hash01(px, 1, 32) < 0.5f ? 2 : 1];
   if (open)
      return StoneGrey.shade[0];
   int course = py / 8, ly = py % 8;
   int joint = course == 0 ? 15 : 7;
   int lx = WrapInt(px - joint - 1, TILE_PX);
   if (ly == 7 || lx == 15)
      return StoneGrey.shade[1];
   float level = 0.5f + 0.22f * (PeriodicNoise(x, y, TILE_PX, 4, 33) - 0.5f) + 0.14f * (Hash01(px, py, 34) - 0.5f);
   if (ly == 0 || lx == 0)
      level = 0.8f;
   if (ly == 6 || lx == 14)
      level = 0.28f;
   if (course == 1 && lx >= 4 && lx <= 6 && ly == 8 - lx)
      level = 0.1f;                                // a small crack in the lower block
   if ((s.up && y == 1) || (s.left && x == 1))
      level = 1.0f;
   if ((s.down && y == TILE_PX - 2) || (s.right && x == TILE_PX - 2))
      level = std::min(level, 0.2f);
   return RampDither(StoneGrey, level, x, y);
}

// -------------------------
// Wood: two planks 7 rows deep over each tile height, end joints staggered,
// nailed down either side of each joint.
static const Ramp WoodBrown = {6, {{46, 24, 20}, {86, 46, 30}, {126, 74, 40}, {164, 104, 56}, {202, 142, 78}, {232, 184, 116}}};
static const Rgb NailHead = {208, 206, 214};   // a nail's head

static bool WoodShape(int x, int y, Sides s)
{
   return !PastExposedSide(x, y, s) && !CutCorner(x, y, s, 2);
}

// ---------------------------------------------------------------------------
// WoodTexel
// Each plank is lit along its top row and shaded along its bottom one, with
// grain streaks running its length; joints and the gaps between planks are
// dark. Exposed plank ends show a lighter end-grain column.
// ---------------------------------------------------------------------------
static Rgb WoodTexel(int x, int y, Sides s, int open)
{
   if (open)
      return WoodBrown.shade[0];
   int px = WrapInt(x, TILE_PX), py = WrapInt(y, TILE_PX);
   int plank = py / 8, ly = py % 8;
   int joint = plank == 0 ? 4 : 12;
   if (ly == 7 || px == joint)
      return WoodBrown.shade[1];
   if ((ly == 1 || ly == 5) && (px == WrapInt(joint - 2, TILE_PX) || px == WrapInt(joint + 2, TILE_PX)))
      return NailHead;
   if ((ly == 2 || ly == 6) && (px == WrapInt(joint - 1, TILE_PX) || px == WrapInt(joint + 3, TILE_PX)))
      return WoodBrown.shade[2];                   // the nail's shadow
   float grain = PeriodicNoise(x * 4.0f, y * 16.0f, 64, 16, 41 + plank);
   float level = 0.5f + (grain > 0.72f ? -0.22f : grain < 0.2f ? 0.12f : 0.0f);
   if (ly == 0)
      level = 0.78f;
   if (ly == 6)
      level = 0.3f;
   if (s.up && y == 1)
      level = 1.0f;
   if ((s.left && x == 1) || (s.right && x == TILE_PX - 2))
      level = ly == 0 ? 0.62f : 0.45f;
   return RampShade(WoodBrown, (int)std::lround(level * (WoodBrown.count - 1)));
}

// -------------------------
// Cave: dark cracked rock seen behind the player, broken into lumps that
// catch a little light on their upper left; exposed sides are ragged.
static const Ramp CaveRock = {5, {{14, 12, 24}, {34, 30, 50}, {48, 44, 70}, {64, 60, 88}, {84, 78, 108}}};

// Lump centres in one 16 x 16 period of the cave wall.
static const float CaveLumps[6][2] = {{3, 3}, {11, 2}, {7, 8}, {14, 10}, {2, 12}, {10, 14}};

// ---------------------------------------------------------------------------
// CaveDistances
// Nearest and second-nearest lump distances of (x, y), over the wrapped plane.
// ---------------------------------------------------------------------------
static void CaveDistances(int x, int y, float &d1, float &d2, int &nearest)
{
   d1 = d2 = 1e9f;
   nearest = 0;
   for (int i = 0; i < 6; i++)
      for (int oy = -16; oy <= 16; oy += 16)
         for (int ox = -16; ox <= 16; ox += 16) {
            float dx = WrapInt(x, TILE_PX) + 0.5f - CaveLumps[i][0] - ox;
            float dy = WrapInt(y, TILE_PX) + 0.5f - CaveLumps[i][1] - oy;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < d1) {
               d2 = d1;
               d1 = d;
               nearest = i * 9 + (oy / 16 + 1) * 3 + (ox / 16 + 1);
            } else if (d < d2) {
               d2 = d;
            }
         }
}

static bool CaveShape(int x, int y, Sides s)
{
   if (PastExposedSide(x, y, s) || CutCorner(x, y, s, 3))
      return false;
   int along = (x + y) / 2;
   bool bite = Hash01(WrapInt(along, 8), 0, 51) < 0.35f;   // the ragged rim
   return !((s.up && y == 0 && bite) || (s.down && y == TILE_PX - 1 && bite) ||
            (s.left && x == 0 && bite) || (s.right && x == TILE_PX - 1 && bite));
}

// ---------------------------------------------------------------------------
// CaveTexel
// Cracks dark where two lumps meet; each lump lit toward its upper left.
// ---------------------------------------------------------------------------
static Rgb CaveTexel(int x, int y, Sides s, int open)
{
   if (open)
      return CaveRock.shade[0];
   float d1, d2;
   int nearest;
   CaveDistances(x, y, d1, d2, nearest);
   if (d2 - d1 < 1.0f)
      return CaveRock.shade[1];                    // the crack between two lumps
   int lump = nearest / 9;
   float dx = WrapInt(x, TILE_PX) + 0.5f - CaveLumps[lump][0];
   float dy = WrapInt(y, TILE_PX) + 0.5f - CaveLumps[lump][1];
   dx -= 16 * std::round(dx / 16);
   dy -= 16 * std::round(dy / 16);
   float level = 0.5f - 0.09f * (dx + dy) + 0.15f * (Hash01(WrapInt(x, 16), WrapInt(y, 16), 52) - 0.5f);
   if (d2 - d1 < 2.0f && dx + dy > 0)
      level -= 0.2f;
   if ((s.up && y <= 1) || (s.left && x <= 1))
      level += 0.25f;
   return RampDither(CaveRock, 0.15f + 0.7f * level, x, y);
}

// ---------------------------------------------------------------------------
// DrawMaterialTiles
// base + mask for mask 0 ... 15, for each of the four materials.
// ---------------------------------------------------------------------------
void DrawMaterialTiles(Image &sheet)
{
   struct MaterialRules { int base; ShapeRule shape; TexelRule texel; };
   static const MaterialRules materials[] = {
      {GRASS_BASE, GrassShape, GrassTexel},
      {STONE_BASE, StoneShape, StoneTexel},
      {WOOD_BASE, WoodShape, WoodTexel},
      {CAVE_BASE, CaveShape, CaveTexel},
   };
   for (const MaterialRules &m : materials)
      for (int mask = 0; mask < 16; mask++)
         PlaceTile(sheet, m.base + mask, DrawMaterialTile(mask, m.shape, m.texel));
}
