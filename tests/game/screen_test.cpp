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

// A one-plane (256-colour) PCX of width x height, coded by hand: pixel (x, y)
// is colour index (x + y) % 256, each line one run a pixel; the palette
// after the data, when there is one, maps index i to grey i.
Bytes OnePlanePcx(int width, int height, bool palette)
{
   Bytes bytes(128, 0);
   bytes[0] = 0x0A, bytes[1] = 5, bytes[2] = 1, bytes[3] = 8;
   bytes[8] = (unsigned char)((width - 1) & 0xFF), bytes[9] = (unsigned char)((width - 1) >> 8);
   bytes[10] = (unsigned char)((height - 1) & 0xFF), bytes[11] = (unsigned char)((height - 1) >> 8);
   bytes[65] = 1;
   bytes[66] = (unsigned char)(width & 0xFF), bytes[67] = (unsigned char)(width >> 8);
   for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) {
         bytes.push_back(0xC1);
         bytes.push_back((unsigned char)((x + y) % 256));
      }
   if (palette) {
      bytes.push_back(12);
      for (int i = 0; i < 256; i++)
         bytes.insert(bytes.end(), 3, (unsigned char)i);
   }
   return bytes;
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
   EXPECT_EQ(background->w, 1280);   // all that is ever drawn, whatever the picture's size
   EXPECT_EQ(background->h, 480);
   EXPECT_EQ(bitmap_color_depth(background), 16);
   for (int y = 0; y < 480; y++)
      for (int x = 0; x < 1280; x++) {
         Rgb c = Pattern(x / 2, y / 2);
         ASSERT_EQ(getpixel(background, x, y), Colour(c.r, c.g, c.b)) << "(" << x << ", " << y << ")";
      }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BackgroundPicture,
                         ::testing::Values(PictureSize{640, 240}, PictureSize{700, 300},
                                           PictureSize{641, 481}, PictureSize{4097, 240},
                                           PictureSize{640, 4097}));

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
   Bytes noLines = good, shortLines = good, padded = good;
   fourBit[3] = 4;
   huge[8] = 0xFE;                 // 65535 wide and as many bytes a line: the code runs out
   huge[9] = 0xFF;
   huge[66] = huge[67] = 0xFF;
   inverted[4] = 0xFF;             // xmin 767, past xmax 639: a negative width
   inverted[5] = 0x02;
   twoPlanes[65] = 2;
   notPcx[0] = 0x89;
   noLines[66] = noLines[67] = 0;  // 0 bytes a line: the reader would read nothing
   shortLines[66] = 0x7F;          // 639 bytes a line for 640 pixels
   shortLines[67] = 0x02;
   padded.resize(2 * good.size() + 1000000, 0);   // more than any 640x240 coding
   struct { const char *name; Bytes bytes; const char *fault; } cases[] = {
      {"empty.pcx", Bytes(), "not a PCX"},
      {"short_header.pcx", Bytes(good.begin(), good.begin() + 100), "not a PCX"},
      {"not_pcx.pcx", notPcx, "not a PCX"},
      {"four_bit.pcx", fourBit, "not a PCX"},
      {"two_planes.pcx", twoPlanes, "not a PCX"},
      {"narrow.pcx", PcxBytes(639, 240, Pattern), "639x240, smaller than 640x240"},
      {"low.pcx", PcxBytes(640, 239, Pattern), "640x239, smaller than 640x240"},
      {"tiny.pcx", PcxBytes(2, 2, Pattern), "2x2, smaller"},
      {"huge.pcx", huge, "the picture data ends in scan line [0-9]+ of 240"},
      {"inverted.pcx", inverted, "-127x240, which has no pixels"},
      {"header_only.pcx", Bytes(good.begin(), good.begin() + 128), "ends in scan line 0 of 240"},
      {"cut_1128.pcx", Bytes(good.begin(), good.begin() + 1128), "ends in scan line [0-9]+ of 240"},
      {"one_byte_short.pcx", Bytes(good.begin(), good.end() - 1), "ends in scan line 239 of 240"},
      {"no_lines.pcx", noLines, "0 bytes per line do not cover the picture's width of 640"},
      {"short_lines.pcx", shortLines, "639 bytes per line do not cover"},
      {"padded.pcx", padded, "bytes, more than a 640x240 PCX picture can use \\(921728\\)"},
      {"no_palette.pcx", OnePlanePcx(640, 240, false), "256-colour palette [^\n]*missing"},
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
// LoadBackground against the plain calls (the library's reader on the whole
// picture, a bitmap of twice its size, stretch_blit), at 16 and 15 bits:
// every pixel of the part that is drawn, and every Buffer the wrap makes.

BITMAP *PlainBackground(const std::string &path)
{
   BITMAP *picture = load_pcx(path.c_str(), nullptr);
   if (!picture)
      return nullptr;
   BITMAP *doubled = create_bitmap(picture->w * 2, picture->h * 2);
   clear_to_color(doubled, JUNK);   // never drawn: it must not reach Buffer
   stretch_blit(picture, doubled, 0, 0, 640, 240, 0, 0, 1280, 480);
   destroy_bitmap(picture);
   return doubled;
}

// Buffer after the wrap of bitmap at each camera position of WrapCases.
std::vector<Bytes> WrappedBuffers(BITMAP *bitmap)
{
   std::vector<Bytes> shots;
   for (const WrapCase &c : WrapCases) {
      clear_to_color(Buffer, BARE);
      DrawWrappedBitmap(bitmap, c.camerax / 2);
      Bytes shot;
      for (int y = 0; y < 480; y++) {
         const unsigned char *row = Buffer->line[y];
         shot.insert(shot.end(), row, row + 640 * 2);
      }
      shots.push_back(shot);
   }
   return shots;
}

TEST(BackgroundIdentity, SamePixelsAsThePlainCallsAtBothDepths)
{
   StartHeadless();
   struct { const char *name; Bytes bytes; } pictures[] = {
      {"pattern.pcx", PcxBytes(700, 300, Pattern)},
      {"paletted.pcx", OnePlanePcx(641, 481, true)},
      {"built.pcx", {}},
   };
   BITMAP *savedbuffer = Buffer, *savedbackground = background;
   for (int depth : {16, 15}) {
      set_color_depth(depth);
      Buffer = create_bitmap(640, 480);
      for (const auto &picture : pictures) {
         SCOPED_TRACE(std::string(picture.name) + " at " + std::to_string(depth) + " bits");
         std::string path = picture.bytes.empty() ? BuildPath("data/levels/level0.pcx")
                                                  : WriteTempFile(picture.name, picture.bytes);
         BITMAP *plain = PlainBackground(path);
         ASSERT_NE(plain, nullptr);
         LoadBackground(path.c_str());
         ASSERT_EQ(bitmap_color_depth(background), depth);
         for (int y = 0; y < 480; y++)
            for (int x = 0; x < 1280; x++)
               ASSERT_EQ(getpixel(background, x, y), getpixel(plain, x, y)) << "(" << x << ", " << y << ")";
         EXPECT_TRUE(WrappedBuffers(background) == WrappedBuffers(plain));
         destroy_bitmap(plain);
         destroy_bitmap(background);
      }
      destroy_bitmap(Buffer);
   }
   set_color_depth(16);
   Buffer = savedbuffer;
   background = savedbackground;
}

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
