#include "asset/ground.h"

#include <algorithm>
#include <cstdint>

#include "reach/reach.h"
#include "asset/tmx.h"
#include "asset/units.h"
#include "runtime/fatal.h"

// What a cell of the map leaves unmatched, in the order of a line's text.
enum GroundFault {
   GROUND_MATCHED,        // solid over solid, or neither
   GROUND_WALKED_THROUGH, // a solid tile in back over a passable collision cell
   GROUND_INVISIBLE       // a solid collision cell under no solid tile
};

enum { PICTURE_TILES = 256 };   // tile numbers a map file holds

// ---------------------------------------------------------------------------
// ReadSolid
// in:  one tile's property solid, the label of its tileset
// out: "" with solid set for the tile (a tile past 255 has no cell that
//      could hold it), or why the property is no bool. Tiled writes a bool
//      property with type bool and the value true or false; without a type
//      it is a string, which Automapping and the level maker's eye take
//      for nothing.
// ---------------------------------------------------------------------------
static std::string ReadSolid(const TiledSolid &property, const std::string &tileset, std::vector<bool> &solid)
{
   int64_t tile = -1;
   if (!ParseWholeNumber(property.tile, tile) || tile < 0)
      return "a tile of id " + QuoteText(property.tile) + " in " + tileset + " has the property solid: the id is no tile number";
   std::string name = "tile " + std::to_string(tile) + " of " + tileset;
   if (property.type != "bool" || (property.value != "true" && property.value != "false"))
      return name + ": its property solid is " + QuoteText(property.value) + " of type " +
             (property.type.empty() ? "string" : property.type) +
             ", not a bool (true or false); the tile counts as not solid";
   if (tile < PICTURE_TILES)
      solid[size_t(tile)] = property.value == "true";
   return "";
}

SolidTiles FindSolidTiles(const TiledMap &tiled)
{
   SolidTiles found;
   found.solid.assign(PICTURE_TILES, false);
   auto picture = std::find_if(tiled.tilesets.begin(), tiled.tilesets.end(), [](const TiledTileset &set) {
      return set.fault.empty() && set.name != CollisionTilesetName;
   });
   if (picture == tiled.tilesets.end())
      return found;
   std::string label = "tileset " + QuoteText(picture->name);
   for (const TiledSolid &property : picture->solid) {
      found.marked = true;
      std::string fault = ReadSolid(property, label, found.solid);
      if (!fault.empty())
         found.faults.push_back(fault);
   }
   return found;
}

// The fault of cell i: tile 0 is the empty cell to the map file, so it is
// never ground whatever its tileset says.
static int CellFault(const MapFile &map, size_t i, const SolidTiles &solid)
{
   unsigned char tile = map.entity[i];
   bool ground = tile != 0 && solid.solid[tile];
   bool blocks = map.slope[i] == 1;   // the game's one solid value
   return ground == blocks ? GROUND_MATCHED : ground ? GROUND_WALKED_THROUGH : GROUND_INVISIBLE;
}

// The warning of one run of cells of a kind, from column first to last.
static std::string RunLine(const std::string &path, int kind, int row, int first, int last)
{
   ReachRect run = {first * TILE_SIZE, row * TILE_SIZE, (last - first + 1) * TILE_SIZE, TILE_SIZE};
   std::string at = FormatArea(run);
   if (kind == GROUND_WALKED_THROUGH)
      return "warning: " + path + ": ground the player walks through at " + at +
             ": tiles of \"back\" with the property solid over passable cells of \"collision\""
             " (Tiled's Map > AutoMap sets the collision from \"back\")";
   return "warning: " + path + ": an invisible wall at " + at +
          ": solid cells of \"collision\" under no tile of \"back\" with the property solid"
          " (Tiled's Map > AutoMap sets the collision from \"back\")";
}

// ---------------------------------------------------------------------------
// WarnGround
// in:  the map's path for the lines, the converted map, its solid tiles
// out: a line for each malformed solid; then, when any tile is marked at
//      all (a tileset of before the property asks nothing of the collision),
//      one line for each run of cells side by side in a row that leave the
//      same thing unmatched, row by row from the top, at most 20, then one
//      that counts the rest
// ---------------------------------------------------------------------------
std::vector<std::string> WarnGround(const std::string &path, const MapFile &map, const SolidTiles &solid)
{
   std::vector<std::string> lines;
   std::string file = EscapeText(path);
   for (const std::string &fault : solid.faults)
      lines.push_back("warning: " + file + ": " + EscapeText(fault));
   if (!solid.marked || solid.solid.size() != PICTURE_TILES)
      return lines;
   size_t runs = 0;
   for (int row = 0; row < map.height; row++) {
      for (int col = 0; col < map.width;) {
         size_t at = size_t(row) * map.width;
         int kind = CellFault(map, at + col, solid), last = col;
         while (last + 1 < map.width && CellFault(map, at + last + 1, solid) == kind)
            last++;
         if (kind != GROUND_MATCHED && runs++ < MAX_FAULT_LINES)
            lines.push_back(RunLine(file, kind, row, col, last));
         col = last + 1;
      }
   }
   if (runs > MAX_FAULT_LINES)
      lines.push_back("warning: " + file + ": and " + std::to_string(runs - MAX_FAULT_LINES) +
                      " more runs of cells where \"collision\" does not follow the solid tiles of \"back\"");
   return lines;
}

std::vector<std::string> WarnMapGround(const std::string &path)
{
   MapFile map;
   SolidTiles solid;
   if (!ReadTmxMap(path.c_str(), TmxLayerNames(), map, nullptr, &solid).empty())
      return {};
   return WarnGround(path, map, solid);
}
