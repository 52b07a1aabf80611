// Tiled's JSON formats: a map (.tmj, .json) and a tileset (.tsj, .json)
// read into the model of tiled.h, which the map checks then judge.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "asset/tiled.h"

bool IsJsonName(const std::string &path);        // Whether the file's name ends in .json, .tmj or .tsj, as Tiled names its JSON files
std::string ReadJsonMap(const std::vector<unsigned char> &text, TiledMap &tiled);  // A JSON map's properties, tilesets and tile layers; "" or the fault of the file as a whole
std::string ReadJsonTileset(const std::vector<unsigned char> &text, TiledTileset &tileset);  // An external JSON tileset (all but firstgid and source); "" or the fault
std::vector<const nlohmann::json *> LayersInGroups(const nlohmann::json &list);  // The layers of a JSON layer list and of the groups in it, in the file's order, groups themselves left out; any depth of nesting
