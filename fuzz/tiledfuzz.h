// What the Tiled fuzz targets share: real tilesets beside the fuzzed file,
// and the checks of a converted map and of a refusal.
#pragma once

#include <string>

#include "level/map.h"

void CopyTilesets(void);     // Copy the .tsx and .png files of assets/ and of the Tiled examples into the temporary directory
void ExpectGoodMap(const MapFile &map);   // A map the game loads: planes of its cells, collision values 0 and 1
void ExpectLevelRules(const char *path);  // The converted map's tiles are 16x16, from one picture and one collision tileset, each plane's GIDs from its own
void ExpectTmxFault(const std::string &error, const std::string &path);  // Printable lines, at most 21, each starting "path: "
