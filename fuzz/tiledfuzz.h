// What the Tiled fuzz targets share: real tilesets beside the fuzzed file,
// and the checks of a converted map and of a refusal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "level/map.h"

void CopyTilesets(void);     // Copy the .tsx and .png files of assets/ and of the Tiled examples into the temporary directory
bool ExpectConversion(const std::string &path, MapFile &map);
void ExpectWholeDocument(const uint8_t *data, size_t size, bool json, const std::string &what);  // FuzzFailure unless the file is one JSON value, or one XML root element, with nothing but whitespace and comments beside it  // Convert the Tiled map at path: false for a refusal of printable lines each naming path, true for a map the game loads that keeps the level's rules
