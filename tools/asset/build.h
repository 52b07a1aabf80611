// The content build: every data file of the game made from the editable
// sources, then checked as the game loads it.
#pragma once

#include <string>
#include <vector>

// -------------------------
// Source files of the content build, relative to the sources' directory.
static const char *const LevelSource = "level1.tmx";            // the level, in Tiled, layers back, collision, front
static const char *const TileSheetSource = "tiles.png";         // the 256x256 tile sheet
static const char *const BackgroundSource = "background.png";   // the background picture
static const char *const StripDirSource = "tovarick/";          // one strip <name>.png per sprite set

std::vector<std::string> BuildDataDir(const std::string &sources, const std::string &dir);  // Convert the sources into dir, then check it; every fault met (library installed)
