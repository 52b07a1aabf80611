// make_fixture_data: writes a small data directory of known, distinctive
// content for the end-to-end tests, so that screenshots of the real game can
// be checked pixel by pixel.
//
//   make_fixture_data stage DIR   a 60x15 level: ground under row 7, a back
//                                 tile and a front tile beside the start
//                                 position, a sign further right
//   make_fixture_data tall DIR    a 20x24 level: ground from row 16 down
//
// Both write DIR/data/... as the game reads it and DIR/palette.sh, the
// colours of the content as shell assignments "NAME='r g b'".
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "asset/pcx.h"
#include "level/map.h"
#include "level/tiles.h"
#include "sprites/animation.h"
#include "sprites/spriteset.h"

struct Rgb {
   unsigned char r, g, b;
};

// -------------------------
// The content's colours.
static const Rgb MASK = {255, 0, 255};       // transparent in tiles and frames
static const Rgb SKY_EVEN = {0, 0, 128};     // background bands 0, 2, 4 ... (40 screen pixels each)
static const Rgb SKY_ODD = {128, 0, 0};      // background bands 1, 3, 5 ...
static const Rgb GROUND = {0, 255, 0};       // tile 1: solid ground, back layer
static const Rgb BACK = {0, 0, 255};         // tile 2: decoration, back layer
static const Rgb FRONT = {255, 255, 0};      // tile 3: decoration, front layer
static const Rgb SIGN = {0, 255, 255};       // tile 4: one marker cell, back layer
static const Rgb BODY = {255, 0, 0};         // the character's body, 32x64 at the anchor
static const Rgb NOSE = {255, 255, 255};     // 8x8 beside the head, on the side the stored frame faces

enum { TILE_GROUND = 1, TILE_BACK = 2, TILE_FRONT = 3, TILE_SIGN = 4 };

enum {
   BAND_PICTURE_PIXELS = 20,   // width of one background band in the picture
   RAMP_ROWS = 10,             // picture rows of the green ramp at the top (screen rows 0 to 19)
   RAMP_PICTURE_PIXELS = 320,  // picture columns over which the ramp climbs from 0 to 255
   NOSE_SIZE = 8,              // pixels across and down
   NOSE_DROP = 4               // rows between the top of the body and the nose
};

[[noreturn]] static void Fail(const std::string &what)
{
   std::fprintf(stderr, "make_fixture_data: %s\n", what.c_str());
   std::exit(1);
}

static void MakeDir(const std::string &path)
{
   if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
      Fail(path + ": " + std::strerror(errno));
}

static void WriteFile(const std::string &path, const std::vector<unsigned char> &bytes)
{
   FILE *file = std::fopen(path.c_str(), "wb");
   if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
      Fail(path + ": cannot write");
   std::fclose(file);
}

static void PutRgb(std::vector<unsigned char> &bytes, Rgb c)
{
   bytes.push_back(c.r);
   bytes.push_back(c.g);
   bytes.push_back(c.b);
}

// Tile t's colour everywhere; tile 0 and every unused tile are transparent.
static Rgb TileColour(int t)
{
   switch (t) {
   case TILE_GROUND: return GROUND;
   case TILE_BACK:   return BACK;
   case TILE_FRONT:  return FRONT;
   case TILE_SIGN:   return SIGN;
   default:          return MASK;
   }
}

static std::vector<unsigned char> TileSetBytes(void)
{
   std::vector<unsigned char> bytes;
   for (int t = 0; t < TILE_COUNT; t++)
      for (int i = 0; i < STORED_TILE_SIZE * STORED_TILE_SIZE; i++)
         PutRgb(bytes, TileColour(t));
   return bytes;
}

// ---------------------------------------------------------------------------
// FramePixel
// A frame the size of its anchor box: the body stands at the box's bottom
// centre, where the drawing puts the player's anchor, and the nose sits right
// of the head, so a mirrored frame shows it on the left.
// ---------------------------------------------------------------------------
static Rgb FramePixel(int x, int y, int width, int height)
{
   int centre = width / 2;
   int top = height - 64;
   if (x >= centre - 16 && x <= centre + 15 && y >= top)
      return BODY;
   if (x >= centre + 16 && x < centre + 16 + NOSE_SIZE && y >= top + NOSE_DROP &&
       y < top + NOSE_DROP + NOSE_SIZE)
      return NOSE;
   return MASK;
}

// Every frame of a set is the same picture, so the animation never changes
// what a screenshot shows.
static std::vector<unsigned char> SpriteSetBytes(const AnimationFile &row)
{
   SpriteSetFile set;
   set.lastframe = row.lastframe;
   set.width = row.drawwidth;
   set.height = row.drawheight;
   for (int f = 0; f <= set.lastframe; f++)
      for (int x = 0; x < set.width; x++)
         for (int y = 0; y < set.height; y++)
            PutRgb(set.rgb, FramePixel(x, y, set.width, set.height));
   return EncodeSpriteSetFile(set);
}

// Background picture pixel (x, y): a ramp through every green value from 0 to
// 255 along the top rows, so that a screenshot tells how many green levels the
// screen mode keeps (64 at 16 bits, 32 at 15); vertical bands below it.
static Rgb PicturePixel(int x, int y)
{
   if (y < RAMP_ROWS)
      return Rgb{0, (unsigned char)((x % RAMP_PICTURE_PIXELS) * 256 / RAMP_PICTURE_PIXELS), 0};
   return (x / BAND_PICTURE_PIXELS) % 2 == 0 ? SKY_EVEN : SKY_ODD;
}

// The background picture as the content converter writes it: a 640x240
// PCX of 24 bits.
static std::vector<unsigned char> PictureBytes(void)
{
   RgbaImage picture = {640, 240, std::vector<unsigned char>(640 * 240 * 4)};
   for (int y = 0; y < picture.height; y++)
      for (int x = 0; x < picture.width; x++) {
         Rgb c = PicturePixel(x, y);
         unsigned char *p = &picture.rgba[(size_t(y) * picture.width + x) * 4];
         p[0] = c.r;
         p[1] = c.g;
         p[2] = c.b;
         p[3] = 255;
      }
   std::vector<unsigned char> bytes;
   std::string fault = EncodePcx("level0.pcx", picture, bytes);
   if (!fault.empty())
      Fail(fault);
   return bytes;
}

static void SetCell(std::vector<unsigned char> &plane, int width, int col, int row, int value)
{
   plane[row * width + col] = (unsigned char)value;
}

// Solid ground drawn with the ground tile from row ground down.
static MapFile GroundedMap(int width, int height, int ground)
{
   MapFile map;
   map.width = width;
   map.height = height;
   map.entity.assign(size_t(width) * height, 0);
   map.slope.assign(size_t(width) * height, 0);
   map.foreground.assign(size_t(width) * height, 0);
   for (int row = ground; row < height; row++) {
      for (int col = 0; col < width; col++) {
         SetCell(map.entity, width, col, row, TILE_GROUND);
         SetCell(map.slope, width, col, row, 1);
      }
   }
   return map;
}

// The start position (320, 240) is in cells (9 and 10, 7); the player lands
// with its feet on row 255. The back tile stands left of it at the height of
// the head, the front tile right of it at the height of the feet.
static MapFile StageMap(void)
{
   MapFile map = GroundedMap(60, 15, 8);
   SetCell(map.entity, map.width, 9, 6, TILE_BACK);
   SetCell(map.entity, map.width, 15, 4, TILE_SIGN);
   SetCell(map.foreground, map.width, 10, 7, TILE_FRONT);
   return map;
}

static MapFile TallMap(void)
{
   return GroundedMap(20, 24, 16);
}

static void PutPaletteLine(std::string &text, const char *name, Rgb c)
{
   text += std::string(name) + "='" + std::to_string(c.r) + " " + std::to_string(c.g) + " " +
           std::to_string(c.b) + "'\n";
}

static std::vector<unsigned char> PaletteBytes(void)
{
   std::string text = "# Colours of the fixture content.\n";
   PutPaletteLine(text, "SKY_EVEN", SKY_EVEN);
   PutPaletteLine(text, "SKY_ODD", SKY_ODD);
   PutPaletteLine(text, "GROUND", GROUND);
   PutPaletteLine(text, "BACK", BACK);
   PutPaletteLine(text, "FRONT", FRONT);
   PutPaletteLine(text, "SIGN", SIGN);
   PutPaletteLine(text, "BODY", BODY);
   PutPaletteLine(text, "NOSE", NOSE);
   return std::vector<unsigned char>(text.begin(), text.end());
}

// ---------------------------------------------------------------------------
// WriteDataDir
// The eight sprite sets follow the game's own animation table: each has the
// frames its sequence uses, at the size of its anchor box.
// ---------------------------------------------------------------------------
static void WriteDataDir(const std::string &dir, const MapFile &map)
{
   MakeDir(dir);
   MakeDir(dir + "/data");
   MakeDir(dir + "/data/levels");
   MakeDir(dir + "/data/entities");
   MakeDir(dir + "/data/entities/tovarick");
   WriteFile(dir + "/data/levels/level1.map", EncodeMapFile(map));
   WriteFile(dir + "/data/levels/level0.tle", TileSetBytes());
   WriteFile(dir + "/data/levels/level0.pcx", PictureBytes());
   for (const AnimationFile &row : TovarickFiles)
      WriteFile(dir + "/" + row.path, SpriteSetBytes(row));
   WriteFile(dir + "/palette.sh", PaletteBytes());
}

int main(int argc, char **argv)
{
   if (argc != 3)
      Fail("usage: make_fixture_data stage|tall DIR");
   std::string layout = argv[1];
   if (layout == "stage")
      WriteDataDir(argv[2], StageMap());
   else if (layout == "tall")
      WriteDataDir(argv[2], TallMap());
   else
      Fail("no layout named " + layout);
   return 0;
}
