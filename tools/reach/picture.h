// The picture of a search: the whole level as the game draws it, every body
// position found tinted, the start, the map's start objects and the goal
// marked and a path drawn.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "reach/reach.h"
#include "reach/marks.h"

enum {
   REACH_PICTURE_WIDTH = 2048,    // widest picture written, pixels
   REACH_PICTURE_HEIGHT = 16384   // tallest picture written, pixels
};

// An RGBA colour of the picture's marks.
struct ReachColour {
   unsigned char r, g, b;   // 0 ... 255 each
};

// -------------------------
// The colours of the marks, for the picture and for whoever reads it.
extern const ReachColour ReachTint;    // mixed into every pixel a body position was found at
extern const ReachColour ReachTrail;   // the path's line
extern const ReachColour ReachStart;   // the start's square, and the outline of each start object
extern const ReachColour ReachGoal;    // the goal's outline
extern const ReachColour ReachNear;    // the cross on the nearest point to an unreached goal

void ReachPictureSize(int &width, int &height);   // The picture's size for the installed map
std::string WriteReachPicture(const char *path, const ReachSearch &search, const std::vector<ReachPoint> &trail,
                              const std::vector<MarkedPoint> &starts);  // Draw and write the PNG, the map's start objects outlined; "" or the fault (library, tiles and background ready)
