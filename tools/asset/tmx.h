// Tiled maps: reading a TMX map, or its JSON form, into the game's map
// file, and writing a map file as a TMX map that Tiled opens.
#pragma once

#include <string>
#include <vector>

#include "asset/tiled.h"
#include "level/map.h"

struct SolidTiles;

enum {
   TILES_FIRSTGID = 1,          // GID of picture tile 0 in a written TMX
   COLLISION_FIRSTGID = 257     // GID of collision value 0 in a written TMX
};

std::string ReadTiledMap(const char *path, TiledMap &tiled, std::vector<std::string> *read = nullptr);  // Read a TMX or JSON map and the tileset files it names into tiled (their paths added to read); "" or the fault of the file as a whole
std::string ReadTmxMap(const char *path, const TmxLayerNames &names, MapFile &map, std::vector<std::string> *read = nullptr, SolidTiles *solid = nullptr);  // Read an orthogonal, finite TMX or JSON map into map (and its solid picture tiles into solid); "" or its faults, one a line, each naming path
std::string EncodeTmxMap(const MapFile &map, const std::string &tileset, const std::string &collisionset);  // The text of a TMX for map, with CSV layers
std::string ConvertTmxToMap(const char *tmxpath, const char *mappath, const TmxLayerNames &names);  // tmx2map
std::string ConvertMapToTmx(const char *mappath, const char *tmxpath, const std::string &tileset, const std::string &collisionset, const std::string &tilespath = "");  // map2tmx: the map and each tileset missing beside it
