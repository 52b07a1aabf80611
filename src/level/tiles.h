// The tile set and layer drawing.
#pragma once

#include <string>
#include <vector>

#include "runtime/runs.h"

struct BITMAP;

enum {
   TILE_COUNT = 256,           // tiles in a set, numbered 0 to 255
   STORED_TILE_SIZE = 16,      // pixels across and down of a tile in the file; doubled on loading
   TILE_FILE_BYTES = TILE_COUNT * STORED_TILE_SIZE * STORED_TILE_SIZE * 3,   // 196,608
   VIEW_COLS = 20,             // whole cells across the screen
   VIEW_ROWS = 15,             // whole cells down the screen
   VIEW_CELLS = (VIEW_COLS + 1) * (VIEW_ROWS + 1)   // cells a frame visits in each layer
};

// One cell DrawLayer visits: where its tile goes and which tile it is.
struct LayerCell {
   int x, y;   // the tile's top-left on Buffer, pixels
   int tile;   // tile number, 0 to 255
};

extern BITMAP *TileBay[TILE_COUNT];   // 32x32 tile pictures by tile number; filled once by LoadTLE
extern PixelRuns TileRuns[TILE_COUNT]; // each tile classified and in runs; made by ClassifyTiles, which LoadTLE and whoever replaces a tile call
extern unsigned TileSerial;           // count of ClassifyTiles runs, so forms made from TileRuns know theirs are new; written by ClassifyTiles

std::string ParseTileSetFile(const char *path, const std::vector<unsigned char> &bytes, std::vector<unsigned char> &rgb);  // Check a tile set's bytes; rgb gets the first 196,608; "" or the fault
std::string ReadTileSetFile(const char *path, std::vector<unsigned char> &rgb);  // Read and check a tile set; rgb gets its first 196,608 bytes; "" or the fault
std::string MakeTileBay(const char *path, const std::vector<unsigned char> &rgb, BITMAP *tiles[TILE_COUNT]);  // 256 new 32x32 tiles from a checked tile set into tiles; "" or the fault
void LoadTLE(const char *path);                  // Create and fill the 256 tiles of TileBay; exits on bad data
void DrawTile(int x, int y, int tile);           // Draw one tile, masked, with its top-left at (x, y) on Buffer
void DrawLayer(const unsigned char *layer, int cx, int cy, int cols, int rows);  // Draw what camera (cx, cy) sees of layer onto Buffer
void ClassifyTiles(void);                        // Make TileRuns from TileBay: empty, opaque or masked, and its runs
void DrawTileFast(int x, int y, int tile);       // DrawTile through TileRuns: skip, copy rows or copy runs
void DrawLayerFast(const unsigned char *layer, int cx, int cy, int cols, int rows);  // DrawLayer through DrawTileFast
void ReadLayerCells(const unsigned char *layer, int cx, int cy, LayerCell cells[VIEW_CELLS]);  // The cells a screen's DrawLayer visits, in its order
void ReadLayerTiles(const unsigned char *layer, int cx, int cy, unsigned char tiles[VIEW_CELLS]);  // Their tile numbers alone: their places follow from the camera
