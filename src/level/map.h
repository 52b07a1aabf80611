// The level map file and its three layers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum { TILE_SIZE = 32 };   // world pixels of a cell, across and down

// -------------------------
// The level grid; LoadMap writes all of it once.
extern int mapxsize;                    // map width, cells
extern int mapysize;                    // map height, cells
extern unsigned char *EntityLayer;      // tile numbers drawn behind the players, row-major
extern unsigned char *SlopeTable;       // collision values, 1 = solid, row-major
extern unsigned char *ForegroundLayer;  // tile numbers drawn in front of the players, row-major

// A map file as it stands on disk: the two sizes and the three planes in file order.
struct MapFile {
   int width;                           // cells
   int height;                          // cells
   std::vector<unsigned char> entity;   // plane 1
   std::vector<unsigned char> slope;    // plane 2
   std::vector<unsigned char> foreground;  // plane 3
};

std::string CheckMapHeader(const char *path, const unsigned char *header, int64_t filesize, int64_t &needed);  // The fault of a map file's 8-byte header (or of a file of filesize bytes far longer than it declares), naming path; or "" and the file's length in needed
std::string ParseMapFile(const char *path, const std::vector<unsigned char> &bytes, MapFile &map);  // Check and split a map file's bytes; "" or the fault, naming path
std::string ReadMapFile(const char *path, MapFile &map);       // Read and check a map file; "" or the fault
std::vector<unsigned char> EncodeMapFile(const MapFile &map);  // The bytes of a map file for map
std::string InstallMap(const char *path, const MapFile &map);  // Make a checked map the level's grid, releasing the one before; "" or the fault
void LoadMap(const char *path);                 // Read the map file into mapxsize, mapysize and the layers; exits on bad data
unsigned char *CreateLayer(int width, int height);  // Allocate an uncleared layer of width x height cells; null if it cannot
void DestroyLayer(unsigned char *layer);        // Release a layer made by CreateLayer
void ChangeTile(int x, int y, int tile);        // Set EntityLayer cell (x, y); cells outside the map are left alone
