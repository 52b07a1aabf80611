// Tile numbers of the built-in tile sheet (assets/tiles.png, 16 x 16 tiles of
// 16 x 16 pixels, tile n at column n % 16, row n / 16). The drawing program
// draws these tiles and the level generator places them.
#pragma once

// -------------------------
// Materials that join: each has 16 tiles, base + mask, where mask says which
// neighbours hold the same material: 1 above, 2 right, 4 below, 8 left. So
// base + 0 is a lone block, base + 15 the inside of a large mass, base + 4 a
// top edge with the material going on below.
enum {
   MASK_UP = 1,
   MASK_RIGHT = 2,
   MASK_DOWN = 4,
   MASK_LEFT = 8
};

enum {
   TILE_EMPTY = 0,          // fully transparent; also what cells outside the map show

   GRASS_BASE = 16,         // earth with a grass top wherever nothing lies above (solid)
   STONE_BASE = 32,         // grey cut-stone blocks (solid)
   WOOD_BASE = 48,          // wooden planks on beams, for floating platforms (solid)
   CAVE_BASE = 64,          // dark rock wall seen behind the player (not solid, back layer)

   // Decorations in the back layer (not solid)
   TILE_GRASS_TUFT = 80,
   TILE_FLOWERS = 81,
   TILE_ROCK = 82,
   TILE_BUSH_LEFT = 83,
   TILE_BUSH_RIGHT = 84,
   TILE_MUSHROOM = 85,
   TILE_SIGN_RIGHT = 86,    // a wooden sign with an arrow pointing right
   TILE_SIGN_UP = 87,       // a wooden sign with an arrow pointing up
   TILE_TORCH = 88,         // a wall torch
   TILE_FLAG_POLE = 89,     // the goal flag's pole
   TILE_FLAG_TOP = 90,      // the goal flag's cloth and pole top
   TILE_CHAIN = 91,         // a hanging chain
   TILE_WINDOW = 92,        // a small arched window in a stone wall

   // Front layer: drawn over the player
   TILE_CANOPY_TL = 96,     // a leafy canopy of 2 x 2 tiles
   TILE_CANOPY_TR = 97,
   TILE_CANOPY_BL = 98,
   TILE_CANOPY_BR = 99,
   TILE_VINE_TOP = 100,     // hanging vines, top, middle, bottom
   TILE_VINE_MID = 101,
   TILE_VINE_END = 102,
   TILE_TALL_GRASS = 103,   // tall grass standing on the ground
   TILE_FERN = 104,
   TILE_FRONT_BUSH_L = 105, // a low bush of three tiles
   TILE_FRONT_BUSH_M = 106,
   TILE_FRONT_BUSH_R = 107,

   // Pillars (front layer) and a tree (trunk in the back layer, crown in front)
   TILE_PILLAR_TOP = 112,
   TILE_PILLAR_SHAFT = 113,
   TILE_PILLAR_BASE = 114,
   TILE_TRUNK = 115,
   TILE_TRUNK_ROOTS = 116,
   TILE_CROWN_TL = 117,     // a tree crown of 3 x 2 tiles
   TILE_CROWN_TM = 118,
   TILE_CROWN_TR = 119,
   TILE_CROWN_BL = 120,
   TILE_CROWN_BM = 121,
   TILE_CROWN_BR = 122,

   // Inner earth (GRASS_BASE + 15) with something in it, placed in its stead
   // here and there so that large masses of ground are not one repeated tile
   // (solid, like the earth they stand for)
   EARTH_VARIANTS = 128,
   TILE_EARTH_STONE = 128,      // a large stone
   TILE_EARTH_PEBBLES = 129,    // three small stones
   TILE_EARTH_ROOTS = 130,      // roots coming down from the grass above
   TILE_EARTH_ROOTLETS = 131,   // thinner roots, to the other side
   TILE_EARTH_DARK = 132,       // a patch of darker, damper earth
   TILE_EARTH_DARK_STONE = 133, // a darker patch round a half-buried stone
   TILE_EARTH_DAMP_L = 134,     // a wide damp patch over two tiles side by side
   TILE_EARTH_DAMP_R = 135,
   EARTH_VARIANTS_END = 136     // one past the last variant
};

// Collision values (assets/collision.png draws one marker tile per value).
enum { COLLISION_PASSABLE = 0, COLLISION_SOLID = 1 };

// Ground: the tiles the art draws as something the player stands on and
// cannot pass, the joining materials but cave (a wall behind the player)
// and the earth variants. tiles.tsx gives each of them Tiled's property
// solid, and the Automapping rules set the collision under them.
inline bool IsGroundTile(int tile)
{
   return (tile >= GRASS_BASE && tile < CAVE_BASE) || (tile >= EARTH_VARIANTS && tile < EARTH_VARIANTS_END);
}
