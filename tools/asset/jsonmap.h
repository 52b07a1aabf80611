// Tiled's JSON formats: a map (.tmj, .json) and a tileset (.tsj, .json)
// read into the model of tiled.h, which the map checks then judge.
#pragma once

#include <string>
#include <vector>

#include "asset/tiled.h"

bool IsJsonName(const std::string &path);        // Whether the file's name ends in .json, .tmj or .tsj, as Tiled names its JSON files
std::string ReadJsonMap(const std::vector<unsigned char> &text, TiledMap &tiled);  // A JSON map's properties, tilesets and tile layers; "" or the fault of the file as a whole
std::string ReadJsonTileset(const std::vector<unsigned char> &text, TiledTileset &tileset);  // An external JSON tileset (all but firstgid and source); "" or the fault
