// Tiled's XML formats: a TMX map and a TSX tileset read into the model of
// tiled.h, which the map checks then judge.
#pragma once

#include <string>
#include <vector>

#include "asset/tiled.h"

std::string ReadXmlMap(const std::vector<unsigned char> &text, TiledMap &tiled);  // A TMX's map, tilesets and tile layers; "" or the fault of the file as a whole
std::string ReadXmlTileset(const std::vector<unsigned char> &text, TiledTileset &tileset);  // An external TSX into tileset (all but firstgid and source); "" or the fault
