// The terrain set of tiles.tsx: Tiled's terrain brush paints the joining
// materials with it, each cell's tile chosen by which of its four sides join
// the same material, as the level generator chooses them. Its tiles of
// ground carry Tiled's property solid.
#pragma once

#include <string>

std::string TerrainSetXml(void);   // The <tile> elements (probabilities, solid) and the <wangsets> of tiles.tsx, as lines inside <tileset>
