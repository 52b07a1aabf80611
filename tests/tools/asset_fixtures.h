// Fixtures of the converter's tests: pictures, packed layer data and small
// content directories, made without the converter's own writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "asset/png.h"
#include "level/map.h"

// A PNG as libpng stores it: one colour type and depth, raw rows, and for
// palette pictures the palette and its tRNS alphas.
struct PngFixture {
   int width, height;                     // pixels
   int colourtype;                        // PNG_COLOR_TYPE_...
   int depth;                             // bits per sample
   bool interlaced;                       // Adam7
   std::vector<unsigned char> rows;       // height rows, each packed as the type and depth say
   std::vector<unsigned char> palette;    // red, green, blue per entry
   std::vector<unsigned char> alphas;     // tRNS: alpha per palette entry
};

void WriteFixturePng(const std::string &path, const PngFixture &png);   // Write png with libpng; fails the test on error
RgbaImage MakeImage(int width, int height, unsigned seed);               // Opaque RGBA noise, every channel value likely, from seed
std::vector<unsigned char> ReadBytes(const std::string &path);           // The whole file; empty when it is missing
std::string Base64(const std::vector<unsigned char> &bytes);             // Padded base64 text
std::vector<unsigned char> GidBytes(const std::vector<uint32_t> &gids);  // Little-endian 32-bit GIDs
std::vector<unsigned char> Pack(const std::string &method, const std::vector<unsigned char> &bytes);  // zlib, gzip or zstd as the libraries write them; raw for ""
std::string MakeDir(const std::string &name);                            // A fresh directory under the test's temporary directory
void WriteText(const std::string &path, const std::string &text);        // Write text as the whole file
MapFile MakeMap(int width, int height);                                   // A map whose planes hold every byte value, each in a different order
MapFile MakeLevel(int width, int height);                                 // As MakeMap, but the collision plane holds only 0 and 1, as a level maker's map does
std::string TsxText(const std::string &name, int tilecount);              // A TSX of 16x16 tiles, 16 across a 256-pixel image
void WriteGameTilesets(const std::string &dir);                           // tiles.tsx and collision.tsx in dir, as the game's level names them
bool HasMatch(const std::string &text, const std::string &pattern);     // Whether the regular expression matches somewhere in text
bool HasTiled(void);                                                      // Whether Tiled's command line is installed
int RunTiled(const std::string &arguments);                               // Run Tiled headless with the arguments (paths quoted by the caller); its status
std::string WriteGoodDataDir(const std::string &name);                    // A data directory the game loads; its path

// What one run of ledge-asset gave.
struct ToolRun {
   int status;         // exit status
   std::string out;    // standard output
   std::string err;    // standard error
};

ToolRun RunTool(std::vector<std::string> words);   // Run ledge-asset in this process with the words after its name
[[noreturn]] void RunToolGuarded(const std::vector<std::string> &words);  // In a death test's child: RunTool, its standard error printed, its status the exit status; ended by SIGALRM after 10 s
