// PCX pictures: the background picture as a 24-bit, run-length encoded PCX
// that the game library's PCX reader loads.
#pragma once

#include <string>
#include <vector>

#include "asset/png.h"

enum {
   PCX_HEADER_BYTES = 128,   // fixed header before the picture data
   PCX_RUN_LIMIT = 63,       // longest run one count byte holds
   PCX_SIDE_LIMIT = 65535    // widest or tallest picture the header holds, pixels
};

std::string EncodePcx(const char *path, const RgbaImage &picture, std::vector<unsigned char> &bytes);  // The PCX file of picture, alpha ignored; "" or the fault
std::string ConvertPngToPcx(const char *pngpath, const char *pcxpath);   // png2pcx
