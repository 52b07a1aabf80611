#include "asset/xmlmap.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "asset/layerdata.h"

enum { CDATA_OPENING = 9 };   // bytes of "<![CDATA[" before the text of a CDATA section

// One character of a file's text, in the encoding the parser took it in: its
// bytes there, the bytes of its UTF-8 form, and what an editor makes of it.
struct XmlCharacter {
   size_t bytes;        // bytes of the text it takes
   size_t utf8bytes;    // bytes of its UTF-8 form
   bool newline;        // a line feed
   bool bom;            // the byte order mark, which no editor counts
};

static size_t Utf8Length(uint32_t code)
{
   return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

// Bytes malformed in their encoding are taken one code unit a character, as
// the parser's conversion takes them.
static XmlCharacter NextXmlCharacter(const std::vector<unsigned char> &text, size_t at,
                                     pugi::xml_encoding encoding)
{
   const unsigned char *c = &text[at];
   size_t left = text.size() - at;
   switch (encoding) {
   case pugi::encoding_utf16_le:
   case pugi::encoding_utf16_be: {
      if (left < 2)
         return {left, left, false, false};
      bool le = encoding == pugi::encoding_utf16_le;
      uint32_t unit = le ? c[0] | c[1] << 8 : c[0] << 8 | c[1];
      uint32_t next = left < 4 ? 0 : le ? c[2] | c[3] << 8 : c[2] << 8 | c[3];
      if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF)
         return {4, 4, false, false};
      return {2, Utf8Length(unit), unit == '\n', at == 0 && unit == 0xFEFF};
   }
   case pugi::encoding_utf32_le:
   case pugi::encoding_utf32_be: {
      if (left < 4)
         return {left, left, false, false};
      uint32_t code = encoding == pugi::encoding_utf32_le
                         ? c[0] | c[1] << 8 | c[2] << 16 | uint32_t(c[3]) << 24
                         : uint32_t(c[0]) << 24 | c[1] << 16 | c[2] << 8 | c[3];
      return {4, Utf8Length(code), code == '\n', at == 0 && code == 0xFEFF};
   }
   case pugi::encoding_latin1:
      return {1, Utf8Length(c[0]), c[0] == '\n', false};
   default: {
      size_t length = 1;
      while (length < left && length < 4 && (c[length] & 0xC0) == 0x80)
         length++;
      bool bom = at == 0 && length == 3 && c[0] == 0xEF && c[1] == 0xBB && c[2] == 0xBF;
      return {length, length, c[0] == '\n', bom};
   }
   }
}

// ---------------------------------------------------------------------------
// XmlPlace
// in:  a file's text, the encoding the parser took it in, and a place in it:
//      a byte of the text, or (converted) a byte of the UTF-8 copy the parser
//      reads a text of another encoding from, where its offsets count
// out: "line L, column C", both from 1, the column in characters, as an
//      editor shows the place
// ---------------------------------------------------------------------------
static std::string XmlPlace(const std::vector<unsigned char> &text, pugi::xml_encoding encoding,
                            size_t offset, bool converted)
{
   size_t at = 0, utf8at = 0;
   int64_t line = 1, column = 1;
   while (at < text.size() && (converted ? utf8at : at) < offset) {
      XmlCharacter c = NextXmlCharacter(text, at, encoding);
      if (c.newline) {
         line++;
         column = 1;
      } else if (!c.bom) {
         column++;
      }
      at += c.bytes;
      utf8at += c.utf8bytes;
   }
   return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The fault of malformed XML at a place of the text.
static std::string XmlFault(const std::vector<unsigned char> &text, pugi::xml_encoding encoding,
                            size_t offset, bool converted, const std::string &what)
{
   return "malformed XML at " + XmlPlace(text, encoding, offset, converted) + ": " + what;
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
   pugi::xml_encoding encoding = result.encoding;
   if (!result)
      return XmlFault(text, encoding, size_t(result.offset), true, result.description());
   size_t nul = FindNulCharacter(text, encoding);
   if (nul != std::string::npos)
      return XmlFault(text, encoding, nul, false, "a NUL character");
   pugi::xml_node root = doc.find_child([](pugi::xml_node node) { return node.type() == pugi::node_element; });
   if (!root)
      return XmlFault(text, encoding, text.size(), false, "No document element found");
   for (pugi::xml_node node : doc.children()) {
      // The parser places an element at its name, character data at its
      // text and other text at the whitespace before it; the fault names
      // the place where each begins: its "<", or its first printed character.
      ptrdiff_t start = node.offset_debug();
      if (node.type() == pugi::node_pcdata)
         return XmlFault(text, encoding, size_t(start + ptrdiff_t(std::strspn(node.value(), " \t\r\n"))),
                         true, "text outside the root element");
      if (node.type() == pugi::node_cdata)
         return XmlFault(text, encoding, size_t(start - CDATA_OPENING), true, "text outside the root element");
      if (node.type() == pugi::node_element && node != root)
         return XmlFault(text, encoding, size_t(start - 1), true,
                         std::string("a second root element <") + node.name() + ">");
   }
   return "";
}

static TiledValue Attribute(pugi::xml_node node, const char *name)
{
   pugi::xml_attribute attribute = node.attribute(name);
   return {bool(attribute), attribute.value()};
}

// The properties of a <tileset>, embedded in the map or the root of a TSX,
// and the property solid of each of its <tile>s.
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
   for (pugi::xml_node tile : element.children("tile"))
      for (pugi::xml_node property : tile.child("properties").children("property"))
         if (std::strcmp(property.attribute("name").value(), "solid") == 0)
            tileset.solid.push_back({tile.attribute("id").value(), property.attribute("type").value(),
                                     property.attribute("value").value()});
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
      layer.fault = ": data encoding " + QuoteText(encoding) + " is not supported (csv or base64)";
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
