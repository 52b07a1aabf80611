// Sprite-set test fixtures: .set files built byte by byte, a data directory
// holding the character's eight files, and Buffer read-back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprites/animation.h"

struct Rgb {
   int r, g, b;   // 0-255 each
};

typedef Rgb (*PixelRule)(int frame, int x, int y);   // colour of pixel (x, y) of a frame

std::vector<unsigned char> SetFileBytes(int lastframe, int width, int height, const std::vector<unsigned char> &pixels);  // Header lastframe, width, height, then the pixel bytes
std::vector<unsigned char> PaintFrames(int frames, int width, int height, PixelRule rule);  // Pixel bytes of frames, column by column, red-green-blue
std::string EscapeRegex(const std::string &text);   // text as a regex that matches it literally
std::string FatalLine(const std::string &path, const std::string &fault);  // Regex of the one stderr line "ledge: path: fault"

// -------------------------
// The character's files as the tests write them: frame k of file i is
// drawwidth x drawheight, column 0 white, column 1 mask colour, the rest FileFill.
struct TovarickRow {
   Animation *global;   // the animation the file loads into
   const char *file;    // file name inside ./data/entities/tovarick/
   int action;          // action code that selects the animation
   int lastframe;       // timing and box the animation must get
   int loopframe;
   int delay;
   int drawwidth;
   int drawheight;
};

extern const TovarickRow TovarickRows[TOVARICK_ANIMATIONS];   // in loading order
extern const Rgb MarkRgb;                                      // colour of every frame's column 0
extern const Rgb MaskRgb;                                      // the stored mask colour
extern const Rgb BackRgb;                                      // what Buffer is cleared to before drawing

Rgb FileFill(int row, int frame);        // fill colour of frame of TovarickRows[row]
Rgb PatternPixel(Rgb fill, int x);       // stored colour of column x of a test frame filled with fill
int ColourOf(Rgb rgb);                   // rgb at the current depth

// A temporary working directory holding ./data/entities/tovarick/ with the
// eight files, each with the frames its animation uses. Afterwards the eight
// animations are released and emptied and the old working directory is back.
class TovarickDataDir : public ::testing::Test {
protected:
   void SetUp() override;
   void TearDown() override;
   void WriteSet(int row, int frames);   // Rewrite TovarickRows[row]'s file with this many frames
   std::string olddir;                   // working directory before the test
};

// The same with LoadAnimations run, Players and the camera zeroed and
// Buffer cleared to BackRgb; TestGuy is released and emptied afterwards.
class LoadedTovarick : public TovarickDataDir {
protected:
   void SetUp() override;
   void TearDown() override;
};

::testing::AssertionResult BufferShows(int left, int top, int width, int height, Rgb fill, bool mirrored);  // Buffer holds only the test frame at (left, top) over BackRgb
::testing::AssertionResult BufferBlank(void);                 // Buffer holds BackRgb only
