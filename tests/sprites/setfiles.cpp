#include "setfiles.h"

#include <allegro.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "level/camera.h"
#include "players/player.h"
#include "runtime/buffer.h"
#include "support/headless.h"

// Written out here rather than read from the engine's own table, so that a
// wrong row there shows up as a difference.
const TovarickRow TovarickRows[TOVARICK_ANIMATIONS] = {
   //  global                 file            action                last loop delay  box w  box h
   {&TovarickWalking,      "walking.set",  ACTION_WALKING,       10,  1,   3,     128,   128},
   {&TovarickStanding,     "standing.set", ACTION_STANDING,       3,  1,   1,     128,   146},
   {&TovarickJumping,      "jumping.set",  ACTION_JUMPING,        1,  1,   3,     124,   168},
   {&TovarickSlideJumping, "slidejmp.set", ACTION_SLIDEJUMPING,   2,  2,   3,     128,   128},
   {&TovarickFalling,      "falling.set",  ACTION_FALLING,        2,  1,   2,     124,   168},
   {&TovarickSliding,      "sliding.set",  ACTION_SLIDING,        2,  2,   3,     128,   128},
   {&TovarickDashing,      "dashing.set",  ACTION_DASHING,        1,  1,   3,     128,   128},
   {&TovarickDucking,      "ducking.set",  ACTION_DUCKING,        1,  1,   3,     128,   128},
};

const Rgb MarkRgb = {255, 255, 255};
const Rgb MaskRgb = {255, 0, 255};
const Rgb BackRgb = {0, 64, 32};

static void AppendLE(std::vector<unsigned char> &bytes, int value)
{
   unsigned bits = unsigned(value);
   for (int i = 0; i < 4; i++)
      bytes.push_back((unsigned char)(bits >> (8 * i)));
}

std::vector<unsigned char> SetFileBytes(int lastframe, int width, int height,
                                        const std::vector<unsigned char> &pixels)
{
   std::vector<unsigned char> bytes;
   AppendLE(bytes, lastframe);
   AppendLE(bytes, width);
   AppendLE(bytes, height);
   bytes.insert(bytes.end(), pixels.begin(), pixels.end());
   return bytes;
}

// ---------------------------------------------------------------------------
// PaintFrames
// Frame after frame, x outer and y inner, three bytes a pixel: the file's own order.
// ---------------------------------------------------------------------------
std::vector<unsigned char> PaintFrames(int frames, int width, int height, PixelRule rule)
{
   std::vector<unsigned char> pixels;
   for (int f = 0; f < frames; f++)
      for (int x = 0; x < width; x++)
         for (int y = 0; y < height; y++) {
            Rgb c = rule(f, x, y);
            pixels.push_back((unsigned char)c.r);
            pixels.push_back((unsigned char)c.g);
            pixels.push_back((unsigned char)c.b);
         }
   return pixels;
}

std::string EscapeRegex(const std::string &text)
{
   std::string out;
   for (char c : text) {
      if (std::strchr(".[]()*+?{}|^$\\", c))
         out += '\\';
      out += c;
   }
   return out;
}

std::string FatalLine(const std::string &path, const std::string &fault)
{
   return "^ledge: " + EscapeRegex(path) + ": " + fault + "[^\n]*\n$";
}

// Every value a multiple of 8, so that 16-bit colour keeps them apart.
Rgb FileFill(int row, int frame)
{
   return Rgb{16 + 24 * row, 16 + 8 * frame, 96};
}

Rgb PatternPixel(Rgb fill, int x)
{
   if (x == 0)
      return MarkRgb;   // tells a mirrored frame from one as stored
   if (x == 1)
      return MaskRgb;   // must leave what lies beneath
   return fill;
}

int ColourOf(Rgb rgb)
{
   return Colour(rgb.r, rgb.g, rgb.b);
}

static void MakeDir(const std::string &path)
{
   if (mkdir(path.c_str(), 0755) != 0)
      FAIL() << "cannot create " << path;
}

// ---------------------------------------------------------------------------
// TovarickDataDir::SetUp
// Make a fresh game directory with the eight files and work inside it.
// ---------------------------------------------------------------------------
void TovarickDataDir::SetUp()
{
   StartHeadless();
   static int made = 0;
   std::string root = TempPath("game" + std::to_string(made++));
   MakeDir(root);
   MakeDir(root + "/data");
   MakeDir(root + "/data/entities");
   MakeDir(root + "/data/entities/tovarick");
   char cwd[4096];
   ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
   olddir = cwd;
   ASSERT_EQ(chdir(root.c_str()), 0);
   for (int row = 0; row < TOVARICK_ANIMATIONS; row++)
      WriteSet(row, TovarickRows[row].lastframe + 1);
}

// Whatever LoadAnimations filled is released and emptied again.
static void ReleaseAnimation(Animation &anim)
{
   if (anim.sprites.frames[0])
      DestroySpriteSet(anim.sprites);
   anim = Animation{};
}

void TovarickDataDir::TearDown()
{
   for (const TovarickRow &row : TovarickRows)
      ReleaseAnimation(*row.global);
   ASSERT_EQ(chdir(olddir.c_str()), 0);
}

// ---------------------------------------------------------------------------
// TovarickDataDir::WriteSet
// Write frames frames of the row's box size in the test pattern.
// ---------------------------------------------------------------------------
void TovarickDataDir::WriteSet(int row, int frames)
{
   const TovarickRow &r = TovarickRows[row];
   std::vector<unsigned char> pixels;
   for (int f = 0; f < frames; f++)
      for (int x = 0; x < r.drawwidth; x++) {
         Rgb c = PatternPixel(FileFill(row, f), x);
         for (int y = 0; y < r.drawheight; y++) {
            pixels.push_back((unsigned char)c.r);
            pixels.push_back((unsigned char)c.g);
            pixels.push_back((unsigned char)c.b);
         }
      }
   std::vector<unsigned char> bytes = SetFileBytes(frames - 1, r.drawwidth, r.drawheight, pixels);
   std::string path = std::string("data/entities/tovarick/") + r.file;
   FILE *file = std::fopen(path.c_str(), "wb");
   ASSERT_NE(file, nullptr) << path;
   ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
   std::fclose(file);
}

void LoadedTovarick::SetUp()
{
   TovarickDataDir::SetUp();
   LoadAnimations();
   std::memset(Players, 0, sizeof Players);
   camerax = 0;
   cameray = 0;
   clear_to_color(Buffer, ColourOf(BackRgb));
}

void LoadedTovarick::TearDown()
{
   ReleaseAnimation(TestGuy);
   TovarickDataDir::TearDown();
}

// ---------------------------------------------------------------------------
// BufferShows
// in:  where the test frame should be, its size and fill, mirrored or not
// out: success when every Buffer pixel is the frame's (mask columns showing
//      BackRgb) inside that rectangle and BackRgb outside it
// ---------------------------------------------------------------------------
::testing::AssertionResult BufferShows(int left, int top, int width, int height, Rgb fill,
                                       bool mirrored)
{
   int wrong = 0;
   std::string first;
   for (int y = 0; y < SCREEN_H_PIXELS; y++)
      for (int x = 0; x < SCREEN_W_PIXELS; x++) {
         Rgb want = BackRgb;
         if (x >= left && x < left + width && y >= top && y < top + height) {
            int column = mirrored ? width - 1 - (x - left) : x - left;
            want = PatternPixel(fill, column);
            if (want.r == MaskRgb.r && want.g == MaskRgb.g && want.b == MaskRgb.b)
               want = BackRgb;
         }
         int got = PixelAt(x, y);
         if (got != ColourOf(want) && wrong++ == 0)
            first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                    std::to_string(got) + ", not " + std::to_string(ColourOf(want));
      }
   if (wrong == 0)
      return ::testing::AssertionSuccess();
   return ::testing::AssertionFailure() << wrong << " pixels differ, first " << first;
}

::testing::AssertionResult BufferBlank(void)
{
   return BufferShows(0, 0, 0, 0, BackRgb, false);
}
