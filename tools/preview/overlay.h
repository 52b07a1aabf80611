// What the preview draws over the game's frame: the solid cells, the start and its message lines.
#pragma once

#include <string>
#include <vector>

#include "reach/marks.h"

enum {
   LINE_COLUMNS = 80,   // characters of the library's 8-pixel font across the screen
   LINE_HEIGHT = 12,    // pixels of a message line, the 8-pixel text with a margin
   MESSAGE_ROWS = 20    // lines a message may take: half the screen, so the level still shows
};

void DrawSolidCells(void);                          // Tint the solid cells the camera sees on Buffer
void DrawStartMarks(const std::vector<MarkedPoint> &starts);  // Mark the game's start and outline the map's start objects on Buffer
void DrawMessageLines(const std::vector<std::string> &lines, int row);  // Draw lines, white on a dark strip, from screen row row of Buffer down
void DrawRecordingMark(void);                       // Mark the top-right corner of Buffer while keys are recorded
