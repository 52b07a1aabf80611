// RGBA pictures in memory and their PNG files.
#pragma once

#include <string>
#include <vector>

struct Rgb {
   unsigned char r, g, b;
};

// A picture of width x height pixels, row by row, 4 bytes a pixel (red, green,
// blue, alpha). Alpha is 0 (empty) or 255 (drawn), never in between.
struct Image {
   int width;                        // pixels
   int height;                       // pixels
   std::vector<unsigned char> rgba;  // width * height * 4 bytes
};

Image CreateImage(int width, int height);                      // A picture with every pixel empty
bool InsideImage(const Image &img, int x, int y);              // Whether (x, y) is a pixel of img
void PutPixel(Image &img, int x, int y, Rgb c);                // Draw one opaque pixel; ignored outside
void ErasePixel(Image &img, int x, int y);                     // Make one pixel empty; ignored outside
bool IsDrawn(const Image &img, int x, int y);                  // Whether (x, y) is drawn; false outside
Rgb GetPixel(const Image &img, int x, int y);                  // The colour at (x, y); black outside
void FillRect(Image &img, int x, int y, int w, int h, Rgb c);  // Draw a filled rectangle
void BlitImage(Image &dst, const Image &src, int x, int y);    // Draw src's drawn pixels with its top-left at (x, y)
Image CropImage(const Image &src, int x, int y, int w, int h); // A copy of one rectangle of src
Image ScaleImage(const Image &src, int factor);                // src with each pixel a factor x factor block
std::string WritePng(const std::string &path, const Image &img, bool alpha);  // Write img as RGBA (or RGB); "" or the fault
