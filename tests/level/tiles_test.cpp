// The tile-set file, its faults, and where DrawLayer puts each cell on Buffer.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "level/map.h"
#include "level/tiles.h"
#include "runtime/buffer.h"
#include "support/headless.h"

namespace {

typedef std::vector<unsigned char> Bytes;

struct Rgb {
   int r, g, b;
};

// A tile-set file whose stored pixel (x, y) of tile t has the colour pixel(t, x, y).
template <typename PixelFn> Bytes TileSetBytes(PixelFn pixel)
{
   Bytes bytes;
   for (int t = 0; t < TILE_COUNT; t++)
      for (int x = 0; x < STORED_TILE_SIZE; x++)
         for (int y = 0; y < STORED_TILE_SIZE; y++) {
            Rgb c = pixel(t, x, y);
            bytes.push_back((unsigned char)c.r);
            bytes.push_back((unsigned char)c.g);
            bytes.push_back((unsigned char)c.b);
         }
   return bytes;
}

// Tile, column and row in one colour that survives 16 bits unchanged: one
// bit of t beside x in red, two beside y in green, five in blue.
Rgb Coded(int t, int x, int y)
{
   return {(x * 2 + (t >> 7 & 1)) * 8, (y * 4 + (t >> 5 & 3)) * 4, (t & 31) * 8};
}

std::string FaultLine(const std::string &path, const std::string &fault)
{
   return "^ledge: " + path + ": [^\n]*" + fault + "[^\n]*\n$";
}

// ---------------------------------------------------------------------------
// Loading: 256 tiles stored column by column at 16x16, doubled to 32x32.

class TileSetFile : public ::testing::TestWithParam<int> {
protected:
   void SetUp() override { StartHeadless(); }
};

TEST_P(TileSetFile, EveryStoredPixelBecomesATwoByTwoBlock)
{
   Bytes bytes = TileSetBytes(Coded);
   bytes.insert(bytes.end(), GetParam(), 0xFF);   // bytes after the last tile are ignored
   std::string path = WriteTempFile("coded.tle", bytes);
   LoadTLE(path.c_str());
   for (int t = 0; t < TILE_COUNT; t++) {
      ASSERT_NE(TileBay[t], nullptr);
      ASSERT_EQ(TileBay[t]->w, 32);
      ASSERT_EQ(TileBay[t]->h, 32);
      ASSERT_EQ(bitmap_color_depth(TileBay[t]), 16);
      for (int x = 0; x < 32; x++)
         for (int y = 0; y < 32; y++) {
            Rgb c = Coded(t, x / 2, y / 2);
            ASSERT_EQ(getpixel(TileBay[t], x, y), Colour(c.r, c.g, c.b))
               << "tile " << t << " pixel (" << x << ", " << y << ")";
         }
   }
}

INSTANTIATE_TEST_SUITE_P(Trailer, TileSetFile, ::testing::Values(0, 1, 768 * 3));

TEST(TileSetLayout, FirstSixteenStoredPixelsAreTheLeftColumn)
{
   StartHeadless();
   Bytes bytes = TileSetBytes([](int, int, int) { return Rgb{0, 0, 255}; });
   for (int i = 0; i < 48; i += 3)
      bytes[i] = 255, bytes[i + 2] = 0;
   std::string path = WriteTempFile("stripe.tle", bytes);
   LoadTLE(path.c_str());
   int red = Colour(255, 0, 0), blue = Colour(0, 0, 255);
   for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++)
         ASSERT_EQ(getpixel(TileBay[0], x, y), x < 2 ? red : blue) << "(" << x << ", " << y << ")";
}

TEST(TileSetDeathTest, MissingUnreadableOrShortFileIsNamed)
{
   StartHeadless();
   std::string missing = TempPath("no_such.tle");
   EXPECT_EXIT(LoadTLE(missing.c_str()), ::testing::ExitedWithCode(1),
               FaultLine(missing, "cannot open"));
   std::string directory = TempPath("");
   EXPECT_EXIT(LoadTLE(directory.c_str()), ::testing::ExitedWithCode(1),
               FaultLine(directory, "cannot read"));
   struct { const char *name; size_t size; const char *fault; } cases[] = {
      {"empty.tle", 0, "is 0 bytes"},
      {"one_tile.tle", 768, "is 768 bytes"},
      {"one_byte_short.tle", TILE_FILE_BYTES - 1, "is 196607 bytes"},
   };
   for (const auto &c : cases) {
      std::string path = WriteTempFile(c.name, Bytes(c.size, 7));
      EXPECT_EXIT(LoadTLE(path.c_str()), ::testing::ExitedWithCode(1), FaultLine(path, c.fault));
   }
}

// ---------------------------------------------------------------------------
// Layer drawing. Every tile is one flat colour of its own, and map cells hold
// tile numbers 1 to 254, so a Buffer pixel tells which cell covers it, tile 0
// tells an index outside the layer, and white tells a pixel nothing drew on.
// Tile 255 alone is half mask colour.

Rgb TileColour(int t)
{
   return {(t % 16) * 16, (t / 16) * 16, 64};
}

enum { UNDRAWN = -1, HALF_MASKED_TILE = 255 };

class LayerDrawing : public ::testing::Test {
protected:
   std::map<int, int> tileOfColour;
   BITMAP *screenBuffer = nullptr;

   void SetUp() override
   {
      StartHeadless();
      // The left half of one tile is the mask colour.
      Bytes bytes = TileSetBytes([](int t, int x, int) {
         return t == HALF_MASKED_TILE && x < 8 ? Rgb{255, 0, 255} : TileColour(t);
      });
      std::string path = WriteTempFile("flat.tle", bytes);
      LoadTLE(path.c_str());
      for (int t = 0; t < TILE_COUNT; t++) {
         Rgb c = TileColour(t);
         tileOfColour[Colour(c.r, c.g, c.b)] = t;
      }
      screenBuffer = Buffer;
      clear_to_color(Buffer, Colour(255, 255, 255));
   }
   void TearDown() override { Buffer = screenBuffer; }

   // A width x height map whose cell (col, row) holds CellTile(col, row).
   void NumberedMap(int width, int height)
   {
      UseMap(std::vector<std::string>(height, std::string(width, '.')));
      for (int k = 0; k < width * height; k++)
         EntityLayer[k] = (unsigned char)(k % 254 + 1);
   }
   int CellTile(int col, int row) { return (row * mapxsize + col) % 254 + 1; }

   // The tile whose colour Buffer shows at (x, y), or UNDRAWN.
   int TileAt(int x, int y)
   {
      auto found = tileOfColour.find(getpixel(Buffer, x, y));
      return found == tileOfColour.end() ? UNDRAWN : found->second;
   }
};

TEST_F(LayerDrawing, CameraAtOriginPutsEveryCellOnItsOwnSquare)
{
   NumberedMap(20, 15);
   DrawLayer(EntityLayer, 0, 0, 20, 15);
   for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++)
         ASSERT_EQ(TileAt(x, y), CellTile(x / 32, y / 32)) << "(" << x << ", " << y << ")";
}

// Spots of the screen and the cell each must show: (col, row) of the map,
// or tile 0 where the flat index falls outside the layer, or nothing drawn.
struct Spot {
   int x, y;
   int col, row;   // the cell; row -1 for tile 0, row -2 for nothing drawn
};

struct Placement {
   const char *name;
   int width, height;   // map, cells
   int cx, cy;          // camera
   std::vector<Spot> spots;
};

TEST_F(LayerDrawing, CameraPositionsPlaceCellsToThePixel)
{
   const int TILE0 = -1, NONE = -2;
   const Placement cases[] = {
      {"camera (33, 0): one pixel into column 1", 24, 16, 33, 0,
       {{0, 0, 1, 0}, {30, 0, 1, 0}, {31, 0, 2, 0}, {62, 0, 2, 0}, {63, 0, 3, 0},
        {638, 0, 20, 0}, {639, 0, 21, 0}, {639, 479, 21, 14}, {0, 479, 1, 14}}},
      {"camera (0, 33): one pixel into row 1", 20, 17, 0, 33,
       {{0, 0, 0, 1}, {0, 30, 0, 1}, {0, 31, 0, 2}, {0, 479, 0, 16}, {639, 479, 19, 16}}},
      {"camera (-5, 0): five columns left bare", 20, 15, -5, 0,
       {{0, 0, 0, NONE}, {4, 479, 0, NONE}, {5, 0, 0, 0}, {36, 0, 0, 0}, {37, 0, 1, 0},
        {639, 100, 19, 3}}},
      {"camera (-40, 0): the column left of the map is the row above's end", 20, 15, -40, 0,
       {{0, 0, 0, NONE}, {7, 200, 0, NONE}, {8, 0, 0, TILE0}, {39, 31, 0, TILE0},
        {8, 32, 19, 0}, {39, 479, 19, 13}, {40, 0, 0, 0}, {639, 479, 18, 14}}},
      {"camera (0, -40): the row above the map is tile 0", 20, 15, 0, -40,
       {{0, 0, 0, NONE}, {639, 7, 0, NONE}, {0, 8, 0, TILE0}, {639, 39, 0, TILE0},
        {0, 40, 0, 0}, {639, 479, 19, 13}}},
      {"map 10 wide from (0, 0): columns past the edge are the next row", 10, 3, 0, 0,
       {{319, 0, 9, 0}, {320, 0, 0, 1}, {639, 0, 9, 1}, {320, 32, 0, 2}, {639, 63, 9, 2},
        {0, 64, 0, 2}, {320, 64, 0, TILE0}, {639, 95, 0, TILE0}, {0, 96, 0, TILE0}, {639, 479, 0, TILE0}}},
   };
   for (const Placement &c : cases) {
      SCOPED_TRACE(c.name);
      clear_to_color(Buffer, Colour(255, 255, 255));
      NumberedMap(c.width, c.height);
      DrawLayer(EntityLayer, c.cx, c.cy, 20, 15);
      for (const Spot &s : c.spots) {
         int want = s.row == NONE ? UNDRAWN : s.row == TILE0 ? 0 : CellTile(s.col, s.row);
         EXPECT_EQ(TileAt(s.x, s.y), want) << "at (" << s.x << ", " << s.y << ")";
      }
   }
}

// 21 x 16 cells cover the whole screen wherever the camera stands in a map;
// a 20 x 15 visit would leave a strip bare whenever it is off the grid.
TEST_F(LayerDrawing, PositiveCamerasCoverTheWholeScreen)
{
   const int cameras[][2] = {{0, 0}, {1, 0}, {0, 1}, {31, 31}, {32, 64}, {45, 17}};
   NumberedMap(24, 20);
   for (const auto &cam : cameras) {
      clear_to_color(Buffer, Colour(255, 255, 255));
      DrawLayer(EntityLayer, cam[0], cam[1], 20, 15);
      for (int y = 0; y < 480; y++)
         for (int x = 0; x < 640; x++)
            ASSERT_NE(TileAt(x, y), UNDRAWN)
               << "camera (" << cam[0] << ", " << cam[1] << ") at (" << x << ", " << y << ")";
   }
}

// On a back buffer larger than the screen, what DrawTile skips shows: a tile
// whose left edge is past x 639 or top edge past y 479 is not drawn at all,
// one that starts at 639 or 479 is drawn whole.
TEST_F(LayerDrawing, TilesStartingOffTheScreenAreSkipped)
{
   BITMAP *large = create_bitmap(704, 544);
   ASSERT_NE(large, nullptr);
   Buffer = large;
   NumberedMap(24, 20);
   struct { int cx, cy; bool extraColumn, extraRow; } cases[] = {
      {0, 0, false, false}, {64, 32, false, false}, {1, 0, true, false},
      {0, 1, false, true}, {1, 1, true, true},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE("camera (" + std::to_string(c.cx) + ", " + std::to_string(c.cy) + ")");
      clear_to_color(Buffer, Colour(255, 255, 255));
      DrawLayer(EntityLayer, c.cx, c.cy, 20, 15);
      EXPECT_EQ(TileAt(650, 10) != UNDRAWN, c.extraColumn);
      EXPECT_EQ(TileAt(10, 490) != UNDRAWN, c.extraRow);
      EXPECT_EQ(TileAt(650, 490) != UNDRAWN, c.extraColumn && c.extraRow);
   }
   destroy_bitmap(large);
}

TEST_F(LayerDrawing, MaskColourShowsTheLayerBeneath)
{
   UseMap({"...", "..."});
   std::memset(EntityLayer, 3, 6);
   ForegroundLayer[1] = HALF_MASKED_TILE;   // cell (1, 0)
   ForegroundLayer[3] = 0;                   // cell (0, 1)
   DrawLayer(EntityLayer, 0, 0, 20, 15);
   DrawLayer(ForegroundLayer, 0, 0, 20, 15);
   for (int y = 0; y < 32; y++)
      for (int x = 32; x < 64; x++)
         ASSERT_EQ(TileAt(x, y), x < 48 ? 3 : HALF_MASKED_TILE) << "(" << x << ", " << y << ")";
   EXPECT_EQ(TileAt(10, 40), 0);   // a cell holding 0 draws tile 0 over what was there
}

}  // namespace
