/*
 * Keeps pictures as flat RGBA bytes and turns them into PNG files. Single-pixel writes and reads
 * check bounds first, and the rectangle, blit, crop and scale loops go through them, so shapes
 * hanging over an edge are clipped. Copies skip empty pixels, which leaves what lies beneath them
 * visible. Saving runs through libpng one packed row at a time, and a failure comes back as a
 * message rather than an exception.
 */
#include "image.h"

#include <png.h>

#include <cstdio>

Image CreateImage(int width, int height)
{
   Image img;
   img.width = width;
   img.height = height;
   // Widening before the multiplication keeps the byte count out of int arithmetic; zeroed alpha
   // is what makes every pixel start empty.
   img.rgba.assign((size_t)width * height * 4, 0);
   return img;
}

bool InsideImage(const Image &img, int x, int y)
{
   return x >= 0 && y >= 0 && x < img.width && y < img.height;
}

void PutPixel(Image &img, int x, int y, Rgb c)
{
   if (!InsideImage(img, x, y))
      return;
   // Rows are stored end to end: in a picture 16 wide, (3, 2) is pixel 2 * 16 + 3 = 35, so its
   // bytes start at 140.
   unsigned char *p = &img.rgba[((size_t)y * img.width + x) * 4];
   p[0] = c.r;
   p[1] = c.g;
   p[2] = c.b;
   p[3] = 255;
}

void ErasePixel(Image &img, int x, int y)
{
   if (!InsideImage(img, x, y))
      return;
   unsigned char *p = &img.rgba[((size_t)y * img.width + x) * 4];
   p[0] = p[1] = p[2] = p[3] = 0;
}

bool IsDrawn(const Image &img, int x, int y)
{
   // The bounds test must come first, since && then skips the read for a pixel outside.
   return InsideImage(img, x, y) && img.rgba[((size_t)y * img.width + x) * 4 + 3] != 0;
}

Rgb GetPixel(const Image &img, int x, int y)
{
   if (!InsideImage(img, x, y))
      return Rgb{0, 0, 0};
   const unsigned char *p = &img.rgba[((size_t)y * img.width + x) * 4];
   return Rgb{p[0], p[1], p[2]};
}

void FillRect(Image &img, int x, int y, int w, int h, Rgb c)
{
   for (int j = y; j < y + h; j++)
      for (int i = x; i < x + w; i++)
         PutPixel(img, i, j, c);
}

void BlitImage(Image &dst, const Image &src, int x, int y)
{
   for (int j = 0; j < src.height; j++)
      for (int i = 0; i < src.width; i++)
         if (IsDrawn(src, i, j))
            PutPixel(dst, x + i, y + j, GetPixel(src, i, j));
}

Image CropImage(const Image &src, int x, int y, int w, int h)
{
   Image out = CreateImage(w, h);
   // Where the rectangle reaches past src, IsDrawn is false and the output stays empty.
   for (int j = 0; j < h; j++)
      for (int i = 0; i < w; i++)
         if (IsDrawn(src, x + i, y + j))
            PutPixel(out, i, j, GetPixel(src, x + i, y + j));
   return out;
}

Image ScaleImage(const Image &src, int factor)
{
   Image out = CreateImage(src.width * factor, src.height * factor);
   // Walks the output and divides back: with factor 3, columns 6 to 8 all read source column 2.
   for (int j = 0; j < out.height; j++)
      for (int i = 0; i < out.width; i++)
         if (IsDrawn(src, i / factor, j / factor))
            PutPixel(out, i, j, GetPixel(src, i / factor, j / factor));
   return out;
}

// Row y of img as 8-bit channels, alpha last when channels is 4.
static void PackRow(const Image &img, int y, int channels, unsigned char *row)
{
   for (int x = 0; x < img.width; x++)
      for (int c = 0; c < channels; c++)
         row[(size_t)x * channels + c] = img.rgba[((size_t)y * img.width + x) * 4 + c];
}

// The header and every row through png; false when libpng fails. libpng
// reports a failure by jumping back into this function, so it keeps no
// state of its own across the jump but what it was given.
static bool WritePngRows(png_structp png, png_infop info, const Image &img, bool alpha,
                         unsigned char *row)
{
   // Must be set before the libpng calls below, because their errors jump here.
   if (setjmp(png_jmpbuf(png)))
      return false;
   png_set_IHDR(png, info, img.width, img.height, 8,
                alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
   png_write_info(png, info);
   for (int y = 0; y < img.height; y++) {
      PackRow(img, y, alpha ? 4 : 3, row);
      png_write_row(png, row);
   }
   png_write_end(png, info);
   return true;
}

// ---------------------------------------------------------------------------
// WritePng
// 8 bits a channel; with alpha false the alpha bytes are dropped and empty
// pixels come out black.
// ---------------------------------------------------------------------------
std::string WritePng(const std::string &path, const Image &img, bool alpha)
{
   FILE *file = std::fopen(path.c_str(), "wb");
   if (!file)
      return path + ": cannot open for writing";
   // Allocated here, not in WritePngRows, so a libpng jump cannot skip its destructor.
   std::vector<unsigned char> row((size_t)img.width * (alpha ? 4 : 3));
   png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
   png_infop info = png ? png_create_info_struct(png) : nullptr;
   if (info)
      png_init_io(png, file);
   bool written = info && WritePngRows(png, info, img, alpha, row.data());
   // Runs on success and failure alike; libpng accepts null pointers here.
   png_destroy_write_struct(&png, &info);
   if (!written) {
      std::fclose(file);
      return path + ": cannot write the PNG";
   }
   // Buffered bytes may reach the disk only now, so a full disk can first show up at the close.
   if (std::fclose(file) != 0)
      return path + ": cannot finish writing";
   return "";
}
