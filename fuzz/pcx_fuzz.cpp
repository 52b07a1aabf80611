// Background pictures, through the header checks and the library's PCX
// reader: a file either becomes the 640x240 top-left of a picture whose
// every scan line the file holds in full, pixel for pixel what the library
// reads from the whole file, and a background that doubles it; or it is
// refused with one line naming it. A well-formed 24-bit picture of at least
// 640x240, no longer than its longest coding, always loads.
#include <allegro.h>

#include <cstdint>
#include <cstring>

#include "game/screen.h"
#include "support.h"

enum { HEADER = 128, RLE_FLAG = 0xC0, RUN_MASK = 0x3F };

// The header fields of a PCX picture that decide how it reads.
struct PcxHeader {
   int width, height;     // pixels
   int planes;            // colour planes: 1 (palette) or 3 (RGB)
   int bytesperline;      // bytes of one plane of one scan line
   bool readable;         // identifier, RLE and 8 bits a plane as the library needs
};

static int Word(const uint8_t *data, int at)
{
   return data[at] | data[at + 1] << 8;
}

static PcxHeader ReadHeader(const uint8_t *data)
{
   PcxHeader h;
   h.width = Word(data, 8) - Word(data, 4) + 1;
   h.height = Word(data, 10) - Word(data, 6) + 1;
   h.planes = data[65];
   h.bytesperline = Word(data, 66);
   h.readable = data[0] == 0x0A && data[2] == 1 && data[3] == 8;
   return h;
}

// ---------------------------------------------------------------------------
// DataEnd
// in:  the file and its header
// out: the offset just past the last scan line, read as the library reads
//      it (a run never carries into the next line), or -1 when the file
//      ends before the last line does
// ---------------------------------------------------------------------------
UNTRACED static int64_t DataEnd(const uint8_t *data, size_t size, const PcxHeader &h)
{
   size_t at = HEADER;
   int64_t linebytes = int64_t(h.bytesperline) * h.planes;
   for (int y = 0; y < h.height; y++) {
      for (int64_t x = 0; x < linebytes;) {
         if (at >= size)
            return -1;
         uint8_t ch = data[at++];
         if ((ch & RLE_FLAG) == RLE_FLAG) {
            if (at >= size)
               return -1;
            at++;
            x += ch & RUN_MASK;
         } else {
            x++;
         }
      }
   }
   return int64_t(at);
}

// Whether a 256-colour palette (marker 12 and 768 bytes) follows the data.
UNTRACED static bool HasPalette(const uint8_t *data, size_t size, int64_t end)
{
   for (int64_t at = end; at < int64_t(size); at++) {
      if (data[at] == 12)
         return int64_t(size) - at - 1 >= 768;
   }
   return false;
}

// A picture the game must accept: 24-bit, complete, large enough, every
// scan line covering the width, and no longer than the longest coding of its
// lines (a count byte for every data byte).
static bool WellFormed(const uint8_t *data, size_t size, const PcxHeader &h)
{
   int64_t longest = HEADER + 2 * int64_t(h.bytesperline) * h.planes * h.height;
   return h.readable && h.planes == 3 && h.width >= PICTURE_W && h.height >= PICTURE_H &&
          h.bytesperline >= h.width && int64_t(size) <= longest && DataEnd(data, size, h) >= 0;
}

// The picture is the library's own reading of the whole file, cut to 640x240.
UNTRACED static void ExpectLibraryPixels(const std::string &path, BITMAP *picture)
{
   BITMAP *whole = load_pcx(path.c_str(), nullptr);
   ExpectTrue(whole != nullptr && bitmap_color_depth(whole) == 16,
              "the library cannot read a picture that loads at 16 bits");
   for (int y = 0; y < PICTURE_H; y++) {
      if (std::memcmp(picture->line[y], whole->line[y], PICTURE_W * 2) != 0)
         FuzzFailure("row " + std::to_string(y) + " differs from the library's reading of the file");
   }
   destroy_bitmap(whole);
}

// The background made from the file doubles the picture, each pixel a 2x2 block.
UNTRACED static void ExpectDoubled(const std::string &path, BITMAP *picture)
{
   std::vector<unsigned char> bytes;
   std::string error = ReadBackgroundFile(path.c_str(), bytes);
   BITMAP *made = nullptr;
   if (error.empty())
      error = MakeBackground(path.c_str(), bytes, made);
   ExpectTrue(error.empty(), "a picture that loads makes no background: " + error);
   ExpectTrue(made->w == 2 * PICTURE_W && made->h == 2 * PICTURE_H && bitmap_color_depth(made) == 16,
              "the background is not 1280x480 at 16 bits");
   for (int y = 0; y < 2 * PICTURE_H; y++) {
      for (int x = 0; x < 2 * PICTURE_W; x++) {
         if (Pixel16(made, x, y) != Pixel16(picture, x / 2, y / 2))
            FuzzFailure("background pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") is not its picture pixel doubled");
      }
   }
   destroy_bitmap(made);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   StartFuzzLibrary();
   std::string path = WriteFuzzFile("fuzzed.pcx", data, size);
   std::string error;
   BITMAP *picture = ReadBackgroundPicture(path.c_str(), error);
   if (!picture) {
      ExpectFileMessage(error, path);
      ExpectTrue(size < HEADER || !WellFormed(data, size, ReadHeader(data)),
                 "a well-formed picture is refused: " + error);
      return 0;
   }
   ExpectTrue(size >= HEADER, "a file shorter than the PCX header loads");
   PcxHeader h = ReadHeader(data);
   ExpectTrue(picture->w == PICTURE_W && picture->h == PICTURE_H, "the picture read is not 640x240");
   ExpectTrue(h.width >= PICTURE_W && h.height >= PICTURE_H, "a picture below 640x240 loads");
   ExpectTrue(h.bytesperline >= h.width, "a picture whose scan lines are narrower than it loads");
   int64_t end = DataEnd(data, size, h);
   ExpectTrue(end >= 0, "a picture whose file ends inside its scan lines loads");
   ExpectTrue(h.planes == 3 || HasPalette(data, size, end),
              "a 256-colour picture without its palette loads");
   ExpectTrue(bitmap_color_depth(picture) == 16, "the picture is not at the screen's depth");
   ExpectLibraryPixels(path, picture);
   ExpectDoubled(path, picture);
   destroy_bitmap(picture);
   return 0;
}
