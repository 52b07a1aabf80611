// Sprite-set files: the header, the pixel order, the frame slots and the
// refusal of files that do not hold what their header says.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>

#include "setfiles.h"
#include "sprites/spriteset.h"
#include "support/headless.h"

// Sets loaded through the fixture are released after the test.
class SetFiles : public ::testing::Test {
protected:
   void SetUp() override { StartHeadless(); }
   void TearDown() override
   {
      for (const SpriteSet &set : loaded)
         DestroySpriteSet(set);
   }
   SpriteSet LoadBytes(const std::string &name, const std::vector<unsigned char> &bytes)
   {
      loaded.push_back(LoadSpriteSet(WriteTempFile(name, bytes).c_str()));
      return loaded.back();
   }
   std::vector<SpriteSet> loaded;   // every set LoadBytes made
};

// Distinct for every (frame, x, y) used below, at 16 bits too.
static Rgb Gradient(int frame, int x, int y)
{
   return Rgb{40 * x, 28 * y, 80 * frame};
}

static Rgb ByFrame(int frame, int, int y)
{
   return Rgb{8 * frame, 100 + 100 * y, 8};
}

// ---------------------------------------------------------------------------
// SetHolds
// in:  a loaded set, the frames it should hold and the rule that painted them
// out: success when slots 0 ... frames - 1 hold width x height bitmaps whose
//      pixels follow rule, and every later slot is empty
// ---------------------------------------------------------------------------
static ::testing::AssertionResult SetHolds(const SpriteSet &set, int frames, int width,
                                           int height, PixelRule rule)
{
   for (int f = 0; f < SPRITE_SLOTS; f++) {
      BITMAP *bmp = set.frames[f];
      if (f >= frames) {
         if (bmp)
            return ::testing::AssertionFailure() << "slot " << f << " is filled";
         continue;
      }
      if (!bmp || bmp->w != width || bmp->h != height || bitmap_color_depth(bmp) != 16)
         return ::testing::AssertionFailure() << "slot " << f << " is not a 16-bit "
                                              << width << "x" << height << " bitmap";
      for (int x = 0; x < width; x++)
         for (int y = 0; y < height; y++) {
            Rgb c = rule(f, x, y);
            if (getpixel(bmp, x, y) != Colour(c.r, c.g, c.b))
               return ::testing::AssertionFailure()
                      << "frame " << f << " pixel (" << x << ", " << y << ") is wrong";
         }
   }
   return ::testing::AssertionSuccess();
}

TEST_F(SetFiles, HeaderIsLastframeThenWidthThenHeight)
{
   // Three different values, so any swap between header and record shows.
   std::vector<unsigned char> bytes = SetFileBytes(1, 4, 2, PaintFrames(2, 4, 2, Gradient));
   ASSERT_EQ(bytes.size(), 60u);
   SpriteSet set = LoadBytes("header.set", bytes);
   EXPECT_EQ(set.width, 4);
   EXPECT_EQ(set.height, 2);
   EXPECT_EQ(set.lastframe, 1);
   EXPECT_TRUE(SetHolds(set, 2, 4, 2, Gradient));
}

TEST_F(SetFiles, PixelsRunDownEachColumnAsRedGreenBlue)
{
   std::vector<unsigned char> pixels = {
      255, 0,   0,     // (0, 0) red
      0,   0,   255,   // (0, 1) blue: the pixel below, not the one to the right
      0,   255, 0,     // (1, 0) green
      255, 255, 255,   // (1, 1) white
   };
   SpriteSet set = LoadBytes("order.set", SetFileBytes(0, 2, 2, pixels));
   ASSERT_NE(set.frames[0], nullptr);
   BITMAP *bmp = set.frames[0];
   EXPECT_EQ(getpixel(bmp, 0, 0), Colour(255, 0, 0));
   EXPECT_EQ(getpixel(bmp, 0, 1), Colour(0, 0, 255));
   EXPECT_EQ(getpixel(bmp, 1, 0), Colour(0, 255, 0));
   EXPECT_EQ(getpixel(bmp, 1, 1), Colour(255, 255, 255));
}

TEST_F(SetFiles, FramesFollowOneAnotherWithoutGaps)
{
   const int w = 5, h = 7;
   std::vector<unsigned char> bytes = SetFileBytes(2, w, h, PaintFrames(3, w, h, Gradient));
   SpriteSet set = LoadBytes("frames.set", bytes);
   EXPECT_TRUE(SetHolds(set, 3, w, h, Gradient));

   // Frame 1 starts right after frame 0's last pixel (4, 6).
   const size_t last = 12 + 3 * (w * h - 1), next = 12 + 3 * w * h;
   bytes[last] = 200, bytes[last + 1] = 100, bytes[last + 2] = 8;
   bytes[next] = 8, bytes[next + 1] = 16, bytes[next + 2] = 24;
   set = LoadBytes("frames-marked.set", bytes);
   ASSERT_NE(set.frames[1], nullptr);
   EXPECT_EQ(getpixel(set.frames[0], w - 1, h - 1), Colour(200, 100, 8));
   EXPECT_EQ(getpixel(set.frames[1], 0, 0), Colour(8, 16, 24));
}

TEST_F(SetFiles, FrameCountRunsFromNoneToTwenty)
{
   // lastframe -1: a bare header, no bitmap made and no pixel byte wanted.
   SpriteSet none = LoadBytes("none.set", SetFileBytes(-1, 8, 8, {}));
   EXPECT_EQ(none.lastframe, -1);
   EXPECT_EQ(none.width, 8);
   EXPECT_TRUE(SetHolds(none, 0, 8, 8, ByFrame));

   SpriteSet one = LoadBytes("one.set", SetFileBytes(0, 1, 2, PaintFrames(1, 1, 2, ByFrame)));
   EXPECT_EQ(one.lastframe, 0);
   EXPECT_TRUE(SetHolds(one, 1, 1, 2, ByFrame));

   SpriteSet full = LoadBytes("full.set", SetFileBytes(19, 1, 2, PaintFrames(20, 1, 2, ByFrame)));
   EXPECT_EQ(full.lastframe, 19);
   EXPECT_TRUE(SetHolds(full, 20, 1, 2, ByFrame));
}

TEST_F(SetFiles, BytesAfterTheLastFrameAreIgnored)
{
   std::vector<unsigned char> bytes = SetFileBytes(1, 3, 3, PaintFrames(2, 3, 3, Gradient));
   bytes.insert(bytes.end(), 50, 0xAB);
   SpriteSet set = LoadBytes("long.set", bytes);
   EXPECT_EQ(set.lastframe, 1);
   EXPECT_TRUE(SetHolds(set, 2, 3, 3, Gradient));
}

// No side is capped: a file that holds every byte of its frames loads.
TEST_F(SetFiles, LongSidesLoad)
{
   struct { int width, height; } sizes[] = {{4096, 1}, {1, 4096}, {4097, 1}, {1, 4097}, {70000, 2}};
   for (auto s : sizes) {
      SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
      SpriteSet set = LoadBytes("side.set", SetFileBytes(0, s.width, s.height,
                                                           PaintFrames(1, s.width, s.height, ByFrame)));
      ASSERT_NE(set.frames[0], nullptr);
      EXPECT_EQ(set.frames[0]->w, s.width);
      EXPECT_EQ(set.frames[0]->h, s.height);
   }
}

TEST_F(SetFiles, CreateSpriteSetMakesOnlyTheSlotsAsked)
{
   SpriteSet three = CreateSpriteSet(3, 5, 2);
   EXPECT_EQ(three.width, 3);
   EXPECT_EQ(three.height, 5);
   EXPECT_EQ(three.lastframe, 2);
   for (int f = 0; f < SPRITE_SLOTS; f++) {
      if (f <= 2) {
         ASSERT_NE(three.frames[f], nullptr);
         EXPECT_EQ(three.frames[f]->w, 3);
         EXPECT_EQ(three.frames[f]->h, 5);
      } else {
         EXPECT_EQ(three.frames[f], nullptr) << "slot " << f;
      }
   }
   DestroySpriteSet(three);
   SpriteSet none = CreateSpriteSet(3, 5, -1);
   for (int f = 0; f < SPRITE_SLOTS; f++)
      EXPECT_EQ(none.frames[f], nullptr) << "slot " << f;
}

enum BadKind { BAD_BYTES, BAD_MISSING, BAD_DIRECTORY };

struct BadFile {
   const char *name;                  // temp file name
   BadKind kind;                      // what stands at the path
   std::vector<unsigned char> bytes;  // the file's content, for BAD_BYTES
   const char *fault;                 // regex of the fault after "ledge: path: "
};

TEST_F(SetFiles, BadFilesStopWithOneLineNamingTheFile)
{
   const std::vector<unsigned char> pixels2x2x2(24, 7);
   const BadFile cases[] = {
      {"absent.set",   BAD_MISSING,   {}, "cannot open: No such file or directory"},
      {"folder.set",   BAD_DIRECTORY, {}, "cannot read: it is a directory, not a regular file"},
      {"empty.set",    BAD_BYTES,     {}, "file is 0 bytes, shorter than the 12-byte"},
      {"cut-head.set", BAD_BYTES,     std::vector<unsigned char>(11, 0), "file is 11 bytes, shorter than"},
      {"cut-byte.set", BAD_BYTES,
       SetFileBytes(1, 2, 2, std::vector<unsigned char>(23, 7)), "file is 35 bytes, [^\n]* need 36"},
      {"cut-frame.set", BAD_BYTES,
       SetFileBytes(1, 2, 2, std::vector<unsigned char>(12, 7)), "file is 24 bytes, [^\n]* need 36"},
      {"huge-head.set", BAD_BYTES,     SetFileBytes(19, 4096, 4096, {}), "file is 12 bytes, [^\n]* need"},
      {"width0.set",    BAD_BYTES,     SetFileBytes(0, 0, 4, {}), "frame size 0x4 is below 1x1"},
      {"height0.set",   BAD_BYTES,     SetFileBytes(0, 4, 0, {}), "frame size 4x0 is below 1x1"},
      {"widthneg.set",  BAD_BYTES,     SetFileBytes(1, -2, 2, pixels2x2x2), "frame size -2x2 is below 1x1"},
      {"empty0x0.set",  BAD_BYTES,     SetFileBytes(-1, 0, 0, {}), "frame size 0x0 is below 1x1"},
      // pixels past what the library can size in an int, whatever the file holds
      {"huge-frame.set", BAD_BYTES,    SetFileBytes(0, 65536, 65536, {}),
       "frame size 65536x65536 is too large for a bitmap"},
      {"widest.set",    BAD_BYTES,     SetFileBytes(19, INT_MAX, INT_MAX, {}),
       "frame size 2147483647x2147483647 is too large for a bitmap"},
      {"over-int.set",  BAD_BYTES,     SetFileBytes(19, 8192, 8192, {}), "file is 12 bytes, [^\n]* need 4026531852"},
      {"last-2.set",    BAD_BYTES,     SetFileBytes(-2, 2, 2, {}), "last frame -2 is outside -1 to 19"},
      {"last20.set",    BAD_BYTES,
       SetFileBytes(20, 1, 1, std::vector<unsigned char>(63, 7)), "last frame 20 is outside -1 to 19"},
   };
   for (const BadFile &c : cases) {
      SCOPED_TRACE(c.name);
      std::string path = TempPath(c.name);
      if (c.kind == BAD_BYTES) {
         WriteTempFile(c.name, c.bytes);
      } else if (c.kind == BAD_DIRECTORY) {
         ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
      }
      EXPECT_EXIT(LoadSpriteSet(path.c_str()), ::testing::ExitedWithCode(1), FatalLine(path, c.fault));
   }
}
