// Hi-colour pixels stored straight into memory bitmaps through their line
// pointers: the loaders' way of filling bitmaps without a library call a pixel.
#pragma once

#include <cstdint>
#include <string>

struct BITMAP;

// makecol's value of each red, green and blue byte at the depth in force.
// In 15 and 16 bits makecol packs each channel into bits of its own, so
// red[r] | green[g] | blue[b] is makecol(r, g, b) exactly.
struct ColourTable {
   uint16_t red[256];
   uint16_t green[256];
   uint16_t blue[256];
};

std::string CheckHiColour(const char *path);     // "" when the depth in force is 15 or 16 bits, else the fault naming path
void MakeColourTable(ColourTable &table);        // Fill table with makecol's channels at the depth in force
void StoreColumns(BITMAP *bitmap, const unsigned char *rgb, const ColourTable &table);  // All of bitmap from red-green-blue pixels stored column by column
void StoreColumnsDoubled(BITMAP *bitmap, const unsigned char *rgb, int width, int height, const ColourTable &table);  // The same for width x height stored pixels, each a 2x2 block
void DoubleBitmap(BITMAP *source, BITMAP *dest, int width, int height);   // source's top-left width x height onto dest's top-left, each pixel a 2x2 block
