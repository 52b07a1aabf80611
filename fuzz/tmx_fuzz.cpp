// Tiled maps: a fuzzed TMX, beside the tilesets of the built-in level and of
// the Tiled examples, either becomes a map the game loads (one whole XML
// document, 16 x 16 tiles, each cell the number of its tile in its tileset)
// or is refused with printable lines, each naming the file.
#include <pugixml.hpp>

#include <cstdint>

#include "support.h"
#include "tiledfuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   CopyTilesets();
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   std::string path = WriteFuzzFile("fuzzed.tmx", data, size);
   MapFile map;
   if (!ExpectConversion(path, map))
      return 0;
   ExpectWholeDocument(data, size, false, path);
   pugi::xml_document doc;
   ExpectTrue(bool(doc.load_buffer(data, size)), "a TMX that is not XML converts");
   pugi::xml_node root = doc.child("map");
   ExpectTrue(root.attribute("tilewidth").as_int(16) == 16 && root.attribute("tileheight").as_int(16) == 16,
              "a map whose tiles are not 16x16 converts");
   return 0;
}
