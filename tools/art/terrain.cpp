// Each joining material is one colour of a Tiled edge set. A tile's sides
// carry the colour where its mask joins the same material beyond them and
// none where they are exposed, so two cells painted side by side share a
// coloured side and both show it joined. Tiled's Wang ID lists top, top
// right, right, bottom right, bottom, bottom left, left, top left: the sides
// are positions 0, 2, 4 and 6, and the corners stay unset (0).
//
// The art depends on the four sides only, so the set is an edge set: a
// corner or mixed set would ask for tiles by their diagonal neighbours too,
// which the art does not draw. The lone block (mask 0) is left out: its ID
// would be all unset, which Tiled takes for no terrain, an empty cell.
#include "terrain.h"

#include "tile_ids.h"

// The materials in colour order (Tiled numbers the colours from 1).
static const struct {
   const char *name;
   const char *colour;   // "#rrggbb": a middle shade of the material's ramp
   int base;             // the material's tile with no side joined
   int icon;             // the tile that shows the colour in Tiled
} Materials[] = {
   {"grass", "#3e8a32", GRASS_BASE, GRASS_BASE + MASK_RIGHT + MASK_DOWN + MASK_LEFT},
   {"stone", "#62667a", STONE_BASE, STONE_BASE + MASK_UP + MASK_RIGHT + MASK_DOWN + MASK_LEFT},
   {"wood", "#a46838", WOOD_BASE, WOOD_BASE + MASK_RIGHT + MASK_LEFT},
   {"cave", "#403c58", CAVE_BASE, CAVE_BASE + MASK_UP + MASK_RIGHT + MASK_DOWN + MASK_LEFT},
};

// How often the brush strews each earth variant over inner earth, against
// plain inner earth's 1. The roots belong just under the grass and the damp
// patch spans two cells, which a cell's four sides cannot tell, so those
// are only ever placed by hand (probability 0): the brush still reads them
// as inner earth beside what it paints.
static const struct {
   int tile;
   const char *probability;
} EarthVariants[] = {
   {TILE_EARTH_STONE, "0.05"}, {TILE_EARTH_PEBBLES, "0.05"}, {TILE_EARTH_ROOTS, "0"},
   {TILE_EARTH_ROOTLETS, "0"}, {TILE_EARTH_DARK, "0.05"},    {TILE_EARTH_DARK_STONE, "0.05"},
   {TILE_EARTH_DAMP_L, "0"},   {TILE_EARTH_DAMP_R, "0"},
};

// The Wang ID of a tile whose mask sides join colour.
static std::string WangId(int mask, int colour)
{
   static const int sides[4] = {MASK_UP, MASK_RIGHT, MASK_DOWN, MASK_LEFT};
   std::string id;
   for (int i = 0; i < 4; i++)
      id += std::string(i > 0 ? "," : "") + (mask & sides[i] ? std::to_string(colour) : "0") + ",0";
   return id;
}

static std::string WangTile(int tile, const std::string &wangid)
{
   return "   <wangtile tileid=\"" + std::to_string(tile) + "\" wangid=\"" + wangid + "\"/>\n";
}

// The probability the brush gives tile, as Tiled writes it; null for the
// tiles that keep Tiled's default of 1.
static const char *Probability(int tile)
{
   for (const auto &v : EarthVariants)
      if (v.tile == tile)
         return v.probability;
   return nullptr;
}

// ---------------------------------------------------------------------------
// TerrainSetXml
// One <tile> for each tile that has anything of its own: the variants'
// probabilities and the property solid of the ground; then one set
// "materials": a colour a material, its tiles of masks 1 to 15, and the
// earth variants as inner earth. Tiles in ascending order and each element
// as Tiled writes it, so that a save in Tiled changes nothing of them.
// ---------------------------------------------------------------------------
std::string TerrainSetXml(void)
{
   std::string xml;
   for (int tile = 0; tile < 256; tile++) {
      const char *probability = Probability(tile);
      if (!probability && !IsGroundTile(tile))
         continue;
      xml += " <tile id=\"" + std::to_string(tile) + "\"";
      if (probability)
         xml += std::string(" probability=\"") + probability + "\"";
      if (IsGroundTile(tile))
         xml += ">\n  <properties>\n   <property name=\"solid\" type=\"bool\" value=\"true\"/>\n"
                "  </properties>\n </tile>\n";
      else
         xml += "/>\n";
   }
   xml += " <wangsets>\n  <wangset name=\"materials\" type=\"edge\" tile=\"" +
          std::to_string(Materials[0].icon) + "\">\n";
   for (const auto &m : Materials)
      xml += std::string("   <wangcolor name=\"") + m.name + "\" color=\"" + m.colour + "\" tile=\"" +
             std::to_string(m.icon) + "\" probability=\"1\"/>\n";
   int colour = 1;
   for (const auto &m : Materials) {
      for (int mask = 1; mask <= MASK_UP + MASK_RIGHT + MASK_DOWN + MASK_LEFT; mask++)
         xml += WangTile(m.base + mask, WangId(mask, colour));
      colour++;
   }
   for (const auto &v : EarthVariants)
      xml += WangTile(v.tile, WangId(MASK_UP + MASK_RIGHT + MASK_DOWN + MASK_LEFT, 1));   // grass, the first colour
   return xml + "  </wangset>\n </wangsets>\n";
}
