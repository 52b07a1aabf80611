// Tiled's JSON maps: a fuzzed JSON map, beside the tilesets of the built-in
// level and of the Tiled examples, either becomes a map the game loads
// (one whole JSON value, 16 x 16 tiles, each cell the number of its tile in
// its tileset) or is refused with printable lines, each naming the file.
#include <nlohmann/json.hpp>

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
   std::string path = WriteFuzzFile("fuzzed.json", data, size);
   MapFile map;
   if (!ExpectConversion(path, map))
      return 0;
   ExpectWholeDocument(data, size, true, path);
   nlohmann::json root = nlohmann::json::parse(data, data + size, nullptr, false);
   ExpectTrue(root.is_object(), "a JSON map that is not a JSON object converts");
   ExpectTrue(root.value("tilewidth", nlohmann::json(16)) == 16 &&
                 root.value("tileheight", nlohmann::json(16)) == 16,
              "a map whose tiles are not 16x16 converts");
   return 0;
}
