// Tile sets: a file either loads whole into the 256 tiles or is refused with
// one line naming it; what loads is exactly the file's first 196,608 bytes,
// and a file of exactly that size always loads; each tile holds its stored
// pixels doubled.
#include <allegro.h>

#include <algorithm>
#include <cstdint>

#include "level/map.h"
#include "level/tiles.h"
#include "support.h"

// Every stored pixel is the colour of its 2x2 block of the doubled tile.
UNTRACED static void ExpectTiles(BITMAP *const tiles[TILE_COUNT], const std::vector<unsigned char> &rgb)
{
   const unsigned char *pixel = rgb.data();
   for (int t = 0; t < TILE_COUNT; t++) {
      ExpectTrue(tiles[t] && tiles[t]->w == TILE_SIZE && tiles[t]->h == TILE_SIZE &&
                    bitmap_color_depth(tiles[t]) == 16,
                 "tile " + std::to_string(t) + " is not 32x32 at 16 bits");
      for (int x = 0; x < STORED_TILE_SIZE; x++) {
         for (int y = 0; y < STORED_TILE_SIZE; y++, pixel += 3) {
            int colour = makecol(pixel[0], pixel[1], pixel[2]);
            for (int k = 0; k < 4; k++)
               if (Pixel16(tiles[t], 2 * x + k % 2, 2 * y + k / 2) != colour)
                  FuzzFailure("tile " + std::to_string(t) + " differs from its stored pixel (" +
                              std::to_string(x) + ", " + std::to_string(y) + ")");
         }
      }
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
   BITMAP *tiles[TILE_COUNT] = {};
   error = MakeTileBay(path.c_str(), rgb, tiles);
   ExpectTrue(error.empty(), "a checked tile set cannot be made into tiles: " + error);
   ExpectTiles(tiles, rgb);
   for (BITMAP *tile : tiles)
      destroy_bitmap(tile);
   return 0;
}
