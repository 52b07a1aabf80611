// The tile sheets: the built-in tiles and the collision markers.
#pragma once

#include "image.h"
#include "palette.h"

enum {
   TILE_PX = 16,       // pixels across and down of one tile in a sheet
   SHEET_COLUMNS = 16, // tiles across a sheet (and down)
   SHEET_PX = TILE_PX * SHEET_COLUMNS
};

void PlaceTile(Image &sheet, int id, const Image &tile);       // Copy a 16x16 picture into tile id's cell of sheet
void PlaceTiles(Image &sheet, const int *ids, int cols, int rows, const Image &picture);  // Cut a cols x rows picture into the tiles ids (row by row)
void DrawMaterialTiles(Image &sheet);     // The four joining materials, 16 tiles each
void DrawEarthVariantTiles(Image &sheet); // Inner earth with stones, roots or damp patches (after materials)
void DrawDecorationTiles(Image &sheet);   // The back-layer decorations
void DrawFrontTiles(Image &sheet);        // Foliage, pillars and the tree
Image DrawTileSheet(void);                // The whole 256x256 sheet of tiles.png
Image DrawCollisionSheet(void);           // The 256x256 sheet of collision.png

// -------------------------
// Shades of the earth, shared by the grass material and the earth variants;
// defined in materials.cpp.
extern const Ramp Earth;    // browns of the earth, darkest first
extern const Ramp Pebble;   // greys of the stones set in it
