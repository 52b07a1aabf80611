#include "asset/tiled.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

enum : uint32_t {
   GID_FLAGS = 0xF0000000u,   // Tiled's flip and rotation bits of a GID
   MAX_LISTED_LAYERS = 20     // layer names listed when the one asked for is missing
};

// What the cell checks know of one tileset.
struct TilesetUse {
   uint32_t firstgid;         // GID of its tile 0
   int64_t tilecount;         // tiles in it; -1 when not known
   std::string label;         // how a fault names it: tileset "name", or its file's name
   std::string name;          // Tiled's name of it, as its Properties panel shows it; "" when not known
   bool collision;            // holds collision values, not pictures
   bool known;                // its file was read, so its cells can be judged
};

// The faults a cell can have, in the order they are looked for; each layer
// reports the first cell of each kind and how many more there are.
enum CellFault {
   CELL_FLIPPED,              // flip or rotation bits set
   CELL_NO_TILESET,           // below every tileset's first GID
   CELL_PAST_TILESET,         // past the tiles of its tileset
   CELL_WRONG_TILESET,        // a collision tile in a picture layer, or the other way round
   CELL_PAST_255,             // a tile number the map file cannot hold
   CELL_FAULTS
};

bool ParseWholeNumber(const std::string &text, int64_t &value)
{
   size_t sign = !text.empty() && text[0] == '-';
   if (text.size() == sign || text.size() - sign > 12)
      return false;
   for (size_t i = sign; i < text.size(); i++) {
      if (text[i] < '0' || text[i] > '9')
         return false;
   }
   value = std::strtoll(text.c_str(), nullptr, 10);
   return true;
}

// A value that must be a whole number from low to high.
static bool ParseInRange(const TiledValue &value, int64_t low, int64_t high, int64_t &number)
{
   return value.given && ParseWholeNumber(value.text, number) && number >= low && number <= high;
}

int64_t CountLayerCells(const TiledLayer &layer)
{
   int64_t w = 0, h = 0;
   if (!ParseInRange(layer.width, 1, TMX_CELL_LIMIT, w) || !ParseInRange(layer.height, 1, TMX_CELL_LIMIT, h) ||
       w * h > TMX_CELL_LIMIT)
      return 0;
   return w * h;
}

// Adds a fault unless the same line is there already (a layer read for two
// planes has the same faults twice).
static void AddFault(std::vector<std::string> &faults, const std::string &fault)
{
   if (std::find(faults.begin(), faults.end(), fault) == faults.end())
      faults.push_back(fault);
}

static std::string Quote(const std::string &text)
{
   return QuoteText(text);
}

static std::string Cell(int64_t index, int64_t width)
{
   return " cell (" + std::to_string(index % width) + ", " + std::to_string(index / width) + ")";
}

// ---------------------------------------------------------------------------
// CheckMapProperties
// out: the faults of the map's own properties; width and height in cells,
//      or 0 when they cannot be used
// ---------------------------------------------------------------------------
static void CheckMapProperties(const TiledMap &tiled, std::vector<std::string> &faults, int &width,
                               int &height)
{
   width = height = 0;
   if (tiled.orientation != "orthogonal")
      faults.push_back("orientation=" + Quote(tiled.orientation) + ": only orthogonal maps convert");
   if (tiled.infinite)
      faults.push_back("the map is infinite: only fixed-size maps (infinite=\"0\") convert");
   int64_t w = 0, h = 0;
   bool wgood = ParseInRange(tiled.width, 1, INT64_MAX, w);
   bool hgood = ParseInRange(tiled.height, 1, INT64_MAX, h);
   if (!wgood)
      faults.push_back("map width=" + Quote(tiled.width.text) + " is not a positive number of cells");
   if (!hgood)
      faults.push_back("map height=" + Quote(tiled.height.text) + " is not a positive number of cells");
   if (wgood && hgood) {
      // Each side alone first, so that the product cannot overflow; a side
      // must also stay within an int when the game counts it in pixels.
      if (w > TMX_CELL_LIMIT || h > TMX_CELL_LIMIT || w * h > TMX_CELL_LIMIT ||
          w > INT_MAX / TILE_SIZE || h > INT_MAX / TILE_SIZE)
         faults.push_back("the map of " + std::to_string(w) + "x" + std::to_string(h) +
                          " cells is too large (at most " + std::to_string(TMX_CELL_LIMIT) + " cells)");
      else {
         width = int(w);
         height = int(h);
      }
   }
   int64_t tw = 0, th = 0;
   if (!ParseInRange(tiled.tilewidth, TMX_TILE_PIXELS, TMX_TILE_PIXELS, tw) ||
       !ParseInRange(tiled.tileheight, TMX_TILE_PIXELS, TMX_TILE_PIXELS, th))
      faults.push_back("map tilewidth=" + Quote(tiled.tilewidth.text) + " tileheight=" +
                       Quote(tiled.tileheight.text) + ": a cell of the game is a 16x16 tile");
}

// ---------------------------------------------------------------------------
// CheckPictureImage
// The picture tileset shows tile n at column n % 16, row n / 16 of one
// image, as the game's tile sheet holds it: its image is 16 tiles across,
// with no margin or spacing, or Tiled would show other tiles than the game.
// ---------------------------------------------------------------------------
static void CheckPictureImage(const TiledTileset &set, const std::string &label,
                              std::vector<std::string> &faults)
{
   int64_t number = 0;
   if (!set.image) {
      faults.push_back(label + ": a collection of pictures; picture tiles come from one image 16 tiles wide");
      return;
   }
   if (set.columns.given && !ParseInRange(set.columns, SHEET_TILES_ACROSS, SHEET_TILES_ACROSS, number))
      faults.push_back(label + ": columns=" + Quote(set.columns.text) +
                       ": its image must be 16 tiles wide, as the game's tile sheet is");
   else if (!set.columns.given && set.imagewidth.given &&
            !ParseInRange(set.imagewidth, SHEET_TILES_ACROSS * TMX_TILE_PIXELS,
                          (SHEET_TILES_ACROSS + 1) * TMX_TILE_PIXELS - 1, number))
      faults.push_back(label + ": its image is " + set.imagewidth.text +
                       " pixels wide: it must be 16 tiles (256 pixels), as the game's tile sheet is");
   if ((set.margin.given && set.margin.text != "0") || (set.spacing.given && set.spacing.text != "0"))
      faults.push_back(label + ": margin=" + Quote(set.margin.text) + " spacing=" + Quote(set.spacing.text) +
                       ": the tiles of its image must touch, as in the game's tile sheet");
}

// ---------------------------------------------------------------------------
// CheckTileset
// in:  one tileset; the first picture and collision tilesets met before it
// out: its faults added; use filled (use.firstgid 0 when it has none the
//      cells could be placed in)
// ---------------------------------------------------------------------------
static void CheckTileset(const TiledTileset &set, const std::string &picture, const std::string &collision,
                         std::vector<std::string> &faults, TilesetUse &use)
{
   use = {0, -1, "tileset " + Quote(set.source.empty() ? set.name : set.source), set.name, false, false};
   int64_t first = 0;
   if (!ParseInRange(set.firstgid, 1, int64_t(~GID_FLAGS), first)) {
      faults.push_back(use.label + ": firstgid=" + Quote(set.firstgid.text) + " is not a GID");
      return;
   }
   use.firstgid = uint32_t(first);
   use.known = set.fault.empty();
   if (!use.known) {
      faults.push_back(set.fault);
      return;
   }
   if (set.tilecount.given && !ParseInRange(set.tilecount, 0, INT64_MAX, use.tilecount))
      faults.push_back(use.label + ": tilecount=" + Quote(set.tilecount.text) + " is not a number");
   int64_t side = 0;
   if (!ParseInRange(set.tilewidth, TMX_TILE_PIXELS, TMX_TILE_PIXELS, side) ||
       !ParseInRange(set.tileheight, TMX_TILE_PIXELS, TMX_TILE_PIXELS, side))
      faults.push_back(use.label + ": tilewidth=" + Quote(set.tilewidth.text) + " tileheight=" +
                       Quote(set.tileheight.text) + ": the game's tiles are 16x16");
   use.collision = set.name == CollisionTilesetName;
   if (use.collision && !collision.empty())
      faults.push_back(use.label + ": a second collision tileset (the first is " + collision + ")");
   else if (!use.collision && !picture.empty())
      faults.push_back(use.label + ": a second picture tileset (the first is " + picture +
                       "): the game's tiles come from one tile sheet");
   else if (!use.collision)
      CheckPictureImage(set, use.label, faults);
}

// Every tileset's faults; uses in order of first GID, for the cell checks.
static void CheckTilesets(const TiledMap &tiled, std::vector<std::string> &faults,
                          std::vector<TilesetUse> &uses)
{
   std::string picture, collision;
   for (const TiledTileset &set : tiled.tilesets) {
      TilesetUse use;
      CheckTileset(set, picture, collision, faults, use);
      if (use.firstgid == 0)
         continue;
      if (set.fault.empty() && (use.collision ? collision : picture).empty())
         (use.collision ? collision : picture) = use.label;
      uses.push_back(use);
   }
   std::stable_sort(uses.begin(), uses.end(),
                    [](const TilesetUse &a, const TilesetUse &b) { return a.firstgid < b.firstgid; });
}

// The tileset a GID falls in: the last of those with the greatest first GID
// at or below it (uses are in order of first GID); null when there is none.
static const TilesetUse *FindOwner(uint32_t gid, const std::vector<TilesetUse> &uses)
{
   auto after = std::upper_bound(uses.begin(), uses.end(), gid,
                                 [](uint32_t g, const TilesetUse &use) { return g < use.firstgid; });
   return after == uses.begin() ? nullptr : &*(after - 1);
}

// ---------------------------------------------------------------------------
// ClassifyCell
// in:  a cell's GID, the tilesets in order of first GID, whether the cell
//      is in the collision plane
// out: the cell's fault, or CELL_FAULTS and its value: GID minus the first
//      GID of its tileset, 0 for the empty GID 0. A collision value may be
//      any the map file holds, as the game reads the grid: 1 is solid and
//      every other value passable, so a map with values past 1 makes the
//      round trip through map2tmx unchanged.
// ---------------------------------------------------------------------------
static int ClassifyCell(uint32_t gid, const std::vector<TilesetUse> &uses, bool collision,
                        unsigned char &value)
{
   value = 0;
   if (gid & GID_FLAGS)
      return CELL_FLIPPED;
   if (gid == 0)
      return CELL_FAULTS;
   const TilesetUse *owner = FindOwner(gid, uses);
   if (!owner)
      return CELL_NO_TILESET;
   uint32_t index = gid - owner->firstgid;
   if (owner->tilecount >= 0 && index >= owner->tilecount)
      return CELL_PAST_TILESET;
   if (!owner->known)
      return CELL_FAULTS;   // the tileset's own fault says why
   if (owner->collision != collision)
      return CELL_WRONG_TILESET;
   if (index > 255)
      return CELL_PAST_255;
   value = (unsigned char)index;
   return CELL_FAULTS;
}

// ---------------------------------------------------------------------------
// DescribeCell
// The words of a cell's fault, after the cell. A tile is named as Tiled's
// Properties panel names it, by its ID within its tileset and the tileset's
// name, with the GID the file holds beside it; a GID that lies in no tileset
// or has flip bits set has no such ID and is named alone.
// ---------------------------------------------------------------------------
static std::string DescribeCell(int fault, uint32_t gid, const std::vector<TilesetUse> &uses)
{
   char hex[16];
   std::snprintf(hex, sizeof hex, "0x%08X", gid);
   std::string id = "GID " + std::to_string(gid);
   if (fault == CELL_FLIPPED)
      return id + " (" + hex + ") has flip or rotation bits set";
   const TilesetUse *owner = FindOwner(gid, uses);
   if (fault == CELL_NO_TILESET || !owner)
      return id + " lies in no tileset";
   uint32_t index = gid - owner->firstgid;
   std::string tile = "tile " + std::to_string(index) + " of " +
                      (owner->name.empty() ? owner->label : "tileset " + Quote(owner->name)) + " (" + id + ")";
   switch (fault) {
   case CELL_PAST_TILESET:
      return tile + " is past its " + std::to_string(owner->tilecount) + " tiles";
   case CELL_WRONG_TILESET:
      if (owner->collision)
         return tile + " is a collision tile: picture layers take picture tiles";
      return tile + " is a picture tile: the collision layer takes tiles of the tileset named \"collision\"";
   default:   // CELL_PAST_255
      return tile + " is past 255, the last tile number the map file holds";
   }
}

// "no tile layer named ...", with the names of those the map has.
static std::string DescribeMissingLayer(const TiledMap &tiled, const std::string &name)
{
   std::string fault = "no tile layer named " + Quote(name);
   if (tiled.layers.empty())
      return fault + "; the map has no tile layers";
   fault += "; the map's tile layers are ";
   size_t listed = std::min(tiled.layers.size(), size_t(MAX_LISTED_LAYERS));
   for (size_t i = 0; i < listed; i++)
      fault += (i ? ", " : "") + Quote(tiled.layers[i].name);
   if (tiled.layers.size() > listed)
      fault += " and " + std::to_string(tiled.layers.size() - listed) + " more";
   return fault;
}

// The size and the data of a layer, before its cells; "" when they fit.
static std::string CheckLayerData(const TiledLayer &layer, int width, int height)
{
   int64_t w = 0, h = 0;
   std::string map = std::to_string(width) + "x" + std::to_string(height);
   if (!ParseWholeNumber(layer.width.text, w) || !ParseWholeNumber(layer.height.text, h))
      return " width=" + Quote(layer.width.text) + " height=" + Quote(layer.height.text) +
             " is not the map's size of " + map + " cells";
   if (w != width || h != height)
      return " is " + std::to_string(w) + "x" + std::to_string(h) + " cells, the map is " + map;
   if (!layer.fault.empty())
      return layer.faultcell < 0 ? layer.fault : Cell(layer.faultcell, width) + ": " + layer.fault;
   size_t cells = size_t(width) * height;
   if (layer.gids.size() != cells)
      return ": data holds " + std::string(layer.gids.size() > cells ? "more than " : "") +
             std::to_string(std::min(layer.gids.size(), cells)) + " cells, the layer has " +
             std::to_string(cells);
   return "";
}

// ---------------------------------------------------------------------------
// CheckPlane
// in:  the name of the layer for one plane, whether it is the collision
//      plane, the map's size (0 when unknown), the tilesets
// out: its faults added, naming the layer and the first cell of each kind;
//      plane holding the cells' values when it has none
// ---------------------------------------------------------------------------
static void CheckPlane(const TiledMap &tiled, const std::string &name, bool collision, int width, int height,
                       const std::vector<TilesetUse> &uses, std::vector<std::string> &faults,
                       std::vector<unsigned char> &plane)
{
   std::vector<const TiledLayer *> found;
   for (const TiledLayer &layer : tiled.layers) {
      if (layer.name == name)
         found.push_back(&layer);
   }
   if (found.empty())
      return AddFault(faults, DescribeMissingLayer(tiled, name));
   if (found.size() > 1)
      return AddFault(faults, std::to_string(found.size()) + " tile layers are named " + Quote(name));
   if (width == 0)
      return;   // the map's size is at fault already
   std::string label = "layer " + Quote(name);
   std::string fault = CheckLayerData(*found[0], width, height);
   if (!fault.empty())
      return AddFault(faults, label + fault);
   const std::vector<uint32_t> &gids = found[0]->gids;
   size_t first[CELL_FAULTS] = {}, count[CELL_FAULTS] = {};
   plane.assign(gids.size(), 0);
   for (size_t i = 0; i < gids.size(); i++) {
      int kind = ClassifyCell(gids[i], uses, collision, plane[i]);
      if (kind != CELL_FAULTS && count[kind]++ == 0)
         first[kind] = i;
   }
   for (int kind = 0; kind < CELL_FAULTS; kind++) {
      if (count[kind] == 0)
         continue;
      std::string more = count[kind] > 1 ? " (and " + std::to_string(count[kind] - 1) + " more cells)" : "";
      AddFault(faults, label + Cell(int64_t(first[kind]), width) + ": " +
                       DescribeCell(kind, gids[first[kind]], uses) + more);
   }
}

std::vector<std::string> CheckTiledMap(const TiledMap &tiled, const TmxLayerNames &names, MapFile &map)
{
   std::vector<std::string> faults;
   int width = 0, height = 0;
   CheckMapProperties(tiled, faults, width, height);
   std::vector<TilesetUse> uses;
   CheckTilesets(tiled, faults, uses);
   MapFile read = {width, height, {}, {}, {}};
   CheckPlane(tiled, names.back, false, width, height, uses, faults, read.entity);
   CheckPlane(tiled, names.collision, true, width, height, uses, faults, read.slope);
   CheckPlane(tiled, names.front, false, width, height, uses, faults, read.foreground);
   if (faults.empty())
      map = read;
   return faults;
}

std::string ListFaults(const std::string &path, const std::vector<std::string> &faults)
{
   std::string lines, file = EscapeText(path);
   size_t shown = std::min(faults.size(), size_t(MAX_FAULT_LINES));
   for (size_t i = 0; i < shown; i++)
      lines += (i ? "\n" : "") + file + ": " + EscapeText(faults[i]);
   if (faults.size() > shown)
      lines += "\n" + file + ": and " + std::to_string(faults.size() - shown) + " more faults";
   return lines;
}
