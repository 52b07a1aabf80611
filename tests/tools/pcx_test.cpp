// The background picture as PCX, read back by the game library.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset/files.h"
#include "asset/pcx.h"
#include "asset_fixtures.h"
#include "game/screen.h"
#include "support/headless.h"

// A picture with noise, one row of a single colour (runs longer than 63),
// a row of bytes of 0xC0 and above, and alternating columns.
static RgbaImage MakeBackground(int width, int height)
{
   RgbaImage picture = MakeImage(width, height, 11);
   for (int x = 0; x < width; x++) {
      unsigned char *flat = &picture.rgba[(0 * width + x) * 4];
      flat[0] = 200, flat[1] = 201, flat[2] = 0xC0;
      if (height < 2)
         continue;
      unsigned char *high = &picture.rgba[(1 * width + x) * 4];
      high[0] = (unsigned char)(0xC0 + x % 64), high[1] = 0xFF, high[2] = (unsigned char)(x % 2 ? 0xC1 : 0x3F);
   }
   return picture;
}

// Every pixel of the file as the library loads it at 24 bits, against the
// picture it was made from.
static void ExpectLoadsAs(const std::string &path, const RgbaImage &picture)
{
   set_color_depth(24);
   BITMAP *loaded = load_pcx(path.c_str(), nullptr);
   set_color_depth(16);
   ASSERT_NE(loaded, nullptr) << path;
   EXPECT_EQ(loaded->w, picture.width);
   EXPECT_EQ(loaded->h, picture.height);
   int wrong = 0;
   for (int y = 0; y < picture.height && y < loaded->h; y++)
      for (int x = 0; x < picture.width && x < loaded->w; x++) {
         const unsigned char *p = &picture.rgba[(size_t(y) * picture.width + x) * 4];
         int c = getpixel(loaded, x, y);
         if (getr24(c) != p[0] || getg24(c) != p[1] || getb24(c) != p[2]) {
            if (wrong++ < 5)
               ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
         }
      }
   EXPECT_EQ(wrong, 0);
   destroy_bitmap(loaded);
}

TEST(Pcx, LoadsBackExactlyAsTheGamesBackground)
{
   StartHeadless();
   for (int width : {640, 641}) {
      RgbaImage picture = MakeBackground(width, 240);
      std::string png = TempPath("background.png"), pcx = TempPath("background.pcx");
      ASSERT_EQ(WritePngFile(png.c_str(), picture), "");
      ASSERT_EQ(ConvertPngToPcx(png.c_str(), pcx.c_str()), "");
      std::string error;
      set_color_depth(24);
      BITMAP *background = ReadBackgroundPicture(pcx.c_str(), error);
      set_color_depth(16);
      ASSERT_NE(background, nullptr) << error;
      EXPECT_EQ(bitmap_color_depth(background), 24);
      destroy_bitmap(background);
      ExpectLoadsAs(pcx, picture);
   }
}

// Small pictures too, of odd widths whose plane lines need a pad byte.
TEST(Pcx, SmallAndOddSizedPicturesLoadBack)
{
   StartHeadless();
   struct { int width, height; } sizes[] = {{1, 1}, {3, 2}, {64, 1}, {127, 3}};
   for (const auto &size : sizes) {
      RgbaImage picture = MakeBackground(size.width, size.height);
      std::vector<unsigned char> bytes;
      ASSERT_EQ(EncodePcx("picture", picture, bytes), "");
      std::string pcx = WriteTempFile("small.pcx", bytes);
      ExpectLoadsAs(pcx, picture);
   }
}

// The header is what other PCX readers look at: version 5, run-length
// encoded, three planes of 8 bits, an even line length.
TEST(Pcx, HeaderSaysTwentyFourBitVersionFive)
{
   std::vector<unsigned char> bytes;
   ASSERT_EQ(EncodePcx("picture", MakeImage(641, 3, 5), bytes), "");
   ASSERT_GE(bytes.size(), 128u);
   EXPECT_EQ(bytes[0], 0x0A);
   EXPECT_EQ(bytes[1], 5);
   EXPECT_EQ(bytes[2], 1);
   EXPECT_EQ(bytes[3], 8);
   EXPECT_EQ(bytes[8] | bytes[9] << 8, 640);   // last column
   EXPECT_EQ(bytes[10] | bytes[11] << 8, 2);   // last row
   EXPECT_EQ(bytes[65], 3);
   EXPECT_EQ(bytes[66] | bytes[67] << 8, 642);
}

TEST(Pcx, RunsOfOneColourAreShort)
{
   RgbaImage flat = {640, 240, std::vector<unsigned char>(640 * 240 * 4, 0x40)};
   std::vector<unsigned char> bytes;
   ASSERT_EQ(EncodePcx("flat", flat, bytes), "");
   EXPECT_LE(bytes.size(), 128u + 240 * 3 * 22);   // 11 runs of two bytes a plane line
}
