#include "asset/tmx.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "asset/files.h"
#include "asset/layerdata.h"

enum : uint32_t {
   GID_FLAGS = 0xF0000000u    // Tiled's flip and rotation bits of a GID
};

// One tileset of a map: where its GIDs start and how many tiles it has.
struct TmxTileset {
   uint32_t firstgid;         // GID of its tile 0
   int64_t tilecount;         // tiles in it; -1 when the file does not say
   std::string name;          // its source file, or its name when embedded
};

// A strict decimal number: digits only, an optional leading minus.
static bool ParseNumber(const char *text, int64_t &value)
{
   const char *p = text + (text[0] == '-');
   if (!*p || std::strlen(p) > 12)
      return false;
   for (const char *q = p; *q; q++) {
      if (*q < '0' || *q > '9')
         return false;
   }
   value = std::strtoll(text, nullptr, 10);
   return true;
}

// A pugixml load result as a fault of the file, or "" when it loaded.
static std::string DescribeLoad(const pugi::xml_parse_result &result)
{
   if (result)
      return "";
   if (result.status == pugi::status_file_not_found)
      return "cannot open the file";
   if (result.status == pugi::status_io_error)
      return "cannot read the file";
   return std::string("malformed XML at byte ") + std::to_string(result.offset) + ": " +
          result.description();
}

// ---------------------------------------------------------------------------
// CheckMapElement
// in:  the <map> element
// out: "" and the map's size in cells, or the fault of a property: only
//      orthogonal, finite maps of a positive size convert
// ---------------------------------------------------------------------------
static std::string CheckMapElement(pugi::xml_node map, int &width, int &height)
{
   std::string orientation = map.attribute("orientation").as_string();
   if (orientation != "orthogonal")
      return "orientation=\"" + orientation + "\": only orthogonal maps convert";
   std::string infinite = map.attribute("infinite").as_string("0");
   if (infinite != "0")
      return "infinite=\"" + infinite + "\": only fixed-size maps (infinite=\"0\") convert";
   int64_t w = 0, h = 0;
   const char *wtext = map.attribute("width").as_string();
   const char *htext = map.attribute("height").as_string();
   if (!ParseNumber(wtext, w) || w <= 0)
      return std::string("map width=\"") + wtext + "\" is not a positive number of cells";
   if (!ParseNumber(htext, h) || h <= 0)
      return std::string("map height=\"") + htext + "\" is not a positive number of cells";
   if (w * h > TMX_CELL_LIMIT)
      return "the map of " + std::to_string(w) + "x" + std::to_string(h) + " cells is too large";
   width = int(w);
   height = int(h);
   return "";
}

// ---------------------------------------------------------------------------
// ReadTileset
// in:  a <tileset> element of the map; tmxpath locates an external .tsx
// out: "" and its first GID and tile count, or the fault
// ---------------------------------------------------------------------------
static std::string ReadTileset(pugi::xml_node element, const char *tmxpath, TmxTileset &tileset)
{
   const char *firstgid = element.attribute("firstgid").as_string();
   int64_t first = 0;
   if (!ParseNumber(firstgid, first) || first < 1 || first > int64_t(~GID_FLAGS))
      return std::string("tileset firstgid=\"") + firstgid + "\" is not a GID";
   tileset.firstgid = uint32_t(first);
   tileset.name = element.attribute("name").as_string();
   pugi::xml_node counted = element;
   pugi::xml_document tsx;
   std::string source = element.attribute("source").as_string();
   if (!source.empty()) {
      tileset.name = source;
      std::filesystem::path file =
         (std::filesystem::path(tmxpath).parent_path() / source).lexically_normal();
      std::string fault = DescribeLoad(tsx.load_file(file.c_str()));
      if (!fault.empty())
         return "tileset \"" + source + "\" (" + file.string() + "): " + fault;
      counted = tsx.child("tileset");
      if (!counted)
         return "tileset \"" + source + "\" (" + file.string() + "): no <tileset> element";
   }
   tileset.tilecount = -1;
   if (const char *count = counted.attribute("tilecount").as_string(nullptr)) {
      if (!ParseNumber(count, tileset.tilecount) || tileset.tilecount < 0)
         return "tileset \"" + tileset.name + "\": tilecount=\"" + count + "\" is not a number";
   }
   return "";
}

// The map's tilesets, in order of first GID.
static std::string ReadTilesets(pugi::xml_node map, const char *tmxpath,
                                std::vector<TmxTileset> &tilesets)
{
   for (pugi::xml_node element : map.children("tileset")) {
      TmxTileset tileset;
      std::string fault = ReadTileset(element, tmxpath, tileset);
      if (!fault.empty())
         return fault;
      tilesets.push_back(tileset);
   }
   std::sort(tilesets.begin(), tilesets.end(),
             [](const TmxTileset &a, const TmxTileset &b) { return a.firstgid < b.firstgid; });
   return "";
}

// Every tile layer named name, in the map itself or inside group layers.
static void FindLayers(pugi::xml_node parent, const std::string &name,
                       std::vector<pugi::xml_node> &found)
{
   for (pugi::xml_node child : parent.children()) {
      if (std::strcmp(child.name(), "layer") == 0 && name == child.attribute("name").as_string())
         found.push_back(child);
      else if (std::strcmp(child.name(), "group") == 0)
         FindLayers(child, name, found);
   }
}

// ---------------------------------------------------------------------------
// ReadLayerGids
// in:  a <layer> of the map, which must be width x height cells
// out: "" and exactly width x height GIDs, row by row, or the fault, worded
//      to follow the layer's name
// ---------------------------------------------------------------------------
static std::string ReadLayerGids(pugi::xml_node layer, int width, int height,
                                 std::vector<uint32_t> &gids)
{
   int64_t w = 0, h = 0;
   ParseNumber(layer.attribute("width").as_string(), w);
   ParseNumber(layer.attribute("height").as_string(), h);
   if (w != width || h != height)
      return " is " + std::to_string(w) + "x" + std::to_string(h) + " cells, the map is " +
             std::to_string(width) + "x" + std::to_string(height);
   pugi::xml_node data = layer.child("data");
   if (!data)
      return " has no <data>";
   size_t cells = size_t(width) * height;
   std::string encoding = data.attribute("encoding").as_string();
   std::string compression = data.attribute("compression").as_string();
   std::string text = data.child_value();
   if (encoding == "csv") {
      std::string fault = ParseCsvCells(text, gids);
      if (!fault.empty())
         return " cell (" + std::to_string(gids.size() % width) + ", " +
                std::to_string(gids.size() / width) + "): " + fault;
   } else if (encoding == "base64") {
      std::vector<unsigned char> packed, bytes;
      std::string fault = DecodeBase64(text, packed);
      if (fault.empty())
         fault = Decompress(compression, packed, 4 * cells, bytes);
      if (!fault.empty())
         return ": " + fault;
      if (bytes.size() > 4 * cells)
         return ": data holds more than " + std::to_string(cells) + " cells, the layer has " +
                std::to_string(cells);
      if (bytes.size() % 4 != 0)
         return ": data is " + std::to_string(bytes.size()) + " bytes, not whole 4-byte cells";
      BytesToGids(bytes, gids);
   } else {
      return ": data encoding \"" + encoding + "\" is not supported (csv or base64)";
   }
   if (gids.size() != cells)
      return ": data holds " + std::string(gids.size() > cells ? "more than " : "") +
             std::to_string(std::min(gids.size(), cells)) + " cells, the layer has " +
             std::to_string(cells);
   return "";
}

// ---------------------------------------------------------------------------
// GidToValue
// in:  a GID of a cell and the map's tilesets in order of first GID
// out: "" and the cell's value, GID minus the first GID of the tileset it
//      falls in (0 for the empty GID 0), or the fault
// ---------------------------------------------------------------------------
static std::string GidToValue(uint32_t gid, const std::vector<TmxTileset> &tilesets,
                              unsigned char &value)
{
   char hex[16];
   std::snprintf(hex, sizeof hex, "0x%08X", gid);
   if (gid & GID_FLAGS)
      return "GID " + std::to_string(gid) + " (" + hex + ") has flip or rotation bits set";
   value = 0;
   if (gid == 0)
      return "";
   const TmxTileset *owner = nullptr;
   for (const TmxTileset &tileset : tilesets) {
      if (tileset.firstgid <= gid)
         owner = &tileset;
   }
   if (!owner)
      return "GID " + std::to_string(gid) + " lies in no tileset";
   uint32_t index = gid - owner->firstgid;
   if (owner->tilecount >= 0 && index >= owner->tilecount)
      return "GID " + std::to_string(gid) + " is past the " + std::to_string(owner->tilecount) +
             " tiles of tileset \"" + owner->name + "\"";
   if (index > 255)
      return "value " + std::to_string(index) + " (GID " + std::to_string(gid) +
             ") is past 255";
   value = (unsigned char)index;
   return "";
}

// ---------------------------------------------------------------------------
// ReadPlane
// in:  the name of a tile layer of the map
// out: "" and plane holding the values of its cells, row-major, or the
//      fault naming the layer and, where it lies in a cell, the cell
// ---------------------------------------------------------------------------
static std::string ReadPlane(pugi::xml_node map, const std::string &name, int width, int height,
                             const std::vector<TmxTileset> &tilesets,
                             std::vector<unsigned char> &plane)
{
   std::vector<pugi::xml_node> layers;
   FindLayers(map, name, layers);
   if (layers.empty())
      return "no tile layer named \"" + name + "\"";
   if (layers.size() > 1)
      return std::to_string(layers.size()) + " tile layers are named \"" + name + "\"";
   std::string label = "layer \"" + name + "\"";
   std::vector<uint32_t> gids;
   std::string fault = ReadLayerGids(layers[0], width, height, gids);
   if (!fault.empty())
      return label + fault;
   plane.assign(gids.size(), 0);
   for (size_t i = 0; i < gids.size(); i++) {
      fault = GidToValue(gids[i], tilesets, plane[i]);
      if (!fault.empty())
         return label + " cell (" + std::to_string(i % width) + ", " +
                std::to_string(i / width) + "): " + fault;
   }
   return "";
}

std::string ReadTmxMap(const char *path, const TmxLayerNames &names, MapFile &map)
{
   std::string name(path);
   pugi::xml_document doc;
   std::string fault = DescribeLoad(doc.load_file(path));
   if (!fault.empty())
      return name + ": " + fault;
   pugi::xml_node root = doc.child("map");
   if (!root)
      return name + ": no <map> element: not a TMX map";
   int width = 0, height = 0;
   std::vector<TmxTileset> tilesets;
   fault = CheckMapElement(root, width, height);
   if (fault.empty())
      fault = ReadTilesets(root, path, tilesets);
   if (fault.empty())
      fault = ReadPlane(root, names.back, width, height, tilesets, map.entity);
   if (fault.empty())
      fault = ReadPlane(root, names.collision, width, height, tilesets, map.slope);
   if (fault.empty())
      fault = ReadPlane(root, names.front, width, height, tilesets, map.foreground);
   if (!fault.empty())
      return name + ": " + fault;
   map.width = width;
   map.height = height;
   return "";
}

// A plane as Tiled's CSV: one line per row, value v as GID firstgid + v and
// value 0 as the empty GID 0.
static std::string PlaneToCsv(const std::vector<unsigned char> &plane, int width, int height,
                              uint32_t firstgid)
{
   std::string csv = "\n";
   for (int row = 0; row < height; row++) {
      for (int col = 0; col < width; col++) {
         unsigned char value = plane[size_t(row) * width + col];
         csv += std::to_string(value == 0 ? 0 : firstgid + value);
         if (col < width - 1 || row < height - 1)
            csv += ",";
      }
      csv += "\n";
   }
   return csv;
}

// One <layer> with CSV data; opacity null for a fully opaque layer.
static void AppendLayer(pugi::xml_node map, int id, const char *name, const char *opacity,
                        const MapFile &file, const std::vector<unsigned char> &plane,
                        uint32_t firstgid)
{
   pugi::xml_node layer = map.append_child("layer");
   layer.append_attribute("id") = id;
   layer.append_attribute("name") = name;
   layer.append_attribute("width") = file.width;
   layer.append_attribute("height") = file.height;
   if (opacity)
      layer.append_attribute("opacity") = opacity;
   pugi::xml_node data = layer.append_child("data");
   data.append_attribute("encoding") = "csv";
   data.append_child(pugi::node_pcdata).set_value(PlaneToCsv(plane, file.width, file.height, firstgid).c_str());
}

// ---------------------------------------------------------------------------
// EncodeTmxMap
// The map as Tiled writes one: picture tiles from GID 1 in tileset, the
// collision values from GID 257 in collisionset, the collision layer half
// transparent between the two picture layers, as in the map file.
// ---------------------------------------------------------------------------
std::string EncodeTmxMap(const MapFile &map, const std::string &tileset, const std::string &collisionset)
{
   pugi::xml_document doc;
   pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
   declaration.append_attribute("version") = "1.0";
   declaration.append_attribute("encoding") = "UTF-8";
   pugi::xml_node root = doc.append_child("map");
   root.append_attribute("version") = "1.10";
   root.append_attribute("tiledversion") = "1.10.2";
   root.append_attribute("orientation") = "orthogonal";
   root.append_attribute("renderorder") = "right-down";
   root.append_attribute("width") = map.width;
   root.append_attribute("height") = map.height;
   root.append_attribute("tilewidth") = int(TMX_TILE_PIXELS);
   root.append_attribute("tileheight") = int(TMX_TILE_PIXELS);
   root.append_attribute("infinite") = 0;
   root.append_attribute("nextlayerid") = 4;
   root.append_attribute("nextobjectid") = 1;
   pugi::xml_node tiles = root.append_child("tileset");
   tiles.append_attribute("firstgid") = int(TILES_FIRSTGID);
   tiles.append_attribute("source") = tileset.c_str();
   pugi::xml_node collision = root.append_child("tileset");
   collision.append_attribute("firstgid") = int(COLLISION_FIRSTGID);
   collision.append_attribute("source") = collisionset.c_str();
   AppendLayer(root, 1, "back", nullptr, map, map.entity, TILES_FIRSTGID);
   AppendLayer(root, 2, "collision", "0.5", map, map.slope, COLLISION_FIRSTGID);
   AppendLayer(root, 3, "front", nullptr, map, map.foreground, TILES_FIRSTGID);
   std::ostringstream text;
   doc.save(text, " ", pugi::format_default, pugi::encoding_utf8);
   return text.str();
}

std::string ConvertTmxToMap(const char *tmxpath, const char *mappath, const TmxLayerNames &names)
{
   MapFile map;
   std::string error = ReadTmxMap(tmxpath, names, map);
   if (error.empty())
      error = WriteDataFile(mappath, EncodeMapFile(map));
   return error;
}

std::string ConvertMapToTmx(const char *mappath, const char *tmxpath, const std::string &tileset,
                            const std::string &collisionset)
{
   MapFile map;
   std::string error = ReadMapFile(mappath, map);
   if (!error.empty())
      return error;
   std::string text = EncodeTmxMap(map, tileset, collisionset);
   return WriteDataFile(tmxpath, std::vector<unsigned char>(text.begin(), text.end()));
}
