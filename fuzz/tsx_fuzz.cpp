// Tiled tilesets: a fuzzed tileset file, TSX or Tiled's JSON as its first
// byte chooses, as the picture tileset of a small map either converts (and
// then it is one whole document whose tiles are 16 x 16, 16 to a row, as the
// game's tile sheet is laid out) or is refused with printable lines, each
// naming the map; the warnings of its tiles' property solid are printable
// lines too.
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cstdint>

#include "asset/ground.h"
#include "support.h"
#include "tiledfuzz.h"

// The two kinds of tileset file, by the low bit of the input's first byte;
// the rest of the input is the file.
static const char *const TilesetNames[2] = {"fuzzed.tsx", "fuzzed.tsj"};

// A 2 x 2 map that draws tiles 0 and 1 of the fuzzed tileset, named as
// given, and takes its collision values from the built-in level's
// collision tileset.
static std::string SmallMap(const char *tileset)
{
   return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"2\""
                      " height=\"2\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n"
                      " <tileset firstgid=\"1\" source=\"") + tileset + "\"/>\n"
          " <tileset firstgid=\"257\" source=\"collision.tsx\"/>\n"
          " <layer id=\"1\" name=\"back\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,2,0,1</data></layer>\n"
          " <layer id=\"2\" name=\"collision\" width=\"2\" height=\"2\"><data encoding=\"csv\">0,0,258,258</data></layer>\n"
          " <layer id=\"3\" name=\"front\" width=\"2\" height=\"2\"><data encoding=\"csv\">0,0,2,0</data></layer>\n"
          "</map>\n";
}

static std::string MapPaths[2];   // the small map for each kind, written once

// One number the tileset file gives, in its own syntax; absent is 16.
static int TilesetNumber(const uint8_t *data, size_t size, bool json, const char *key)
{
   if (json) {
      nlohmann::json value = nlohmann::json::parse(data, data + size, nullptr, false).value(key, nlohmann::json(16));
      return value.is_number_integer() ? value.get<int>() : -1;
   }
   pugi::xml_document doc;
   doc.load_buffer(data, size, pugi::parse_default | pugi::parse_fragment);
   return doc.child("tileset").attribute(key).as_int(16);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   CopyTilesets();
   for (int kind = 0; kind < 2; kind++)
      MapPaths[kind] = WriteFuzzText("small-" + std::to_string(kind) + ".tmx", SmallMap(TilesetNames[kind]));
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   if (size == 0)
      return 0;
   bool json = data[0] & 1;
   WriteFuzzFile(TilesetNames[json], data + 1, size - 1);
   MapFile map;
   if (!ExpectConversion(MapPaths[json], map))
      return 0;
   ExpectWholeDocument(data + 1, size - 1, json, TilesetNames[json]);
   ExpectTrue(TilesetNumber(data + 1, size - 1, json, "tilewidth") == 16 &&
                 TilesetNumber(data + 1, size - 1, json, "tileheight") == 16,
              "a tileset whose tiles are not 16x16 converts");
   ExpectTrue(TilesetNumber(data + 1, size - 1, json, "columns") == 16,
              "a picture tileset that is not 16 tiles wide converts");
   ExpectTrue(map.width == 2 && map.height == 2 && map.entity[1] == 1 && map.slope[3] == 1,
              "the small map converts to other cells");
   // Whatever the tiles' property solid holds, what the map is warned of
   // against it is printable lines, each naming the map.
   for (const std::string &line : WarnMapGround(MapPaths[json]))
      ExpectFileMessage(line.substr(std::string("warning: ").size()), MapPaths[json]);
   return 0;
}
