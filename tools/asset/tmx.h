// Tiled maps: reading a TMX map into the game's map file, and writing a map
// file as a TMX map that Tiled opens.
#pragma once

#include <string>

#include "level/map.h"

enum {
   TMX_TILE_PIXELS = 16,        // tile width and height written to a TMX
   TILES_FIRSTGID = 1,          // GID of picture tile 0 in a written TMX
   COLLISION_FIRSTGID = 257,    // GID of collision value 0 in a written TMX
   TMX_CELL_LIMIT = 1 << 26     // most cells in a map that is read
};

// The names of the three tile layers read into the map's three planes.
struct TmxLayerNames {
   std::string back = "back";             // plane 1, drawn behind the players
   std::string collision = "collision";   // plane 2, 1 = solid
   std::string front = "front";           // plane 3, drawn in front of the players
};

std::string ReadTmxMap(const char *path, const TmxLayerNames &names, MapFile &map);  // Read an orthogonal, finite TMX into map; "" or the fault, naming path
std::string EncodeTmxMap(const MapFile &map, const std::string &tileset, const std::string &collisionset);  // The text of a TMX for map, with CSV layers
std::string ConvertTmxToMap(const char *tmxpath, const char *mappath, const TmxLayerNames &names);  // tmx2map
std::string ConvertMapToTmx(const char *mappath, const char *tmxpath, const std::string &tileset, const std::string &collisionset);  // map2tmx
