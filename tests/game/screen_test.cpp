// The background picture, the wrapping background copy, and UpdateScreen's
// modes that draw nothing.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>
#include <vector>

#include "asset/pcx.h"
#include "game/screen.h"
#include "level/camera.h"
#include "runtime/buffer.h"
#include "support/headless.h"

namespace {

typedef std::vector<unsigned char> Bytes;

struct Rgb {
   int r, g, b;
};

// A 24-bit PCX of width x height whose pixel (x, y) has the colour
// pixel(x, y), written by the content converter.
template <typename PixelFn> Bytes PcxBytes(int width, int height, PixelFn pixel)
{
   RgbaImage picture = {width, height, Bytes(size_t(width) * height * 4)};
   for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) {
         Rgb c = pixel(x, y);
         unsigned char *p = &picture.rgba[(size_t(y) * width + x) * 4];
         p[0] = (unsigned char)c.r;
         p[1] = (unsigned char)c.g;
         p[2] = (unsigned char)c.b;
         p[3] = 255;
      }
   Bytes bytes;
   std::string fault = EncodePcx("picture.pcx", picture, bytes);
   EXPECT_EQ(fault, "");
   return bytes;
}

// The top-left 640x240 tells each column apart (red and blue) and each row
// within 64 (green), in values that 16 bits keep exactly; the rest is white,
// which that part never holds.
Rgb Pattern(int x, int y)
{
   if (x >= 640 || y >= 240)
      return {255, 255, 255};
   return {(x % 32) * 8, (y % 64) * 4, (x / 32) * 8};
}

std::string FaultLine(const std::string &path, const std::string &fault)
{
   return "^ledge: " + path + ": [^\n]*" + fault + "[^\n]*\n$";
}

// ---------------------------------------------------------------------------
// The background: the picture's top-left 640x240, each pixel a 2x2 block.

struct PictureSize {
   int w, h;
};

void PrintTo(const PictureSize &s, std::ostream *os)
{
   *os << s.w << "x" << s.h;
}

class BackgroundPicture : public ::testing::TestWithParam<PictureSize> {
protected:
   void SetUp() override { StartHeadless(); }
};

TEST_P(BackgroundPicture, TopLeftPartIsDoubled)
{
   PictureSize size = GetParam();
   std::string path = WriteTempFile("picture.pcx", PcxBytes(size.w, size.h, Pattern));
   LoadBackground(path.c_str());
   ASSERT_NE(background, nullptr);
   EXPECT_EQ(background->w, 2 * size.w);
   EXPECT_EQ(background->h, 2 * size.h);
   EXPECT_EQ(bitmap_color_depth(background), 16);
   for (int y = 0; y < 480; y++)
      for (int x = 0; x < 1280; x++) {
         Rgb c = Pattern(x / 2, y / 2);
         ASSERT_EQ(getpixel(background, x, y), Colour(c.r, c.g, c.b)) << "(" << x << ", " << y << ")";
      }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BackgroundPicture,
                         ::testing::Values(PictureSize{640, 240}, PictureSize{700, 300},
                                           PictureSize{641, 481}));

TEST(BackgroundPictureDeathTest, BadPicturesAreNamed)
{
   StartHeadless();
   std::string missing = TempPath("no_such.pcx");
   EXPECT_EXIT(LoadBackground(missing.c_str()), ::testing::ExitedWithCode(1),
               FaultLine(missing, "cannot open"));
   std::string directory = TempPath("");
   EXPECT_EXIT(LoadBackground(directory.c_str()), ::testing::ExitedWithCode(1),
               FaultLine(directory, "cannot read"));

   Bytes good = PcxBytes(640, 240, Pattern);
   Bytes fourBit = good, twoPlanes = good, notPcx = good, huge = good, inverted = good;
   fourBit[3] = 4;
   huge[8] = huge[9] = 0xFF;       // xmax 65535: a picture 65536 wide, refused unread
   inverted[4] = 0xFF;             // xmin 767, past xmax 639: a negative width
   inverted[5] = 0x02;
   twoPlanes[65] = 2;
   notPcx[0] = 0x89;
   struct { const char *name; Bytes bytes; const char *fault; } cases[] = {
      {"empty.pcx", Bytes(), "not a PCX"},
      {"short_header.pcx", Bytes(good.begin(), good.begin() + 100), "not a PCX"},
      {"not_pcx.pcx", notPcx, "not a PCX"},
      {"four_bit.pcx", fourBit, "not a PCX"},
      {"two_planes.pcx", twoPlanes, "not a PCX"},
      {"narrow.pcx", PcxBytes(639, 240, Pattern), "639x240, smaller than 640x240"},
      {"low.pcx", PcxBytes(640, 239, Pattern), "640x239, smaller than 640x240"},
      {"tiny.pcx", PcxBytes(2, 2, Pattern), "2x2, smaller"},
      {"huge.pcx", huge, "65536x240, larger than 4096x4096"},
      {"inverted.pcx", inverted, "-127x240, smaller"},
   };
   for (const auto &c : cases) {
      std::string path = WriteTempFile(c.name, c.bytes);
      EXPECT_EXIT(LoadBackground(path.c_str()), ::testing::ExitedWithCode(1),
                  FaultLine(path, c.fault));
   }
}

// ---------------------------------------------------------------------------
// The wrapping copy. The stand-in background holds, at 16 bits, its column
// number + 1 plus 4096 times (row % 16); columns from 1280 on hold JUNK, which
// must never reach the screen; Buffer starts as BARE.

enum { BARE = 0xFFFF, JUNK = 0xFFFE };

int ColumnPixel(int col, int row)
{
   return col + 1 + (row % 16) * 4096;
}

BITMAP *ColumnBitmap(int width)
{
   BITMAP *b = create_bitmap(width, 480);
   for (int y = 0; y < 480; y++)
      for (int x = 0; x < width; x++)
         putpixel(b, x, y, x < 1280 ? ColumnPixel(x, y) : JUNK);
   return b;
}

struct WrapCase {
   int camerax;
   int bare;    // leftmost Buffer columns the background leaves alone
   int first;   // background column at the first drawn Buffer column
};

const WrapCase WrapCases[] = {
   {0, 0, 0},          {1, 0, 0},          {1278, 0, 639},     {1279, 0, 639},
   {1280, 0, 640},     {2000, 0, 1000},    {2560, 0, 0},       {2561, 0, 0},
   {2562, 0, 1},       {3000, 0, 220},     {5120, 0, 0},       {-1, 0, 0},
   {-5, 2, 0},         {-1278, 639, 0},    {-1279, 639, 0},    {-1280, 640, 0},
   {-1281, 640, 0},    {-100000, 640, 0},
};

// Wider than 1280 is how a picture wider than 640 comes out; the copy must
// look the same.
class WrappedBackground : public ::testing::TestWithParam<int> {
protected:
   BITMAP *saved = nullptr;
   int savedx = 0, savedy = 0;
   void SetUp() override
   {
      StartHeadless();
      saved = background;
      savedx = camerax;
      savedy = cameray;
      background = ColumnBitmap(GetParam());
   }
   void TearDown() override
   {
      destroy_bitmap(background);
      background = saved;
      camerax = savedx;
      cameray = savedy;
   }
};

TEST_P(WrappedBackground, HalfTheCameraWrappedAt1280)
{
   for (const WrapCase &c : WrapCases) {
      for (int cy : {0, 77, -500}) {
         SCOPED_TRACE("camerax " + std::to_string(c.camerax) + ", cameray " + std::to_string(cy));
         clear_to_color(Buffer, BARE);
         camerax = c.camerax;
         cameray = cy;
         DrawBackground();
         for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) {
               int want = x < c.bare ? BARE : ColumnPixel((c.first + x - c.bare) % 1280, y);
               ASSERT_EQ(PixelAt(x, y), want) << "Buffer pixel (" << x << ", " << y << ")";
            }
      }
   }
}

INSTANTIATE_TEST_SUITE_P(BackgroundWidths, WrappedBackground, ::testing::Values(1280, 1400));

// ---------------------------------------------------------------------------
// UpdateScreen draws only in mode 0.

TEST(UpdateScreenModes, OtherModesLeaveBufferAlone)
{
   StartHeadless();
   for (int mode : {1, -1, 2, 255}) {
      clear_to_color(Buffer, BARE);
      UpdateScreen(mode);
      for (int y = 0; y < 480; y++)
         for (int x = 0; x < 640; x++)
            ASSERT_EQ(PixelAt(x, y), BARE) << "mode " << mode << " at (" << x << ", " << y << ")";
   }
}

}  // namespace
