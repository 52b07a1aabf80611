// Tiled tilesets: a fuzzed TSX (or JSON tileset) as the picture tileset of a small map either
// converts (and then its tiles are 16 x 16, 16 to a row, as the game's tile
// sheet is laid out) or is refused with printable lines, each naming
// the map.
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cstdint>

#include "support.h"
#include "tiledfuzz.h"

// A 2 x 2 map that draws tiles 0 and 1 of the fuzzed tileset and takes its
// collision values from the built-in level's collision tileset.
static const char SmallMap[] =
   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
   "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"2\""
   " height=\"2\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n"
   " <tileset firstgid=\"1\" source=\"fuzzed.tsx\"/>\n"
   " <tileset firstgid=\"257\" source=\"collision.tsx\"/>\n"
   " <layer id=\"1\" name=\"back\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,2,0,1</data></layer>\n"
   " <layer id=\"2\" name=\"collision\" width=\"2\" height=\"2\"><data encoding=\"csv\">0,0,258,258</data></layer>\n"
   " <layer id=\"3\" name=\"front\" width=\"2\" height=\"2\"><data encoding=\"csv\">0,0,2,0</data></layer>\n"
   "</map>\n";

static std::string MapPath;   // the small map, written once

// One number the tileset file gives, as TSX or as Tiled's JSON; absent is 16.
static int TilesetNumber(const uint8_t *data, size_t size, const char *key)
{
   nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
   if (json.is_object()) {
      nlohmann::json value = json.value(key, nlohmann::json(16));
      return value.is_number_integer() ? value.get<int>() : -1;
   }
   pugi::xml_document doc;
   ExpectTrue(bool(doc.load_buffer(data, size)), "a map whose tileset is neither XML nor JSON converts");
   return doc.child("tileset").attribute(key).as_int(16);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   CopyTilesets();
   MapPath = WriteFuzzText("small.tmx", SmallMap);
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   WriteFuzzFile("fuzzed.tsx", data, size);
   MapFile map;
   if (!ExpectConversion(MapPath, map))
      return 0;
   ExpectTrue(TilesetNumber(data, size, "tilewidth") == 16 &&
                 TilesetNumber(data, size, "tileheight") == 16,
              "a tileset whose tiles are not 16x16 converts");
   ExpectTrue(TilesetNumber(data, size, "columns") == 16,
              "a picture tileset that is not 16 tiles wide converts");
   ExpectTrue(map.width == 2 && map.height == 2 && map.entity[1] == 1 && map.slope[3] == 1,
              "the small map converts to other cells");
   return 0;
}
