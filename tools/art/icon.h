// The programs' icon: the hero's head.
#pragma once

#include <string>
#include <vector>

#include "image.h"

enum { ICON_SOURCE_SIDE = 36 };   // pixels of the standing frame the icon's square takes

Image DrawIcon(int side);                          // The hero's head and shoulders from his first standing frame, in a square of side x side pixels
std::vector<unsigned char> EncodeIcon(void);       // A Windows .ico of DrawIcon at 16, 32 and 48 pixels, 32 bits a pixel with its mask
std::string WriteIcon(const std::string &path);    // EncodeIcon into path; "" or the fault
