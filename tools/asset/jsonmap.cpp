#include "asset/jsonmap.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>

#include "asset/layerdata.h"

using Json = nlohmann::json;

bool IsJsonName(const std::string &path)
{
   std::string extension = std::filesystem::u8path(path).extension().u8string();
   for (char &c : extension)
      c = char(std::tolower((unsigned char)c));
   return extension == ".json" || extension == ".tmj" || extension == ".tsj";
}

// A JSON value as a fault quotes it: strings and numbers as they stand, the
// containers by their kind alone (their text may be any size).
static std::string JsonText(const Json &value)
{
   switch (value.type()) {
   case Json::value_t::string:
      return value.get<std::string>();
   case Json::value_t::number_integer:
      return std::to_string(value.get<int64_t>());
   case Json::value_t::number_unsigned:
      return std::to_string(value.get<uint64_t>());
   case Json::value_t::number_float:
   case Json::value_t::boolean:
   case Json::value_t::null:
      return value.dump();
   case Json::value_t::array:
      return "[...]";
   case Json::value_t::object:
      return "{...}";
   default:
      return "?";
   }
}

// The member key of an object, or null when the object has none.
static const Json *Member(const Json &object, const char *key)
{
   if (!object.is_object())
      return nullptr;
   auto found = object.find(key);
   return found == object.end() ? nullptr : &*found;
}

static TiledValue Property(const Json &object, const char *key)
{
   const Json *value = Member(object, key);
   return value ? TiledValue{true, JsonText(*value)} : TiledValue{};
}

static std::string Text(const Json &object, const char *key)
{
   const Json *value = Member(object, key);
   return value ? JsonText(*value) : "";
}

// Parses the whole text; "" or where and why it is not JSON. A number too
// large for 64 bits is not a parse error to the library but an exception of
// its own, and is a fault of the file all the same. The library takes a NUL
// byte for the end of its input and would leave out whatever follows it;
// JSON never holds one, so it is a fault wherever it stands.
static std::string ParseJson(const std::vector<unsigned char> &text, Json &root)
{
   auto nul = std::find(text.begin(), text.end(), 0);
   if (nul != text.end())
      return "malformed JSON at byte " + std::to_string(nul - text.begin()) + ": a NUL byte";
   try {
      root = Json::parse(text.begin(), text.end());
   } catch (const Json::parse_error &error) {
      std::string what = error.what();
      size_t colon = what.find(": ");
      return "malformed JSON at byte " + std::to_string(error.byte) +
             (colon == std::string::npos ? "" : what.substr(colon));
   } catch (const Json::exception &error) {
      std::string what = error.what();   // a number past what a double holds, say
      size_t bracket = what.find("] ");
      return "malformed JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
   }
   return "";
}

// The properties of a tileset object, embedded in the map or a file's root,
// and the property solid of each entry of its "tiles".
static void ReadTilesetObject(const Json &object, TiledTileset &tileset)
{
   tileset.name = Text(object, "name");
   tileset.tilewidth = Property(object, "tilewidth");
   tileset.tileheight = Property(object, "tileheight");
   tileset.tilecount = Property(object, "tilecount");
   tileset.columns = Property(object, "columns");
   tileset.margin = Property(object, "margin");
   tileset.spacing = Property(object, "spacing");
   tileset.image = Member(object, "image") != nullptr;
   tileset.imagewidth = Property(object, "imagewidth");
   const Json *tiles = Member(object, "tiles");
   if (!tiles || !tiles->is_array())
      return;
   for (const Json &tile : *tiles) {
      const Json *properties = Member(tile, "properties");
      if (!properties || !properties->is_array())
         continue;
      for (const Json &property : *properties)
         if (Member(property, "name") && Text(property, "name") == "solid")
            tileset.solid.push_back({Text(tile, "id"), Text(property, "type"), Text(property, "value")});
   }
}

// The GIDs of an array of numbers, at most one past the layer's cells; a
// fault names the first cell that is not one.
static void ReadGidArray(const Json &data, TiledLayer &layer)
{
   size_t limit = size_t(CountLayerCells(layer));
   for (const Json &cell : data) {
      if (layer.gids.size() > limit)
         return;
      if (!cell.is_number_unsigned() || cell.get<uint64_t>() > 0xFFFFFFFFull) {
         layer.fault = QuoteText(JsonText(cell)) + " is not a GID (a number from 0 to 4294967295)";
         layer.faultcell = int64_t(layer.gids.size());
         return;
      }
      layer.gids.push_back(uint32_t(cell.get<uint64_t>()));
   }
}

// ---------------------------------------------------------------------------
// ReadLayerObject
// A tile layer's size and cells: an array of GIDs, or base64 of packed
// GIDs with the compression it names; a fault of the data stays in layer.
// ---------------------------------------------------------------------------
static void ReadLayerObject(const Json &object, TiledLayer &layer)
{
   layer.name = Text(object, "name");
   layer.width = Property(object, "width");
   layer.height = Property(object, "height");
   const Json *data = Member(object, "data");
   std::string encoding = Member(object, "encoding") ? Text(object, "encoding") : "csv";
   if (Member(object, "chunks")) {
      layer.fault = ": data in chunks, as an infinite map keeps it";
   } else if (!data) {
      layer.fault = " has no \"data\"";
   } else if (encoding == "csv" && data->is_array()) {
      ReadGidArray(*data, layer);
   } else if (encoding == "base64" && data->is_string()) {
      std::string fault = DecodePackedCells(data->get<std::string>(), Text(object, "compression"),
                                            size_t(CountLayerCells(layer)), layer.gids);
      if (!fault.empty())
         layer.fault = ": " + fault;
   } else if (encoding == "csv" || encoding == "base64") {
      layer.fault = ": \"data\" is " + JsonText(*data) + ", not " +
                    (encoding == "csv" ? "an array of GIDs" : "base64 text");
   } else {
      layer.fault = ": data encoding " + QuoteText(encoding) + " is not supported (csv or base64)";
   }
}

// ---------------------------------------------------------------------------
// LayersInGroups
// The walk keeps its own stack of the groups it is inside, so no depth of
// nesting can exhaust the program's stack. Entries that are not objects,
// and groups without a layer list, hold no layer.
// ---------------------------------------------------------------------------
std::vector<const Json *> LayersInGroups(const Json &list)
{
   struct Place { const Json *list; size_t next; };
   std::vector<const Json *> layers;
   std::vector<Place> stack;
   if (list.is_array())
      stack.push_back({&list, 0});
   while (!stack.empty()) {
      Place &place = stack.back();
      if (place.next >= place.list->size()) {
         stack.pop_back();
         continue;
      }
      const Json &layer = (*place.list)[place.next++];
      if (!layer.is_object())
         continue;
      const Json *inside = Member(layer, "layers");
      if (Text(layer, "type") != "group")
         layers.push_back(&layer);
      else if (inside && inside->is_array())
         stack.push_back({inside, 0});
   }
   return layers;
}

// Every tile layer in the map's "layers", those inside groups too, in the
// file's order.
static void ReadLayerTree(const Json &root, std::vector<TiledLayer> &layers)
{
   const Json *top = Member(root, "layers");
   if (!top)
      return;
   for (const Json *layer : LayersInGroups(*top))
      if (Text(*layer, "type") == "tilelayer") {
         layers.emplace_back();
         ReadLayerObject(*layer, layers.back());
      }
}

std::string ReadJsonMap(const std::vector<unsigned char> &text, TiledMap &tiled)
{
   Json root;
   std::string fault = ParseJson(text, root);
   if (!fault.empty())
      return fault;
   if (!root.is_object() || (Member(root, "type") && Text(root, "type") != "map"))
      return "not a Tiled JSON map (its \"type\" is not \"map\")";
   tiled.orientation = Text(root, "orientation");
   const Json *infinite = Member(root, "infinite");
   tiled.infinite = infinite && *infinite != Json(false) && *infinite != Json(0);
   tiled.width = Property(root, "width");
   tiled.height = Property(root, "height");
   tiled.tilewidth = Property(root, "tilewidth");
   tiled.tileheight = Property(root, "tileheight");
   const Json *tilesets = Member(root, "tilesets");
   if (tilesets && tilesets->is_array()) {
      for (const Json &object : *tilesets) {
         TiledTileset tileset;
         tileset.firstgid = Property(object, "firstgid");
         tileset.source = Text(object, "source");
         if (tileset.source.empty())
            ReadTilesetObject(object, tileset);
         tiled.tilesets.push_back(tileset);
      }
   }
   ReadLayerTree(root, tiled.layers);
   return "";
}

std::string ReadJsonTileset(const std::vector<unsigned char> &text, TiledTileset &tileset)
{
   Json root;
   std::string fault = ParseJson(text, root);
   if (!fault.empty())
      return fault;
   if (!root.is_object() || (Member(root, "type") && Text(root, "type") != "tileset"))
      return "not a Tiled JSON tileset (its \"type\" is not \"tileset\")";
   ReadTilesetObject(root, tileset);
   return "";
}
