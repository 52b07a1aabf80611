// Tile sheets and sprite strips: PNG to .tle and .set and back.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "asset/files.h"
#include "asset/sheets.h"
#include "asset_fixtures.h"
#include "level/tiles.h"
#include "support/headless.h"

// Game pixels holding every byte value in every channel, with the mask
// colour every 50th pixel.
static std::vector<unsigned char> MakeGamePixels(size_t pixels)
{
   std::vector<unsigned char> rgb(pixels * 3);
   // 7 is odd, so any 256 consecutive products i * 7 differ in their low byte, and i / 256 shifts
   // each further block by one: byte 0 is 0, byte 256 is 1.
   for (size_t i = 0; i < rgb.size(); i++)
      rgb[i] = (unsigned char)(i * 7 + i / 256);
   // Done after the fill, since it overwrites the pattern; it starts at pixel 0, so even a picture
   // of one pixel holds the mask colour.
   for (size_t p = 0; p < pixels; p += 50) {
      rgb[p * 3] = 255;
      rgb[p * 3 + 1] = 0;
      rgb[p * 3 + 2] = 255;
   }
   return rgb;
}

// The mask pixels travel as alpha 0 and come back as the mask colour, so they must survive two
// translations, not just a copy.
TEST(TileSheet, TileSetSurvivesPngAndBackByteForByte)
{
   // The helper takes pixels and makes three bytes of each: 196608 bytes are 65536 pixels, a sheet
   // of 256 x 256.
   std::vector<unsigned char> tle = MakeGamePixels(TILE_FILE_BYTES / 3);
   std::string in = WriteTempFile("trip.tle", tle);
   std::string png = TempPath("trip-sheet.png");
   std::string out = TempPath("trip-back.tle");
   ASSERT_EQ(ConvertTileSetToPng(in.c_str(), png.c_str()), "");
   ASSERT_EQ(ConvertPngToTileSet(png.c_str(), out.c_str()), "");
   EXPECT_EQ(ReadBytes(out), tle);
}

// Tile n sits at column n % 16, row n / 16, and a tile is stored column by
// column: a round trip cannot show a transposed layout, this can.
TEST(TileSheet, TilesAndPixelsLandWhereTheGameReadsThem)
{
   // White with alpha 255 throughout: a mark on a pixel of low alpha would come back as the mask
   // colour instead of its own red.
   RgbaImage sheet = {SHEET_SIDE, SHEET_SIDE, std::vector<unsigned char>(SHEET_SIDE * SHEET_SIDE * 4, 255)};
   // Each red is different and none is the background's 255, so a mark that lands on another's
   // place is caught.
   struct { int tile, x, y; unsigned char red; } marks[] = {
      {0, 0, 0, 10}, {0, 1, 0, 11}, {0, 0, 1, 12}, {1, 0, 0, 13},
      {16, 0, 0, 14}, {17, 15, 3, 15}, {255, 15, 15, 16},
   };
   for (const auto &mark : marks) {
      // Tile 17 pixel (15, 3) is sheet pixel (1 * 16 + 15, 1 * 16 + 3) = (31, 19).
      int px = mark.tile % 16 * 16 + mark.x, py = mark.tile / 16 * 16 + mark.y;
      sheet.rgba[(py * SHEET_SIDE + px) * 4] = mark.red;
   }
   std::string png = TempPath("layout.png");
   ASSERT_EQ(WritePngFile(png.c_str(), sheet), "");
   std::string tle = TempPath("layout.tle");
   ASSERT_EQ(ConvertPngToTileSet(png.c_str(), tle.c_str()), "");
   std::vector<unsigned char> bytes = ReadBytes(tle);
   // Must hold before the bytes are indexed: the last mark, tile 255 pixel (15, 15), reads byte
   // 196605.
   ASSERT_EQ(bytes.size(), size_t(TILE_FILE_BYTES));
   // A tile takes 16 * 16 * 3 = 768 bytes, and x counts whole columns of 16 pixels: tile 17 pixel
   // (15, 3) is at 17 * 768 + (15 * 16 + 3) * 3 = 13785.
   for (const auto &mark : marks)
      EXPECT_EQ(bytes[mark.tile * 768 + (mark.x * 16 + mark.y) * 3], mark.red)
         << "tile " << mark.tile << " pixel (" << mark.x << ", " << mark.y << ")";
}

TEST(SpriteStrip, SetSurvivesPngAndBackByteForByte)
{
   // lastframe is the number of frames less one, so {19, 3, 5} is 20 frames; 21 are refused, as
   // SheetFaults shows.
   struct { int lastframe, width, height; } sets[] = {{0, 1, 1}, {2, 16, 16}, {19, 3, 5}, {1, 128, 146}};
   for (const auto &shape : sets) {
      // The pixel data must match the shape exactly: {19, 3, 5} needs 20 * 3 * 5 = 300 pixels, 900
      // bytes.
      SpriteSetFile set = {shape.lastframe, shape.width, shape.height,
                           MakeGamePixels(size_t(shape.lastframe + 1) * shape.width * shape.height)};
      std::vector<unsigned char> bytes = EncodeSpriteSetFile(set);
      std::string in = WriteTempFile("trip.set", bytes);
      std::string png = TempPath("trip-strip.png");
      std::string out = TempPath("trip-back.set");
      // Set by the first conversion and handed to the second, because the strip's width alone does
      // not settle the count: 60 pixels could be 20 frames of 3 or 10 of 6.
      int frames = 0;
      ASSERT_EQ(ConvertSpriteSetToPng(in.c_str(), png.c_str(), frames), "");
      EXPECT_EQ(frames, shape.lastframe + 1);
      ASSERT_EQ(ConvertPngToSpriteSet(png.c_str(), out.c_str(), frames), "");
      EXPECT_EQ(ReadBytes(out), bytes) << shape.lastframe + 1 << " frames of " << shape.width << "x"
                                       << shape.height;
   }
}

// Two frames of 3x2 side by side: frame 1 starts at strip column 3, and
// each frame's pixels go column by column.
TEST(SpriteStrip, FramesAreCutLeftToRightAndStoredColumnByColumn)
{
   RgbaImage strip = {6, 2, std::vector<unsigned char>(6 * 2 * 4, 255)};
   for (int y = 0; y < 2; y++)
      for (int x = 0; x < 6; x++)
         strip.rgba[(y * 6 + x) * 4] = (unsigned char)(10 * x + y);   // red = 10 column + row
   SpriteSetFile set;
   // The picture comes from strip itself; the test writes no file of this name.
   ASSERT_EQ(StripToSpriteSet("strip.png", strip, 2, set), "");
   EXPECT_EQ(set.lastframe, 1);
   EXPECT_EQ(set.width, 3);
   EXPECT_EQ(set.height, 2);
   std::vector<int> reds;
   for (size_t i = 0; i < set.rgb.size(); i += 3)
      reds.push_back(set.rgb[i]);
   // The first six are frame 0, the rest frame 1. Stored row by row, frame 0 would read 0, 10, 20,
   // 1, 11, 21 instead.
   EXPECT_EQ(reds, (std::vector<int>{0, 1, 10, 11, 20, 21, 30, 31, 40, 41, 50, 51}));
}

// One row of fixture pixels and what the game gets for each.
struct ColourCase {
   const char *name;
   PngFixture png;
   std::vector<unsigned char> rgb;   // expected game pixels, left to right
};

// ---------------------------------------------------------------------------
// Every PNG colour type and depth reads as the game's pixels, with alpha
// below 128 (from an alpha channel or a tRNS chunk) as the mask colour.
// ---------------------------------------------------------------------------
TEST(PngReading, EveryColourTypeGivesTheSameGamePixels)
{
   // Rows are packed as PNG packs them, high bits first: 0xA0 at depth 1 starts 1, 0, 1, so white,
   // black, white; 0x21, 0x00 at depth 4 are palette entries 2, 1, 0 and a padding nibble. A 16
   // bit alpha of 0x7F7F counts as 127, just below the threshold.
   std::vector<ColourCase> cases = {
      {"rgb 8", {3, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 255, 0, 255, 200, 201, 202}, {}, {}},
       {10, 20, 30, 255, 0, 255, 200, 201, 202}},
      {"rgba 8, alpha at the threshold", {4, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false,
        {10, 20, 30, 127, 10, 20, 30, 128, 1, 2, 3, 0, 255, 0, 255, 255}, {}, {}},
       {255, 0, 255, 10, 20, 30, 255, 0, 255, 255, 0, 255}},
      {"rgba 16", {2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, false,
        {0x0A, 0x0A, 0x14, 0x14, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x07, 0x08, 0x08, 0x09, 0x09, 0x7F, 0x7F}, {}, {}},
       {10, 20, 255, 255, 0, 255}},
      {"grey 8", {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {77, 255}, {}, {}}, {77, 77, 77, 255, 255, 255}},
      {"grey 1", {3, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0xA0}, {}, {}}, {255, 255, 255, 0, 0, 0, 255, 255, 255}},
      {"grey 16", {1, 1, PNG_COLOR_TYPE_GRAY, 16, false, {0x80, 0x80}, {}, {}}, {128, 128, 128}},
      {"grey and alpha", {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {200, 0, 60, 255}, {}, {}},
       {255, 0, 255, 60, 60, 60}},
      {"palette 8 with tRNS", {3, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1, 2},
        {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 255, 127}}, {255, 0, 255, 4, 5, 6, 255, 0, 255}},
      {"palette 4", {3, 1, PNG_COLOR_TYPE_PALETTE, 4, false, {0x21, 0x00}, {9, 9, 9, 40, 50, 60, 70, 80, 90}, {}},
       {70, 80, 90, 40, 50, 60, 9, 9, 9}},
   };
   for (const ColourCase &c : cases) {
      std::string png = TempPath("colour.png");
      WriteFixturePng(png, c.png);
      RgbaImage strip;
      SpriteSetFile set;
      ASSERT_EQ(ReadPngFile(png.c_str(), strip), "") << c.name;
      // With one frame a single pixel high, column by column is the same as left to right, so the
      // result compares directly with the expected row.
      ASSERT_EQ(StripToSpriteSet(png.c_str(), strip, 1, set), "") << c.name;
      EXPECT_EQ(set.rgb, c.rgb) << c.name;
   }
}

TEST(PngReading, InterlacedPictureReadsLikeAPlainOne)
{
   // PNG interlacing works in blocks of 8 x 8, so 9 x 9 reaches past one block in both directions.
   PngFixture png = {9, 9, PNG_COLOR_TYPE_RGB, 8, true, {}, {}, {}};
   // 243 bytes in steps of 3 are all different modulo 256, so a pixel put in the wrong place
   // cannot match by chance.
   for (int i = 0; i < 9 * 9 * 3; i++)
      png.rows.push_back((unsigned char)(i * 3));
   std::string path = TempPath("interlaced.png");
   WriteFixturePng(path, png);
   RgbaImage image;
   ASSERT_EQ(ReadPngFile(path.c_str(), image), "");
   ASSERT_EQ(image.width, 9);
   ASSERT_EQ(image.height, 9);
   // The image read has four bytes a pixel and the fixture three; an RGB picture carries no alpha,
   // so it must read as 255.
   for (int p = 0; p < 81; p++) {
      EXPECT_EQ(image.rgba[p * 4], png.rows[p * 3]) << "pixel " << p;
      EXPECT_EQ(image.rgba[p * 4 + 3], 255) << "pixel " << p;
   }
}

TEST(TileSheet, WritesTheMaskColourAsFullyTransparentAndTheRestOpaque)
{
   std::vector<unsigned char> tle(TILE_FILE_BYTES, 0);
   // Pixels run down the column, so the second three bytes are the pixel below the first, not the
   // one to its right.
   tle[0] = 255, tle[1] = 0, tle[2] = 255;     // tile 0 (0, 0): the mask colour
   tle[3] = 255, tle[4] = 0, tle[5] = 254;     // tile 0 (0, 1): nearly, but not
   std::string in = WriteTempFile("mask.tle", tle);
   std::string png = TempPath("mask.png");
   ASSERT_EQ(ConvertTileSetToPng(in.c_str(), png.c_str()), "");
   RgbaImage sheet;
   ASSERT_EQ(ReadPngFile(png.c_str(), sheet), "");
   // One sheet row is SHEET_SIDE * 4 bytes, which leads from pixel (0, 0) to (0, 1).
   const unsigned char *first = &sheet.rgba[0], *below = &sheet.rgba[SHEET_SIDE * 4];
   // The transparent pixel keeps its mask colour under alpha 0.
   EXPECT_EQ(std::vector<int>(first, first + 4), (std::vector<int>{255, 0, 255, 0}));
   EXPECT_EQ(std::vector<int>(below, below + 4), (std::vector<int>{255, 0, 254, 255}));
   EXPECT_EQ(sheet.rgba[3 * 4 + 3], 255);   // black is opaque
}

// A bad input names the file and says what is wrong, and writes nothing.
TEST(SheetFaults, EachIsReportedWithItsFile)
{
   std::string wrongsize = TempPath("small.png");
   ASSERT_EQ(WritePngFile(wrongsize.c_str(), MakeImage(256, 128, 2)), "");
   std::string strip = TempPath("strip7.png");
   ASSERT_EQ(WritePngFile(strip.c_str(), MakeImage(7, 4, 3)), "");
   std::string notpng = WriteTempFile("not.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
   std::vector<unsigned char> cut = ReadBytes(strip);
   // Half the file still begins with the PNG signature, so this must fail as a bad PNG and not,
   // like the text above, as no PNG at all.
   cut.resize(cut.size() / 2);
   std::string truncated = WriteTempFile("cut.png", cut);
   // A lastframe of -1 means 0 frames, and so a strip 0 * 4 = 0 pixels wide.
   std::string empty = WriteTempFile("empty.set", EncodeSpriteSetFile({-1, 4, 4, {}}));
   // Three little-endian ints, 0, 2 and 2, announce one frame of 2 x 2: 12 bytes of header and 12
   // of pixels make 24, but only 15 are there.
   std::string shortset = WriteTempFile("short.set", {0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 2, 3});
   std::string out = TempPath("never-written.out");
   int frames = 0;
   // The conversions run here, while the table is filled; the loop below only looks at the errors
   // they returned.
   struct { const char *name; std::string error, file, pattern; } cases[] = {
      {"sheet not 256x256", ConvertPngToTileSet(wrongsize.c_str(), out.c_str()), wrongsize, "256x128, a tile sheet is 256x256"},
      {"frames do not divide", ConvertPngToSpriteSet(strip.c_str(), out.c_str(), 2), strip, "7 pixels wide, which 2 frames do not divide"},
      {"too many frames", ConvertPngToSpriteSet(strip.c_str(), out.c_str(), 21), strip, "21 frames asked for"},
      {"not a PNG", ConvertPngToTileSet(notpng.c_str(), out.c_str()), notpng, "not a PNG picture"},
      {"PNG cut short", ConvertPngToSpriteSet(truncated.c_str(), out.c_str(), 1), truncated, "bad PNG"},
      {"missing PNG", ConvertPngToTileSet("/nonexistent/tiles.png", out.c_str()), "/nonexistent/tiles.png", "cannot open"},
      {"set with no frames", ConvertSpriteSetToPng(empty.c_str(), out.c_str(), frames), empty, "no frames.*cannot be 0 pixels wide"},
      {"set cut short", ConvertSpriteSetToPng(shortset.c_str(), out.c_str(), frames), shortset, "need 24"},
      {"tile set cut short", ConvertTileSetToPng(shortset.c_str(), out.c_str()), shortset, "a tile set needs 196608"},
   };
   for (const auto &c : cases) {
      // rfind from position 0 can match only at the start, so the message must begin with the
      // file's name.
      EXPECT_EQ(c.error.rfind(c.file + ": ", 0), 0u) << c.name << ": " << c.error;
      EXPECT_TRUE(HasMatch(c.error, c.pattern)) << c.name << ": " << c.error;
   }
   // All cases were given the same output path, so one look after the last covers them all.
   EXPECT_TRUE(ReadBytes(out).empty());
}
