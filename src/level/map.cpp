#include "level/map.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime/datafile.h"
#include "runtime/fatal.h"

enum { MAP_HEADER_BYTES = 8 };

int mapxsize = 0;
int mapysize = 0;
unsigned char *EntityLayer = nullptr;
unsigned char *SlopeTable = nullptr;
unsigned char *ForegroundLayer = nullptr;

// ---------------------------------------------------------------------------
// ParseMapFile
// in:  the bytes of a map file: width, height, then the back, collision and
//      front planes of width x height bytes each
// out: "" and map filled, or the fault; bytes after the third plane are ignored
// ---------------------------------------------------------------------------
std::string ParseMapFile(const char *path, const std::vector<unsigned char> &bytes, MapFile &map)
{
   std::string name(path);
   if (bytes.size() < MAP_HEADER_BYTES)
      return name + ": file is " + std::to_string(bytes.size()) +
             " bytes, shorter than the 8-byte map header";
   int width = ReadInt32LE(&bytes[0]);
   int height = ReadInt32LE(&bytes[4]);
   if (width <= 0 || height <= 0)
      return name + ": map size " + std::to_string(width) + "x" + std::to_string(height) +
             " is not positive";
   int64_t cells = int64_t(width) * height;
   int64_t needed = MAP_HEADER_BYTES + 3 * cells;
   if (int64_t(bytes.size()) < needed)
      return name + ": file is " + std::to_string(bytes.size()) + " bytes, the " +
             std::to_string(width) + "x" + std::to_string(height) + " map needs " +
             std::to_string(needed);
   const unsigned char *plane = &bytes[MAP_HEADER_BYTES];
   map.width = width;
   map.height = height;
   map.entity.assign(plane, plane + cells);
   map.slope.assign(plane + cells, plane + 2 * cells);
   map.foreground.assign(plane + 2 * cells, plane + 3 * cells);
   return "";
}

std::string ReadMapFile(const char *path, MapFile &map)
{
   std::vector<unsigned char> bytes;
   std::string error;
   if (!ReadDataFile(path, bytes, error))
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

static unsigned char *CopyToLayer(const char *path, const MapFile &map,
                                  const std::vector<unsigned char> &plane)
{
   unsigned char *layer = CreateLayer(map.width, map.height);
   if (!layer)
      FatalError(std::string(path) + ": not enough memory for the " + std::to_string(map.width) +
                 "x" + std::to_string(map.height) + " map");
   std::memcpy(layer, plane.data(), plane.size());
   return layer;
}

// ---------------------------------------------------------------------------
// LoadMap
// The whole file is checked before anything is stored, so the globals either
// hold a complete map or the program has stopped with the fault.
// ---------------------------------------------------------------------------
void LoadMap(const char *path)
{
   MapFile map;
   std::string error = ReadMapFile(path, map);
   if (!error.empty())
      FatalError(error);
   mapxsize = map.width;
   mapysize = map.height;
   EntityLayer = CopyToLayer(path, map, map.entity);
   ForegroundLayer = CopyToLayer(path, map, map.foreground);
   SlopeTable = CopyToLayer(path, map, map.slope);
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
