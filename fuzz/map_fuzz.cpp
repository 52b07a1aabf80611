// Map files: any bytes are either a map whose planes fill exactly its cells
// and whose pixel size fits an int, or one line naming the file and the
// fault. A good map encodes back to the bytes it came from and installs as
// the level's grid.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "level/map.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   const char *path = "fuzzed.map";
   std::vector<unsigned char> bytes(data, data + size);
   MapFile map;
   std::string error = ParseMapFile(path, bytes, map);
   if (!error.empty()) {
      ExpectFileMessage(error, path);
      return 0;
   }
   ExpectTrue(map.width > 0 && map.height > 0, "a map of no cells loads");
   ExpectTrue(map.width <= INT_MAX / TILE_SIZE && map.height <= INT_MAX / TILE_SIZE,
              "a map whose pixel size overflows an int loads");
   size_t cells = size_t(map.width) * size_t(map.height);
   ExpectTrue(map.entity.size() == cells && map.slope.size() == cells &&
                 map.foreground.size() == cells,
              "a plane does not hold exactly the map's cells");
   std::vector<unsigned char> encoded = EncodeMapFile(map);
   ExpectTrue(encoded.size() <= bytes.size() &&
                 std::equal(encoded.begin(), encoded.end(), bytes.begin()),
              "the map does not encode back to the file's bytes");
   error = InstallMap(path, map);
   ExpectTrue(error.empty(), "a checked map cannot be installed: " + error);
   ExpectTrue(mapxsize == map.width && mapysize == map.height &&
                 std::equal(map.slope.begin(), map.slope.end(), SlopeTable),
              "the installed grid differs from the map");
   return 0;
}
