// PCX pictures: checking that one is whole before the library's reader
// takes it, and handing the reader a picture held in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BITMAP;

// What the library's reader takes from a PCX header.
struct PcxHeader {
   int width;          // pixels: xmax - xmin + 1
   int height;         // pixels: ymax - ymin + 1
   int planes;         // 1 (256 colours and a palette) or 3 (red, green, blue)
   int bytesperline;   // bytes of one plane of one scan line
};

enum { PCX_HEADER_SIZE = 128 };   // bytes before the picture data

std::string CheckPcxHeader(const char *path, const std::vector<unsigned char> &bytes, PcxHeader &header);  // A header the reader takes, lines that cover the width; "" or the fault naming path
int64_t PcxUsefulBytes(const PcxHeader &header);     // The most bytes a picture of this header can use, its longest coding
std::string CheckPcxData(const char *path, const std::vector<unsigned char> &bytes, const PcxHeader &header);  // Every scan line of every plane present (and the palette of 256 colours); "" or the fault
BITMAP *ReadPcxTopLeft(const std::vector<unsigned char> &bytes, int width, int height);  // The library's reader on a checked picture in memory, for its top-left width x height only; null if it fails
