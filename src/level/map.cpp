#include "level/map.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/datafile.h"
#include "runtime/fatal.h"

enum { MAP_HEADER_BYTES = 8 };

int mapxsize = 0;
int mapysize = 0;
unsigned char *EntityLayer = nullptr;
unsigned char *SlopeTable = nullptr;
unsigned char *ForegroundLayer = nullptr;

// ---------------------------------------------------------------------------
// CheckMapHeader
// in:  a map file's path, its 8-byte header (width, height) and its size
// out: "" and the file's length in needed, or the fault. Every map the game
//      keeps has a pixel extent (cells x 32) and a flat cell index that fit
//      in an int, as the camera, the movement and the layers compute them;
//      a file far longer than its planes is refused.
// ---------------------------------------------------------------------------
std::string CheckMapHeader(const char *path, const unsigned char *header, int64_t filesize,
                           int64_t &needed)
{
   int width = ReadInt32LE(&header[0]);
   int height = ReadInt32LE(&header[4]);
   std::string size = std::to_string(width) + "x" + std::to_string(height);
   if (width <= 0 || height <= 0)
      return std::string(path) + ": map size " + size + " is not positive";
   if (int64_t(width) * TILE_SIZE > INT_MAX || int64_t(height) * TILE_SIZE > INT_MAX)
      return std::string(path) + ": map size " + size + " is too large: at most " +
             std::to_string(INT_MAX / TILE_SIZE) + " cells across and down (32 pixels each)";
   int64_t cells = int64_t(width) * height;
   if (cells > INT_MAX)
      return std::string(path) + ": map size " + size + " is too large: " +
             std::to_string(cells) + " cells, at most " + std::to_string(INT_MAX);
   needed = MAP_HEADER_BYTES + 3 * cells;
   return CheckDataLength(path, filesize, needed, "its " + size + " map");
}

// ---------------------------------------------------------------------------
// ParseMapFile
// in:  the bytes of a map file: width, height, then the back, collision and
//      front planes of width x height bytes each
// out: "" and map filled, or the fault; bytes after the third plane are
//      ignored, up to DATA_TRAILER_LIMIT of them
// ---------------------------------------------------------------------------
std::string ParseMapFile(const char *path, const std::vector<unsigned char> &bytes, MapFile &map)
{
   std::string name(path);
   if (bytes.size() < MAP_HEADER_BYTES)
      return name + ": file is " + std::to_string(bytes.size()) +
             " bytes, shorter than the 8-byte map header";
   int64_t needed = 0;
   std::string error = CheckMapHeader(path, bytes.data(), int64_t(bytes.size()), needed);
   if (!error.empty())
      return error;
   int width = ReadInt32LE(&bytes[0]);
   int height = ReadInt32LE(&bytes[4]);
   if (int64_t(bytes.size()) < needed)
      return name + ": file is " + std::to_string(bytes.size()) + " bytes, the " +
             std::to_string(width) + "x" + std::to_string(height) + " map needs " +
             std::to_string(needed);
   size_t cells = size_t(width) * size_t(height);
   const unsigned char *plane = &bytes[MAP_HEADER_BYTES];
   try {
      map.entity.assign(plane, plane + cells);
      map.slope.assign(plane + cells, plane + 2 * cells);
      map.foreground.assign(plane + 2 * cells, plane + 3 * cells);
   } catch (const std::bad_alloc &) {
      return OutOfMemory(path, "the " + std::to_string(width) + "x" + std::to_string(height) + " map");
   }
   map.width = width;
   map.height = height;
   return "";
}

// Only the header and the planes it declares are read.
std::string ReadMapFile(const char *path, MapFile &map)
{
   std::vector<unsigned char> bytes;
   std::string error = ReadDeclaredFile(path, MAP_HEADER_BYTES, CheckMapHeader, bytes);
   if (!error.empty())
      return error;
   return ParseMapFile(path, bytes, map);
}

std::vector<unsigned char> EncodeMapFile(const MapFile &map)
{
   std::vector<unsigned char> bytes;
   AppendInt32LE(bytes, map.width);
   AppendInt32LE(bytes, map.height);
   bytes.insert(bytes.end(), map.entity.begin(), map.entity.end());
   bytes.insert(bytes.end(), map.slope.begin(), map.slope.end());
   bytes.insert(bytes.end(), map.foreground.begin(), map.foreground.end());
   return bytes;
}

// ---------------------------------------------------------------------------
// InstallMap
// in:  a checked map file
// out: "" and mapxsize, mapysize and the three layers holding it (any layers
//      before are released), or the fault with the map before left as it was
// ---------------------------------------------------------------------------
std::string InstallMap(const char *path, const MapFile &map)
{
   unsigned char *layers[3];
   const std::vector<unsigned char> *planes[3] = {&map.entity, &map.slope, &map.foreground};
   for (int i = 0; i < 3; i++) {
      layers[i] = CreateLayer(map.width, map.height);
      if (!layers[i]) {
         for (int made = 0; made < i; made++)
            DestroyLayer(layers[made]);
         return OutOfMemory(path, "the " + std::to_string(map.width) + "x" +
                                     std::to_string(map.height) + " map");
      }
      std::memcpy(layers[i], planes[i]->data(), planes[i]->size());
   }
   DestroyLayer(EntityLayer);
   DestroyLayer(SlopeTable);
   DestroyLayer(ForegroundLayer);
   EntityLayer = layers[0];
   SlopeTable = layers[1];
   ForegroundLayer = layers[2];
   mapxsize = map.width;
   mapysize = map.height;
   return "";
}

// The whole file is checked before anything is stored, so the globals either
// hold a complete map or the program has stopped with the fault.
void LoadMap(const char *path)
{
   MapFile map;
   std::string error = ReadMapFile(path, map);
   if (error.empty())
      error = InstallMap(path, map);
   if (!error.empty())
      FatalError(error);
}

unsigned char *CreateLayer(int width, int height)
{
   if (width <= 0 || height <= 0)
      return nullptr;
   return (unsigned char *)std::malloc(size_t(width) * size_t(height));
}

void DestroyLayer(unsigned char *layer)
{
   std::free(layer);
}

// Negative cells have no place in the grid and are ignored like those past
// the right and bottom edges.
void ChangeTile(int x, int y, int tile)
{
   if (x >= mapxsize || y >= mapysize)
      return;
   if (x < 0 || y < 0)
      return;
   EntityLayer[y * mapxsize + x] = (unsigned char)tile;
}
