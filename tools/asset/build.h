// The content build: every data file of the game made from the editable
// sources, in memory, then written out and checked as the game loads it.
#pragma once

#include <string>
#include <vector>

#include "asset/ground.h"
#include "reach/marks.h"

// -------------------------
// Source files of the content build, relative to the sources' directory.
static const char *const LevelSource = "level1.tmx";            // the level, in Tiled, layers back, collision, front; --map names another
static const char *const TileSheetSource = "tiles.png";         // the 256x256 tile sheet
static const char *const BackgroundSource = "background.png";   // the background picture
static const char *const StripDirSource = "tovarick/";          // one strip <name>.png per sprite set

// One data file of the game, made in memory from the source it names.
struct BuiltFile {
   std::string gamepath;               // the path the game reads it from, "./data/..."
   std::string source;                 // the source file it was made from
   std::vector<unsigned char> bytes;   // the whole file
};

// The goal a map marks, as reach reads it: what a level is finished by.
struct MarkedGoal {
   bool marked = false;   // the map has an object named goal
   ReachRect rect = {};   // that object, world pixels
   std::string fault;     // why the map's objects could not be read for it; "" when they were
};

// A whole build in memory: the data files made and the source files read.
struct BuiltData {
   std::vector<BuiltFile> files;       // one per data file the game reads, in the game's loading order
   std::vector<std::string> read;      // every source file read, the map's tilesets among them
   ObjectNotes objects;                // what the map's objects warn of (its start objects among them), which the map file does not hold
   MarkedGoal goal;                    // the map's object named goal, which the map file does not hold either
   SolidTiles solid;                   // the map's picture tiles with the property solid, which the game does not read
};

std::vector<std::string> ConvertSources(const std::string &map, const std::string &artdir, BuiltData &data);  // Convert map and the art in artdir into data; every fault met
const BuiltFile *FindBuiltFile(const BuiltData &data, const char *gamepath);  // The built file the game reads at gamepath; null if none
std::vector<std::string> BuildDataDir(const std::string &map, const std::string &sources, const std::string &dir, std::vector<std::string> &warnings);  // Convert map and the art in sources into dir, then check it; every fault met, and check's warnings (library installed)
