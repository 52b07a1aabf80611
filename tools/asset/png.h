// PNG pictures: reading any PNG as 8-bit RGBA, writing RGBA, and the rule
// that turns PNG transparency into the game's mask colour and back.
#pragma once

#include <string>
#include <vector>

enum {
   MASK_RED = 255, MASK_GREEN = 0, MASK_BLUE = 255,   // the game's transparent colour
   OPAQUE_ALPHA = 128,         // PNG alpha from which a pixel counts as drawn
   PNG_SIDE_LIMIT = 65535,     // widest or tallest picture read or written, pixels
   PNG_PIXEL_LIMIT = 1 << 26   // most pixels in a picture that is read (256 MB of RGBA)
};

// A picture as read from or written to a PNG: rows top to bottom, each pixel
// four bytes red, green, blue, alpha.
struct RgbaImage {
   int width;                          // pixels
   int height;                         // pixels
   std::vector<unsigned char> rgba;    // width x height x 4 bytes
};

std::string ReadPngFile(const char *path, RgbaImage &image);        // Read any PNG as 8-bit RGBA; "" or the fault, naming path
std::string WritePngFile(const char *path, const RgbaImage &image); // Write image as an 8-bit RGBA PNG; "" or the fault
void StoreGamePixel(const unsigned char *rgba, unsigned char *rgb); // PNG pixel to game pixel: alpha below 128 becomes the mask colour
void ShowGamePixel(const unsigned char *rgb, unsigned char *rgba);  // Game pixel to PNG pixel: the mask colour becomes fully transparent
