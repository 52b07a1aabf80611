// Test fixtures: the library without a screen, temporary files and small maps.
#pragma once

#include <string>
#include <vector>

void StartHeadless(void);   // Install the library with no system driver at 16 bits and create Buffer (once)

std::string SourcePath(const std::string &rest);  // rest below the source tree's top
std::string BuildPath(const std::string &rest);   // rest below this build's top (its data/ among them)
std::string TempPath(const std::string &name);  // A fresh path in a per-process temporary directory, removed at exit
std::string WriteTempFile(const std::string &name, const std::vector<unsigned char> &bytes);  // Write bytes to TempPath(name); returns the path

// A map given as rows of text: '#' solid, anything else passable. Sets mapxsize,
// mapysize and the three layers (back and front layers all 0).
void UseMap(const std::vector<std::string> &rows);

int PixelAt(int x, int y);          // Buffer pixel at (x, y)
int Colour(int r, int g, int b);    // makecol at the current depth
