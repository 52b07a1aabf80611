// Tiled maps as their readers leave them, whatever the file's syntax (TMX
// and TSX, or Tiled's JSON): the map's properties, its tilesets and its tile
// layers; and the one set of checks that turns such a map into the game's
// map file, or into the list of every fault found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/map.h"
#include "runtime/fatal.h"

enum {
   TMX_TILE_PIXELS = 16,        // tile width and height in Tiled: one game cell
   SHEET_TILES_ACROSS = 16,     // tiles across the picture tileset's image
   TMX_CELL_LIMIT = 1 << 26,    // most cells in a map that is read
   TILED_CELL_BYTES = 16,       // bytes of file a cell may take: three layers of it as base64, or as CSV of 4-digit GIDs
   TILED_FILE_LIMIT = TMX_CELL_LIMIT * TILED_CELL_BYTES,   // largest map or tileset file that is read (1 GiB)
   NAMED_PATH_LIMIT = 4096,      // bytes of the longest path to another file (a tileset, a template) a map may name
   MAX_FAULT_LINES = 20         // faults listed one a line before "and N more"
};

static const char *const CollisionTilesetName = "collision";   // Tiled's name of the collision values' tileset

// The names of the three tile layers read into the map's three planes.
struct TmxLayerNames {
   std::string back = "back";             // plane 1, drawn behind the players
   std::string collision = "collision";   // plane 2, 1 = solid
   std::string front = "front";           // plane 3, drawn in front of the players
};

// A property as the file wrote it: its text, or nothing when it is absent.
struct TiledValue {
   bool given = false;        // the file has it
   std::string text;          // as written; a number in decimal
};

// A tile's property solid as the file wrote it: Tiled's mark of the tiles
// drawn as ground, which the collision under them should follow.
struct TiledSolid {
   std::string tile;          // the tile's id, as written
   std::string type;          // the property's type, as written; "" when absent (Tiled's string)
   std::string value;         // its value, as written; a JSON bool as true or false
};

// One tileset of a map, with what its external file says when it has one.
struct TiledTileset {
   TiledValue firstgid;       // GID of its tile 0
   std::string source;        // its external file as the map names it; "" when embedded
   std::string fault;         // why the external file could not be read; "" when it was
   std::string name;          // Tiled's name of the tileset
   TiledValue tilewidth, tileheight;   // pixels of one tile
   TiledValue tilecount, columns;      // tiles in it, and across its image
   TiledValue margin, spacing;         // pixels around and between the tiles of its image
   bool image = false;        // one picture holds its tiles (not a collection of pictures)
   TiledValue imagewidth;     // pixels across that picture
   std::vector<TiledSolid> solid;   // every tile's property solid, in the file's order
};

// One tile layer, its cells decoded from whatever encoding the file used.
struct TiledLayer {
   std::string name;          // Tiled's name of the layer
   TiledValue width, height;  // cells
   std::vector<uint32_t> gids;   // the cells as read, row by row; at most one more than width x height
   std::string fault;         // why the cells could not be read, worded to follow the layer's name
   int64_t faultcell = -1;    // the cell the fault lies in, -1 for the data as a whole
};

// A whole map: its tile layers include those inside group layers.
struct TiledMap {
   std::string orientation;            // "orthogonal", "isometric", ...
   bool infinite = false;              // made of chunks instead of a fixed size
   TiledValue width, height;           // cells
   TiledValue tilewidth, tileheight;   // pixels of one cell
   std::vector<TiledTileset> tilesets; // in the file's order
   std::vector<TiledLayer> layers;     // every tile layer, in the file's order
};

bool ParseWholeNumber(const std::string &text, int64_t &value);   // A strict decimal of at most 12 digits, an optional leading minus
int64_t CountLayerCells(const TiledLayer &layer);     // width x height of a layer of a readable size, else 0
std::vector<std::string> CheckTiledMap(const TiledMap &tiled, const TmxLayerNames &names, MapFile &map);  // The map's three planes; every fault found, none when map is good
std::string ListFaults(const std::string &path, const std::vector<std::string> &faults);  // "path: fault", one printable line each, at most 20 then "and N more"
