#include "asset/xmlmap.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "asset/layerdata.h"

enum { CDATA_OPENING = 9 };   // bytes of "<![CDATA[" before the text of a CDATA section

// A pugixml parse result as the fault of the file, or "" when it parsed.
static std::string DescribeParse(const pugi::xml_parse_result &result)
{
   if (result)
      return "";
   return std::string("malformed XML at byte ") + std::to_string(result.offset) + ": " +
          result.description();
}

// The byte at which the text holds a NUL character, in the encoding the
// parser took it for; npos when it holds none.
static size_t FindNulCharacter(const std::vector<unsigned char> &text, pugi::xml_encoding encoding)
{
   size_t unit = 1;
   if (encoding == pugi::encoding_utf16_le || encoding == pugi::encoding_utf16_be)
      unit = 2;
   else if (encoding == pugi::encoding_utf32_le || encoding == pugi::encoding_utf32_be)
      unit = 4;
   for (size_t at = 0; at + unit <= text.size(); at += unit) {
      if (std::all_of(text.begin() + at, text.begin() + at + unit, [](unsigned char c) { return c == 0; }))
         return at;
   }
   return std::string::npos;
}

// ---------------------------------------------------------------------------
// ParseWholeXml
// in:  a file's text
// out: "" and doc holding its one root element, or the fault. The parser
//      stops quietly at a NUL character and takes a document of several
//      root elements, and text beside them, as a fragment; Tiled writes a
//      document of one root element, so anything else beside it (text, a
//      second root, a NUL and whatever follows) is a fault of the file,
//      not something to leave out. Whitespace, comments and processing
//      instructions around the root are fine.
// ---------------------------------------------------------------------------
static std::string ParseWholeXml(const std::vector<unsigned char> &text, pugi::xml_document &doc)
{
   pugi::xml_parse_result result =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment);
   std::string fault = DescribeParse(result);
   if (!fault.empty())
      return fault;
   size_t nul = FindNulCharacter(text, result.encoding);
   if (nul != std::string::npos)
      return "malformed XML at byte " + std::to_string(nul) + ": a NUL character";
   pugi::xml_node root = doc.find_child([](pugi::xml_node node) { return node.type() == pugi::node_element; });
   if (!root)
      return "malformed XML at byte " + std::to_string(text.size()) + ": No document element found";
   for (pugi::xml_node node : doc.children()) {
      // The parser places an element at its name, character data at its
      // text and other text at the whitespace before it; the fault names
      // the byte where each begins: its "<", or its first printed character.
      ptrdiff_t start = node.offset_debug();
      std::string at = "malformed XML at byte ";
      if (node.type() == pugi::node_pcdata)
         return at + std::to_string(start + ptrdiff_t(std::strspn(node.value(), " \t\r\n"))) +
                ": text outside the root element";
      if (node.type() == pugi::node_cdata)
         return at + std::to_string(start - CDATA_OPENING) + ": text outside the root element";
      if (node.type() == pugi::node_element && node != root)
         return at + std::to_string(start - 1) + ": a second root element <" + node.name() + ">";
   }
   return "";
}

static TiledValue Attribute(pugi::xml_node node, const char *name)
{
   pugi::xml_attribute attribute = node.attribute(name);
   return {bool(attribute), attribute.value()};
}

// The properties of a <tileset>, embedded in the map or the root of a TSX.
static void ReadTilesetElement(pugi::xml_node element, TiledTileset &tileset)
{
   tileset.name = element.attribute("name").value();
   tileset.tilewidth = Attribute(element, "tilewidth");
   tileset.tileheight = Attribute(element, "tileheight");
   tileset.tilecount = Attribute(element, "tilecount");
   tileset.columns = Attribute(element, "columns");
   tileset.margin = Attribute(element, "margin");
   tileset.spacing = Attribute(element, "spacing");
   pugi::xml_node image = element.child("image");
   tileset.image = bool(image);
   tileset.imagewidth = Attribute(image, "width");
}

// ---------------------------------------------------------------------------
// ReadLayerElement
// A <layer>'s size and cells: CSV text, or base64 of packed GIDs with the
// compression the data names; a fault of the data is kept in the layer.
// ---------------------------------------------------------------------------
static void ReadLayerElement(pugi::xml_node element, TiledLayer &layer)
{
   layer.name = element.attribute("name").value();
   layer.width = Attribute(element, "width");
   layer.height = Attribute(element, "height");
   pugi::xml_node data = element.child("data");
   if (!data) {
      layer.fault = " has no <data>";
      return;
   }
   std::string encoding = data.attribute("encoding").value();
   std::string text = data.child_value();
   if (data.child("chunk")) {
      layer.fault = ": data in chunks, as an infinite map keeps it";
   } else if (encoding == "csv") {
      std::string fault = ParseCsvCells(text, layer.gids, size_t(CountLayerCells(layer)));
      if (!fault.empty()) {
         layer.fault = fault;
         layer.faultcell = int64_t(layer.gids.size());
      }
   } else if (encoding == "base64") {
      std::string fault = DecodePackedCells(text, data.attribute("compression").value(),
                                            size_t(CountLayerCells(layer)), layer.gids);
      if (!fault.empty())
         layer.fault = ": " + fault;
   } else {
      layer.fault = ": data encoding \"" + encoding + "\" is not supported (csv or base64)";
   }
}

// ---------------------------------------------------------------------------
// ReadLayerTree
// Every <layer> under the map, those inside <group>s too, in the file's
// order. The walk keeps its own stack of the groups it is inside, so no
// depth of nesting can exhaust the program's stack.
// ---------------------------------------------------------------------------
static void ReadLayerTree(pugi::xml_node map, std::vector<TiledLayer> &layers)
{
   std::vector<pugi::xml_node> resume;   // where to go on in each enclosing group
   pugi::xml_node node = map.first_child();
   while (node) {
      if (std::strcmp(node.name(), "layer") == 0) {
         layers.emplace_back();
         ReadLayerElement(node, layers.back());
      } else if (std::strcmp(node.name(), "group") == 0 && node.first_child()) {
         resume.push_back(node.next_sibling());
         node = node.first_child();
         continue;
      }
      node = node.next_sibling();
      while (!node && !resume.empty()) {
         node = resume.back();
         resume.pop_back();
      }
   }
}

std::string ReadXmlMap(const std::vector<unsigned char> &text, TiledMap &tiled)
{
   pugi::xml_document doc;
   std::string fault = ParseWholeXml(text, doc);
   if (!fault.empty())
      return fault;
   pugi::xml_node map = doc.child("map");
   if (!map)
      return "no <map> element: not a TMX map";
   tiled.orientation = map.attribute("orientation").value();
   TiledValue infinite = Attribute(map, "infinite");
   tiled.infinite = infinite.given && infinite.text != "0";
   tiled.width = Attribute(map, "width");
   tiled.height = Attribute(map, "height");
   tiled.tilewidth = Attribute(map, "tilewidth");
   tiled.tileheight = Attribute(map, "tileheight");
   for (pugi::xml_node element : map.children("tileset")) {
      TiledTileset tileset;
      tileset.firstgid = Attribute(element, "firstgid");
      tileset.source = element.attribute("source").value();
      if (tileset.source.empty())
         ReadTilesetElement(element, tileset);
      tiled.tilesets.push_back(tileset);
   }
   ReadLayerTree(map, tiled.layers);
   return "";
}

std::string ReadXmlTileset(const std::vector<unsigned char> &text, TiledTileset &tileset)
{
   pugi::xml_document doc;
   std::string fault = ParseWholeXml(text, doc);
   if (!fault.empty())
      return fault;
   pugi::xml_node element = doc.child("tileset");
   if (!element)
      return "no <tileset> element";
   ReadTilesetElement(element, tileset);
   return "";
}

pugi::xml_node StartTiledXml(pugi::xml_document &doc, const char *root)
{
   pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
   declaration.append_attribute("version") = "1.0";
   declaration.append_attribute("encoding") = "UTF-8";
   pugi::xml_node element = doc.append_child(root);
   element.append_attribute("version") = "1.10";
   element.append_attribute("tiledversion") = "1.10.2";
   return element;
}

std::string SaveTiledXml(const pugi::xml_document &doc)
{
   std::ostringstream text;
   doc.save(text, " ", pugi::format_default, pugi::encoding_utf8);
   return text.str();
}
