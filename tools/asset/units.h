// Tiled's units and the world's. A Tiled map's tiles are 16 pixels across
// and the game's cells 32, so a world pixel is half a Tiled pixel: Tiled's
// (160, 120) is the world's (320, 240), and both lie in cell (10, 7). Every
// message of the tools that names a place names it in Tiled's pixels and
// cells first, as the level maker finds it in Tiled, and in world pixels
// beside it, as the game, reach's --goal and the replays count.
#pragma once

#include <string>

#include "asset/tiled.h"
#include "level/map.h"

struct ReachRect;

enum { WORLD_PER_TILED = int(TILE_SIZE) / int(TMX_TILE_PIXELS) };   // world pixels across one Tiled pixel

std::string FormatPosition(double x, double y);      // World pixel (x, y) as "Tiled (160, 120), cell (10, 7); world (320, 240)"
std::string FormatTiledPosition(double x, double y); // World pixel (x, y) in Tiled's units alone, "Tiled (160, 120), cell (10, 7)"
std::string FormatColumn(double x);                  // World x as "Tiled 160, column 10; world 320"
std::string FormatArea(const ReachRect &rect);       // A world rectangle as "Tiled (x, y, w x h), cells (c, r) to (c, r); world (x, y, w x h)"
std::string FormatDistance(double pixels);           // World pixels as "136.0 Tiled pixels (272.0 world pixels)"
