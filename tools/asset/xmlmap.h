// Tiled's XML formats: a TMX map and a TSX tileset read into the model of
// tiled.h, which the map checks then judge; and the frame of those written.
#pragma once

#include <string>
#include <vector>

#include "asset/tiled.h"

namespace pugi {
class xml_document;
class xml_node;
}

std::string ReadXmlMap(const std::vector<unsigned char> &text, TiledMap &tiled);  // A TMX's map, tilesets and tile layers; "" or the fault of the file as a whole
std::string ReadXmlTileset(const std::vector<unsigned char> &text, TiledTileset &tileset);  // An external TSX into tileset (all but firstgid and source); "" or the fault
pugi::xml_node StartTiledXml(pugi::xml_document &doc, const char *root);  // The XML declaration and the root element of a file as Tiled 1.10 writes it
std::string SaveTiledXml(const pugi::xml_document &doc);  // The document's text, indented by one space, UTF-8
