// The ground a map's tiles mark against its collision layer: Tiled's tile
// property solid (a bool) on the picture tiles drawn as something to stand
// on, and what the collision layer leaves unmatched: a solid tile over a
// passable cell, which the player walks through, or a solid cell under no
// solid tile, an invisible wall.
#pragma once

#include <string>
#include <vector>

#include "asset/tiled.h"
#include "level/map.h"

// The picture tiles of a map that carry the property solid, set true.
struct SolidTiles {
   bool marked = false;               // some tile of the picture tileset has the property solid
   std::vector<bool> solid;           // by tile number, 0 to 255: its solid is true
   std::vector<std::string> faults;   // each solid that is not a bool, naming its tile; that tile counts as not solid
};

SolidTiles FindSolidTiles(const TiledMap &tiled);   // The solid tiles of the map's picture tileset (the first not named collision whose file was read)
std::vector<std::string> WarnGround(const std::string &path, const MapFile &map, const SolidTiles &solid);  // "warning:" lines: malformed solid values, then one a run of unmatched cells, at most 20 and a count
std::vector<std::string> WarnMapGround(const std::string &path);  // WarnGround of a Tiled map (TMX or JSON) read from path; none for a map that does not convert
