// Drawing through bitmaps' line pointers: rectangle copies, and masked
// pictures in run-length form, the runs of drawn pixels of each row copied
// instead of every pixel tested when drawn.
#pragma once

#include <cstdint>
#include <vector>

struct BITMAP;

// What a picture holds, found once when it is made into runs.
enum {
   RUNS_NONE = 0,     // no fast form: not a memory bitmap of 2 or 4 bytes a pixel; draw it plainly
   RUNS_EMPTY = 1,    // every pixel is the mask colour: drawing it changes nothing
   RUNS_OPAQUE = 2,   // no pixel is the mask colour: every row is one run
   RUNS_MASKED = 3    // some pixels of each kind
};

// One stretch of drawn pixels within a row.
struct PixelRun {
   uint16_t x;        // first column, pixels from the picture's left edge
   uint16_t length;   // pixels
};

// A picture's drawn pixels as runs, row by row; the pixels themselves stay
// in the picture, which must outlive its runs and not change after.
struct PixelRuns {
   BITMAP *picture;                 // the bitmap the runs copy from; null for none
   int kind;                        // RUNS_NONE ... RUNS_MASKED
   int w, h;                        // the picture's size, pixels
   int depth;                       // the picture's colour depth, bits
   int bytes;                       // bytes a pixel
   std::vector<uint32_t> rowstart;  // row y's runs are runs[rowstart[y]] ... runs[rowstart[y + 1] - 1]
   std::vector<PixelRun> runs;      // every row's runs, left to right, row after row
};

PixelRuns MakePixelRuns(BITMAP *picture);           // The runs of picture's pixels that are not its mask colour
int CanDrawRuns(BITMAP *dest, const PixelRuns &runs);  // -1 when runs can be drawn onto dest as draw_sprite would, else 0
void DrawPixelRuns(BITMAP *dest, const PixelRuns &runs, int x, int y);  // Draw the runs with their top-left at (x, y), clipped as draw_sprite clips
void CopyRect(BITMAP *src, BITMAP *dest, int sx, int sy, int dx, int dy, int w, int h);  // blit, row by row between memory bitmaps of one depth
BITMAP *CreateMirroredBitmap(BITMAP *picture);      // A new bitmap of picture reversed left to right; null if it cannot be made
