// Drawing through bitmaps' line pointers: masked pictures in run-length
// form, the runs of drawn pixels of each row copied instead of every pixel
// tested when drawn, and the clipping that blit and draw_sprite apply.
#pragma once

#include <cstdint>
#include <cstring>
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
// in the picture, which must outlive its runs. A picture drawn on is made
// into runs again before its runs draw it.
struct PixelRuns {
   BITMAP *picture;                 // the bitmap the runs copy from; null for none
   std::vector<unsigned char *> rows;  // its rows; one equal to the row above points at that row
   int kind;                        // RUNS_NONE ... RUNS_MASKED
   int w, h;                        // the picture's size, pixels
   int depth;                       // the picture's colour depth, bits
   int bytes;                       // bytes a pixel
   std::vector<uint32_t> rowstart;  // row y's runs are runs[rowstart[y]] ... runs[rowstart[y + 1] - 1]
   std::vector<PixelRun> runs;      // every row's runs, left to right, row after row
};

// A rectangle copy as blit takes it: w x h pixels from (sx, sy) of one
// bitmap to (dx, dy) of another.
struct RectCopy {
   int sx, sy;   // top-left in the source, pixels
   int dx, dy;   // top-left in the destination, pixels
   int w, h;     // pixels
};

PixelRuns MakePixelRuns(BITMAP *picture);           // The runs of picture's pixels that are not its mask colour
std::vector<unsigned char *> ShareEqualRows(BITMAP *picture);  // picture's row pointers, each row equal to the one above pointing at that one's pixels
int CanDrawRuns(BITMAP *dest, const PixelRuns &runs);  // -1 when runs can be drawn onto dest as draw_sprite would, else 0
void DrawPixelRuns(BITMAP *dest, const PixelRuns &runs, int x, int y);  // Draw the runs with their top-left at (x, y), clipped as draw_sprite clips
void GetClipArea(BITMAP *dest, int &left, int &top, int &right, int &bottom);  // dest's clipping rectangle, right and bottom exclusive
int ClipRectCopy(BITMAP *src, BITMAP *dest, RectCopy &copy);  // Cut copy to src and to dest's clipping as blit does; -1 when something is left, else 0
int CanCopyRows(BITMAP *src, BITMAP *dest);          // -1 when both are memory bitmaps of one depth, so rows copy as bytes
BITMAP *CreateMirroredBitmap(BITMAP *picture);      // A new bitmap of picture reversed left to right; null if it cannot be made

// ---------------------------------------------------------------------------
// CopyPixels
// n bytes between rows of two different bitmaps. Runs are short, so up to 64
// bytes are copied inline in 16, 8, 4 or 2-byte pieces, the last piece
// overlapping the one before it; longer rows go to memcpy. n is whole
// pixels of 2 or 4 bytes.
// ---------------------------------------------------------------------------
__attribute__((always_inline)) inline void CopyPixels(unsigned char *dst, const unsigned char *src,
                                                      size_t n)
{
   if (n > 64) {
      std::memcpy(dst, src, n);
   } else if (n > 32) {
      std::memcpy(dst, src, 16);
      std::memcpy(dst + 16, src + 16, 16);
      std::memcpy(dst + n - 32, src + n - 32, 16);
      std::memcpy(dst + n - 16, src + n - 16, 16);
   } else if (n >= 16) {
      std::memcpy(dst, src, 16);
      std::memcpy(dst + n - 16, src + n - 16, 16);
   } else if (n >= 8) {
      std::memcpy(dst, src, 8);
      std::memcpy(dst + n - 8, src + n - 8, 8);
   } else if (n >= 4) {
      std::memcpy(dst, src, 4);
      std::memcpy(dst + n - 4, src + n - 4, 4);
   } else if (n >= 2) {
      std::memcpy(dst, src, 2);
   }
}
