// Tile sets: a file either loads whole into the 256 tiles or is refused with
// one line naming it; what loads is exactly the file's first 196,608 bytes,
// and a file of exactly that size always loads.
#include <allegro.h>

#include <algorithm>
#include <cstdint>

#include "level/map.h"
#include "level/tiles.h"
#include "support.h"

// The tiles LoadTLE made; each run starts without them.
static void DestroyTiles(void)
{
   for (BITMAP *&tile : TileBay) {
      if (tile)
         destroy_bitmap(tile);
      tile = nullptr;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   StartFuzzLibrary();
   std::string path = WriteFuzzFile("fuzzed.tle", data, size);
   std::vector<unsigned char> rgb;
   std::string error = ReadTileSetFile(path.c_str(), rgb);
   if (!error.empty()) {
      ExpectFileMessage(error, path);
      ExpectTrue(size != TILE_FILE_BYTES, "a file of exactly 256 tiles is refused: " + error);
      return 0;
   }
   ExpectTrue(rgb.size() == TILE_FILE_BYTES && std::equal(rgb.begin(), rgb.end(), data),
              "the tile set is not the file's first 196,608 bytes");
   LoadTLE(path.c_str());
   for (BITMAP *tile : TileBay)
      ExpectTrue(tile && tile->w == TILE_SIZE && tile->h == TILE_SIZE, "a tile is not 32x32");
   DestroyTiles();
   return 0;
}
