// The background landscape behind the level.
#pragma once

#include "image.h"

enum {
   BACKGROUND_W = 640,   // pixels; the picture repeats left to right with this period
   BACKGROUND_H = 240    // pixels
};

Image DrawBackground(void);   // The 640x240 landscape of background.png, seamless left to right
