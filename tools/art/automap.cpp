// Tiled 1.8 runs a rule map over the cells that the map's layers named by
// its input layers hold (and, while drawing, over the cells painted, when
// the layer painted is one of them). A rule is a patch of the rule map's
// "regions" layer; it matches where the map's layer X holds one of the
// tiles of its input_X layers and none of its inputnot_X layers, and where
// it matches its output_X layers are copied over X. Empty output cells copy
// nothing, so clearing takes the rule map property DeleteTiles: a rule map
// with it erases the output layers' cells under each match first.
//
// So the collision is made in two passes, as rules.txt orders them:
// clear.tmx matches every cell whose collision holds any tile (two rules,
// "not tile 0" and "not tile 1", between them cover every tile) and erases
// it; solid.tmx then matches each ground tile in back, one 1 x 1 rule a
// tile, and puts collision tile 1 there. clear.tmx names back in an empty
// inputnot_back layer, which matches everywhere: without it Tiled would not
// run the rule map on a stroke in back, and ground painted over with
// decoration would stay solid.
#include "automap.h"

#include <vector>

#include "tile_ids.h"

enum {
   PICTURE_FIRSTGID = 1,     // GID of picture tile 0 in the rule maps, as in the level's map
   COLLISION_FIRSTGID = 257, // GID of collision tile 0
   RULES_ACROSS = 8          // ground rules a row in solid.tmx
};

// One tile layer of a rule map: its GIDs, row by row.
struct RuleLayer {
   const char *name;
   std::vector<unsigned> gids;
};

static std::string LayerXml(int id, const RuleLayer &layer, int width, int height)
{
   std::string xml = " <layer id=\"" + std::to_string(id) + "\" name=\"" + layer.name + "\" width=\"" +
                     std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">\n" +
                     "  <data encoding=\"csv\">\n";
   for (int row = 0; row < height; row++) {
      for (int col = 0; col < width; col++) {
         xml += std::to_string(layer.gids[size_t(row) * width + col]);
         if (col < width - 1 || row < height - 1)
            xml += ",";
      }
      xml += "\n";
   }
   return xml + "</data>\n </layer>\n";
}

// ---------------------------------------------------------------------------
// RuleMapXml
// A rule map of width x height cells with the level's two tilesets (named
// from automap/, beside which the tilesets lie one folder up), the map
// properties given as lines of <property>, and its layers in order.
// ---------------------------------------------------------------------------
static std::string RuleMapXml(int width, int height, const std::string &properties,
                              const std::vector<RuleLayer> &layers)
{
   std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" "
                     "renderorder=\"right-down\" width=\"" + std::to_string(width) + "\" height=\"" +
                     std::to_string(height) + "\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" "
                     "nextlayerid=\"" + std::to_string(layers.size() + 1) + "\" nextobjectid=\"1\">\n";
   if (!properties.empty())
      xml += " <properties>\n" + properties + " </properties>\n";
   xml += " <tileset firstgid=\"" + std::to_string(PICTURE_FIRSTGID) + "\" source=\"../tiles.tsx\"/>\n"
          " <tileset firstgid=\"" + std::to_string(COLLISION_FIRSTGID) + "\" source=\"../collision.tsx\"/>\n";
   for (size_t i = 0; i < layers.size(); i++)
      xml += LayerXml(int(i) + 1, layers[i], width, height);
   return xml + "</map>\n";
}

std::string AutomapRulesText(void)
{
   return std::string("# Tiled's Automapping rules of ledge's maps: Map > AutoMap (and AutoMap\n"
                      "# While Drawing) sets collision tile 1 under every tile of back with the\n"
                      "# property solid and clears the collision everywhere else.\n") +
          AutomapClearFile + "\n" + AutomapSolidFile + "\n";
}

std::string ClearRulesTmx(void)
{
   const int width = 3, height = 1;   // two 1 x 1 rules, a cell apart
   RuleLayer regions = {"regions", std::vector<unsigned>(width * height, 0)};
   RuleLayer notcollision = {"inputnot_collision", std::vector<unsigned>(width * height, 0)};
   RuleLayer notback = {"inputnot_back", std::vector<unsigned>(width * height, 0)};
   RuleLayer output = {"output_collision", std::vector<unsigned>(width * height, 0)};
   regions.gids[0] = regions.gids[2] = COLLISION_FIRSTGID + COLLISION_SOLID;
   notcollision.gids[0] = COLLISION_FIRSTGID + COLLISION_PASSABLE;
   notcollision.gids[2] = COLLISION_FIRSTGID + COLLISION_SOLID;
   return RuleMapXml(width, height, "  <property name=\"DeleteTiles\" type=\"bool\" value=\"true\"/>\n",
                     {regions, notcollision, notback, output});
}

std::string SolidRulesTmx(void)
{
   std::vector<int> ground;
   for (int tile = 0; tile < 256; tile++)
      if (IsGroundTile(tile))
         ground.push_back(tile);
   int rows = (int(ground.size()) + RULES_ACROSS - 1) / RULES_ACROSS;
   int width = RULES_ACROSS * 2 - 1, height = rows * 2 - 1;   // a free cell between rules keeps them apart
   RuleLayer regions = {"regions", std::vector<unsigned>(size_t(width) * height, 0)};
   RuleLayer input = {"input_back", regions.gids};
   RuleLayer output = {"output_collision", regions.gids};
   for (size_t i = 0; i < ground.size(); i++) {
      size_t cell = (i / RULES_ACROSS) * 2 * width + (i % RULES_ACROSS) * 2;
      regions.gids[cell] = output.gids[cell] = COLLISION_FIRSTGID + COLLISION_SOLID;
      input.gids[cell] = PICTURE_FIRSTGID + unsigned(ground[i]);
   }
   return RuleMapXml(width, height, "", {regions, input, output});
}
