// The character's animation strips.
#pragma once

#include <string>

#include "image.h"

enum { CHARACTER_STRIPS = 8 };   // animations of the character

std::string StripName(int strip);   // The file name (no extension) of strip 0 ... 7
Image DrawStrip(int strip);         // All frames of one animation, left to right, facing right
