// Tiled's Automapping rules that make the collision layer follow the
// picture tiles: collision tile 1 (solid) under every tile of back that the
// art draws as ground, nothing under any other tile or an empty cell. Tiled
// runs them with Map > AutoMap and, with "AutoMap While Drawing", on every
// stroke in back. The rules are written for Tiled 1.8's Automapping (rule
// regions, inputnot_ layers, DeleteTiles), which later versions still run.
#pragma once

#include <string>

static const char *const AutomapRulesFile = "rules.txt";          // beside the maps, where Tiled looks for it
static const char *const AutomapClearFile = "automap/clear.tmx";  // the rule map that clears the collision
static const char *const AutomapSolidFile = "automap/solid.tmx";  // the rule map that sets it under ground

std::string AutomapRulesText(void);   // rules.txt: the two rule maps, clear first
std::string ClearRulesTmx(void);      // The rule map that erases every collision cell it is run over
std::string SolidRulesTmx(void);      // The rule map that sets collision tile 1 under each ground tile
