// ledge-levelgen: builds the built-in level and writes it as a Tiled map,
// or starts a level maker's new one.
//
//    ledge-levelgen LEVEL.tmx [LEVEL.map]
//    ledge-levelgen --new LEVEL.tmx [--force]
//
// The level is laid out here section by section as materials and decorations;
// the terrain tiles are then chosen by autotiling (inner earth strewn with
// its variants by each cell's place) and the collision layer follows from
// the materials, so every solid picture is solid and nothing else is. An
// object layer names the sections and the goal for the tools beside the
// game. The .tmx is the editable source of the level; the optional second
// path also writes the engine's map file straight away. --new lays out a
// small level of its own instead, one that can be finished, to start from.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "art/tile_ids.h"
#include "level/map.h"
#include "players/player.h"

enum { LEVEL_W = 272, LEVEL_H = 30 };   // cells: the built-in level, and the most any level here takes
enum { NEW_W = 30, NEW_H = 15 };        // cells: a new level, a screen and a half across, a screen high

// -------------------------
// The size of the level being laid out; set by main.
static int LevelCols = LEVEL_W;   // cells across, at most LEVEL_W
static int LevelRows = LEVEL_H;   // cells down, at most LEVEL_H

enum {
   CHASM_FLOOR_ROW = 15,   // cells: the floor of the chasm, over open air
   CHASM_BOTTOM = (CHASM_FLOOR_ROW + 1) * TILE_SIZE + 63,   // world pixels: feet this low are below that floor's underside
   PIT_EDGE = 172,         // cells: the first column of the pit under the high platform
   PLATFORM_COL = 181,     // cells: the first column of the high platform's overhang
   PLATFORM_ROW = 19,      // cells: the high platform, four rows above the ground
   PLATFORM_BOTTOM = 23 * TILE_SIZE,   // world pixels: the high platform's section ends at the ground's top
   NOOK_COL = 197,         // cells: the first column of the wall that hangs at the cave's mouth
   NOOK_FLOOR_ROW = 12,    // cells: the run-up's floor, the bottom row of the hanging walls, seven rows above the ground
   RUNUP_COL = 202,        // cells: the first column of the run-up, a floor a cell thick over the ground
   TAKEOFF_COL = 209,      // cells: the run-up's last column, the take-off
   LIP_COL = 226,          // cells: the far side of the pit under the cave's ceiling, sixteen cells on
   STEM_COL = 235,         // cells: the first column of the rock that holds the far floor up, nine cells past the lip
   CAVE_END = 239,         // cells: the cave's last column
   CEILING_ROW = 8,        // cells: the cave's ceiling, the map's top down to this row, three free rows above the floor
   DASH_PIT_ROW = 22,      // cells: the floor of the pit under the run-up
   GOAL_COL = 240          // cells: the first column of the last step up to the flag
};

// What a cell is made of; the three solid materials block, cave is a back wall.
enum Material { MAT_NONE, MAT_GRASS, MAT_STONE, MAT_WOOD, MAT_CAVE };

// -------------------------
// The level as it is laid out; the section builders write all three.
static unsigned char Terrain[LEVEL_H][LEVEL_W];     // Material of each cell
static unsigned char BackDecor[LEVEL_H][LEVEL_W];   // decoration tile behind the player, 0 for none
static unsigned char FrontDecor[LEVEL_H][LEVEL_W];  // tile drawn over the player, 0 for none

// A rectangle of whole cells that the map names for the tools beside the
// game as a Tiled object; the engine's map file does not hold it.
struct NamedArea {
   std::string name;   // the object's name: "goal", or the section's name
   std::string type;   // the object's type (Tiled's class): "section" for a section, else empty
   int col, row;       // cells: top-left
   int cols, rows;     // cells: size
};

static NamedArea Goal;   // where the player's feet stand at the flag; set by BuildGoal

// The stretches of the level, each asking for one more move, by columns
// down to the map's bottom; their names are those of the recorded
// play-through's sections. A stretch whose move the controller can be made
// to demand names it (the section's property needs) with the edge it is
// left by (exit), for ledge-asset reach --sections: the shaft, left by its
// top, whose rectangle starts at the plateau's ground so that standing on
// the plateau is past that edge; the chasm, left by the drop off the far
// side of its cap, whose rectangle ends CHASM_BOTTOM down (see BuildChasm);
// the high platform, left on it to the right, whose rectangle ends at the
// ground's top so that a fall into its pit leaves it; the nook, left by its
// top, whose rectangle starts at the run-up's floor so that standing on the
// run-up is past that edge (see BuildNook); the cave's pit, left on the far
// floor to the right, past the rock that holds it up. The first stretches
// teach the full jump, the slide and the dash without demanding them, since
// there the controller lets a player do without: a hop and a wall jump off
// the ledge's face climb it, the cliff is got down without a slide and the
// gap crossed without a dash on the ground. A duck changes nothing the
// controller reads, so no stretch can demand it.
struct SectionArea {
   const char *name;
   int col0, col1;     // cells, inclusive
   int row0;           // cells: the top row
   int bottom;         // world pixels: the bottom edge; 0 for the map's bottom
   const char *needs;  // the move the stretch cannot be passed without; nullptr for none
   const char *exit;   // the edge it is left by, when it names a move
};
static const SectionArea Sections[] = {
   {"walking and short hops", 0, 43, 0, 0, nullptr, nullptr},   // the hill, the ditch and the bump
   {"full jump", 44, 69, 0, 0, nullptr, nullptr},               // the valley, the high ledge, down to the tower
   {"wall-jump shaft", 70, 84, 6, 0, "walljump", "top"},       // the tower and the plateau above it
   {"wall slide", 85, 92, 0, 0, nullptr, nullptr},              // the cliff and its foot
   {"dash-jump gap", 93, 111, 0, 0, nullptr, nullptr},          // the run-up and the pit
   {"duck", 112, 127, 0, 0, nullptr, nullptr},                  // the hideout
   {"chimney", 128, 131, 0, 0, nullptr, nullptr},               // up between a pillar and the crag
   {"dash-jump chasm", 132, 165, 0, CHASM_BOTTOM, "dashjump", "bottom"},   // the crag's top, the chasm, the cap and the drop
   {"high platform", 166, 186, 0, PLATFORM_BOTTOM, "fulljump", "right"},   // the ground, the pit and the platform over it
   {"wall-slide nook", 187, RUNUP_COL + 1, NOOK_FLOOR_ROW, 0, "wallslide", "top"},   // the cave's mouth, up onto the run-up
   {"ground-dash pit", RUNUP_COL + 2, STEM_COL + 1, 0, 0, "dash", "right"},          // the run-up, the pit and the lip
   {"goal", STEM_COL + 2, LEVEL_W - 1, 0, 0, nullptr, nullptr},   // the drop out of the cave, the flag and the keep
};

enum {
   NEW_FLOOR = 12,      // cells: the top row of a new level's ground, below the start
   NEW_TOWER = 18,      // cells: the column of its tower's left wall
   NEW_ROOF = 3         // cells: the top row of the tower's walls
};

// A new level's one section: the inside of its tower, from the roof's top
// row down to the floor, left by its top.
static const SectionArea NewSections[] = {
   {"wall-jump shaft", NEW_TOWER + 1, NEW_TOWER + 2, NEW_ROOF, NEW_FLOOR * TILE_SIZE, "walljump", "top"},
};

[[noreturn]] static void Fail(const std::string &message)
{
   std::fprintf(stderr, "ledge-levelgen: %s\n", message.c_str());
   std::exit(1);
}

static std::string CellName(int col, int row)
{
   return "(" + std::to_string(col) + ", " + std::to_string(row) + ")";
}

static bool Solid(int material)
{
   return material == MAT_GRASS || material == MAT_STONE || material == MAT_WOOD;
}

// Fill columns col0 ... col1 and rows row0 ... row1, inclusive, with material.
static void Fill(int col0, int col1, int row0, int row1, int material)
{
   for (int row = row0; row <= row1; row++)
      for (int col = col0; col <= col1; col++) {
         if (col < 0 || col >= LevelCols || row < 0 || row >= LevelRows)
            Fail("fill reaches outside the map at " + CellName(col, row));
         Terrain[row][col] = (unsigned char)material;
      }
}

// Grass-topped earth in columns col0 ... col1 from row top down to the bottom.
static void Ground(int col0, int col1, int top)
{
   Fill(col0, col1, 0, top - 1, MAT_NONE);
   Fill(col0, col1, top, LevelRows - 1, MAT_GRASS);
}

// A decoration sits in a cell the player can pass; the back layer shows one
// tile a cell, so it may not share its cell with terrain or another one.
static void PutBack(int col, int row, int tile)
{
   if (col < 0 || col >= LevelCols || row < 0 || row >= LevelRows)
      Fail("decoration outside the map at " + CellName(col, row));
   if (Terrain[row][col] != MAT_NONE || BackDecor[row][col] != 0)
      Fail("back decoration on an occupied cell " + CellName(col, row));
   BackDecor[row][col] = (unsigned char)tile;
}

static void PutFront(int col, int row, int tile)
{
   if (col < 0 || col >= LevelCols || row < 0 || row >= LevelRows)
      Fail("front decoration outside the map at " + CellName(col, row));
   if (FrontDecor[row][col] != 0)
      Fail("front decoration on an occupied cell " + CellName(col, row));
   FrontDecor[row][col] = (unsigned char)tile;
}

// ---------------------------------------------------------------------------
// PlantTree
// A tree standing on ground whose top row is top: roots and trunk behind the
// player, a crown of 3 x 2 tiles in front of it.
// ---------------------------------------------------------------------------
static void PlantTree(int col, int top)
{
   PutBack(col, top - 1, TILE_TRUNK_ROOTS);
   PutBack(col, top - 2, TILE_TRUNK);
   PutBack(col, top - 3, TILE_TRUNK);
   static const int crown[2][3] = {{TILE_CROWN_TL, TILE_CROWN_TM, TILE_CROWN_TR},
                                   {TILE_CROWN_BL, TILE_CROWN_BM, TILE_CROWN_BR}};
   for (int r = 0; r < 2; r++)
      for (int c = 0; c < 3; c++)
         PutFront(col - 1 + c, top - 5 + r, crown[r][c]);
}

// A bush of two tiles behind the player.
static void PlantBush(int col, int top)
{
   PutBack(col, top - 1, TILE_BUSH_LEFT);
   PutBack(col + 1, top - 1, TILE_BUSH_RIGHT);
}

// A low bush of three tiles that the player walks behind.
static void PlantFrontBush(int col, int top)
{
   PutFront(col, top - 1, TILE_FRONT_BUSH_L);
   PutFront(col + 1, top - 1, TILE_FRONT_BUSH_M);
   PutFront(col + 2, top - 1, TILE_FRONT_BUSH_R);
}

// A stone pillar in front of the player from row first down to row last.
static void RaisePillar(int col, int first, int last)
{
   PutFront(col, first, TILE_PILLAR_TOP);
   for (int row = first + 1; row < last; row++)
      PutFront(col, row, TILE_PILLAR_SHAFT);
   PutFront(col, last, TILE_PILLAR_BASE);
}

// Vines hanging in front from row first, length cells long.
static void HangVine(int col, int first, int length)
{
   for (int i = 0; i < length; i++) {
      int tile = i == length - 1 ? TILE_VINE_END : i == 0 ? TILE_VINE_TOP : TILE_VINE_MID;
      PutFront(col, first + i, tile);
   }
}

// The goal flag, three cells high on ground whose top row is top; its cells
// are the level's goal.
static void PlantFlag(int col, int top)
{
   PutBack(col, top - 3, TILE_FLAG_TOP);
   PutBack(col, top - 2, TILE_FLAG_POLE);
   PutBack(col, top - 1, TILE_FLAG_POLE);
   Goal = NamedArea{"goal", "", col, top - 3, 1, 3};
}

// ---------------------------------------------------------------------------
// BuildStartHill
// The hilltop where the player starts (feet in row 7 over the ground of row 8)
// and the steps down from it: walking and dropping.
// ---------------------------------------------------------------------------
static void BuildStartHill(void)
{
   Ground(0, 15, 8);
   Ground(16, 19, 10);
   Ground(20, 25, 12);

   PlantTree(3, 8);
   PlantBush(6, 8);
   PutBack(8, 7, TILE_FLOWERS);
   PutBack(12, 7, TILE_GRASS_TUFT);
   PutBack(14, 7, TILE_SIGN_RIGHT);
   PutFront(11, 7, TILE_TALL_GRASS);
   PutBack(17, 9, TILE_ROCK);
   PutBack(21, 11, TILE_FLOWERS);
   PutFront(23, 11, TILE_FERN);
   PutBack(25, 11, TILE_MUSHROOM);
}

// ---------------------------------------------------------------------------
// BuildMeadow
// Short hops: a ditch two cells wide and deep, a one-cell bump, then the way
// down into the valley under the high ledge.
// ---------------------------------------------------------------------------
static void BuildMeadow(void)
{
   Ground(26, 27, 14);    // the ditch
   Ground(28, 33, 12);
   Ground(34, 35, 11);    // the bump
   Ground(36, 39, 12);
   Ground(40, 43, 14);
   Ground(44, 55, 16);    // the valley floor

   PutBack(26, 13, TILE_MUSHROOM);
   PutBack(29, 11, TILE_GRASS_TUFT);
   PlantBush(31, 12);
   PutFront(34, 10, TILE_TALL_GRASS);
   PutBack(37, 11, TILE_FLOWERS);
   PlantTree(38, 12);
   PutBack(41, 13, TILE_ROCK);
   PutBack(45, 15, TILE_FLOWERS);
   PlantTree(47, 16);
   PlantFrontBush(49, 16);
   PutBack(53, 15, TILE_SIGN_UP);
}

// ---------------------------------------------------------------------------
// BuildLedge
// A ledge four cells (128 px) above the valley: only a jump held to its full
// 136 px rise gets on top. Beyond it the ground drops to the tower's door.
// ---------------------------------------------------------------------------
static void BuildLedge(void)
{
   Ground(56, 61, 12);
   Ground(62, 65, 16);
   Ground(66, 69, 20);

   PutFront(56, 11, TILE_FERN);
   PutBack(58, 11, TILE_GRASS_TUFT);
   PlantTree(60, 12);
   PutBack(63, 15, TILE_ROCK);
   PutFront(65, 15, TILE_TALL_GRASS);
   PutBack(67, 19, TILE_FLOWERS);
   PutBack(69, 19, TILE_SIGN_UP);
}

// ---------------------------------------------------------------------------
// BuildShaft
// A stone tower whose hollow middle, two cells wide and fourteen high, is
// climbed by jumping from wall to wall; a door at the foot of its left wall
// lets the player in, the open top lets it out onto the plateau. The left
// wall rises to the map's top, so that the way up is inside, not up its
// outer face.
// ---------------------------------------------------------------------------
static void BuildShaft(void)
{
   Fill(70, 72, 20, LEVEL_H - 1, MAT_STONE);   // the tower's floor
   Fill(70, 70, 0, 17, MAT_STONE);             // left wall above the door (rows 18, 19), to the map's top
   Fill(73, 75, 6, LEVEL_H - 1, MAT_STONE);    // right wall, the tower's solid half
   Fill(71, 72, 6, 19, MAT_CAVE);              // the dark back wall inside
   Fill(70, 70, 18, 19, MAT_CAVE);

   HangVine(70, 18, 1);
   PutFront(71, 17, TILE_TORCH);
   PutFront(72, 13, TILE_TORCH);
   PutFront(71, 9, TILE_TORCH);
   PutFront(74, 9, TILE_WINDOW);
   PutFront(74, 15, TILE_WINDOW);
   PutFront(74, 21, TILE_WINDOW);
}

// ---------------------------------------------------------------------------
// BuildPlateau
// High ground after the tower, ending in a stone cliff of seventeen cells:
// the long wall to slide down.
// ---------------------------------------------------------------------------
static void BuildPlateau(void)
{
   Ground(76, 84, 6);
   Fill(85, 86, 6, LEVEL_H - 1, MAT_STONE);

   PutBack(77, 5, TILE_GRASS_TUFT);
   PlantTree(79, 6);
   PlantTree(83, 6);
   PlantFrontBush(81, 6);
   PutBack(84, 5, TILE_SIGN_RIGHT);
   PutFront(86, 9, TILE_TORCH);
   PutFront(86, 12, TILE_WINDOW);
   PutFront(86, 18, TILE_WINDOW);
}

// ---------------------------------------------------------------------------
// BuildGap
// A pit twelve cells wide and six deep: a running jump falls in, a dash jump
// carries over. On the near side two earthen steps of two cells (64 px, half
// of a full rise) lead back up, each wide enough to land on from a jump
// started anywhere on the floor.
// ---------------------------------------------------------------------------
static void BuildGap(void)
{
   Ground(87, 99, 23);
   Ground(100, 111, 29);                // the pit's floor
   Ground(100, 101, 25);                // the upper step
   Ground(102, 104, 27);                // the lower step

   RaisePillar(88, 20, 22);
   PutBack(90, 22, TILE_FLOWERS);
   PlantBush(92, 23);
   PutBack(95, 22, TILE_GRASS_TUFT);
   PutBack(98, 22, TILE_SIGN_RIGHT);
   PutFront(99, 22, TILE_TALL_GRASS);
   PutBack(101, 24, TILE_MUSHROOM);
   PutBack(103, 26, TILE_GRASS_TUFT);
   PutBack(106, 28, TILE_ROCK);
   PutBack(108, 28, TILE_MUSHROOM);
   PutBack(110, 28, TILE_GRASS_TUFT);
}

// ---------------------------------------------------------------------------
// BuildHideout
// A shelter under a wooden roof whose opening is just the player's height,
// with a dark back wall, vines and a bush in front: the place to duck.
// ---------------------------------------------------------------------------
static void BuildHideout(void)
{
   Ground(112, 127, 23);
   Fill(117, 124, 20, 20, MAT_WOOD);   // the roof, two free rows above the ground
   Fill(119, 122, 21, 22, MAT_CAVE);

   PutFront(112, 22, TILE_FERN);
   PutBack(114, 22, TILE_FLOWERS);
   RaisePillar(118, 21, 22);
   RaisePillar(123, 21, 22);
   HangVine(119, 21, 1);
   HangVine(122, 21, 1);
   PlantFrontBush(120, 23);
   PutBack(125, 22, TILE_GRASS_TUFT);
   PutBack(127, 22, TILE_SIGN_RIGHT);
   PlantBush(118, 20);
}

// ---------------------------------------------------------------------------
// BuildChasm
// From the hideout through a door into a chimney between a pillar and a
// crag, climbed by wall jumps, whose top is the take-off over a chasm twelve
// cells wide. Its far side is a stone cap a cell higher that overhangs its
// stem by four cells: too far for a plain jump, and a climber out of the
// chasm's floor ends under the overhang, so only a dash jump lands on it; a
// fall short lands on the chasm's floor, where the crag's face leads back
// up. The cap's far end hangs over open air, and the drop to the ground
// fifteen rows below the take-off is the one way on: nothing climbs back,
// since a wall hanging from the sky shuts the air beside the cap and every
// wall below the chasm's floor and the cap ends under them.
// ---------------------------------------------------------------------------
static void BuildChasm(void)
{
   Ground(128, 131, 23);                                         // the chimney's floor
   Fill(129, 129, 10, 20, MAT_STONE);                            // the pillar, a door under it
   Ground(132, 141, 8);                                          // the crag; its top the take-off
   Ground(142, PIT_EDGE - 1, 23);                                // the ground far below
   Fill(142, 158, CHASM_FLOOR_ROW, CHASM_FLOOR_ROW, MAT_STONE);   // the chasm's floor
   Fill(154, 161, 7, 7, MAT_STONE);                              // the cap
   Fill(158, 158, 8, CHASM_FLOOR_ROW - 1, MAT_STONE);            // its stem
   Fill(165, 165, 0, CHASM_FLOOR_ROW, MAT_STONE);                // the hanging wall

   PutFront(129, 12, TILE_TORCH);
   PutFront(129, 17, TILE_TORCH);
   HangVine(129, 21, 1);
   PutBack(133, 7, TILE_GRASS_TUFT);
   PlantTree(135, 8);
   PutFront(139, 7, TILE_TALL_GRASS);
   PutBack(141, 7, TILE_SIGN_RIGHT);
   PutBack(145, 14, TILE_ROCK);
   PutBack(149, 14, TILE_MUSHROOM);
   HangVine(147, 16, 2);
   HangVine(152, 16, 3);
   PutFront(158, 10, TILE_TORCH);
   PutBack(155, 6, TILE_FLOWERS);
   PutBack(160, 6, TILE_GRASS_TUFT);
   HangVine(165, 16, 2);
   HangVine(161, 8, 2);
   PutBack(144, 22, TILE_FLOWERS);
   PlantBush(150, 23);
   PutBack(157, 22, TILE_MUSHROOM);
   PlantFrontBush(162, 23);
}

// ---------------------------------------------------------------------------
// BuildPlatform
// On the ground below the chasm, a pit nine cells wide and beyond it high
// ground, four rows up, whose wooden edge overhangs the pit by six cells:
// out of reach of a jump let go within the first half of its rise, even a
// dash jump's, and of a wall jump off the pit's edge or the platform's own
// end, which rise no higher, while a climber out of the pit ends under the
// overhang; a full dash jump lands on it. Its section ends at the ground's
// top, so a fall into the pit leaves it; the pit's near wall leads back up.
// ---------------------------------------------------------------------------
static void BuildPlatform(void)
{
   Ground(PIT_EDGE, PLATFORM_COL + 5, 28);                                   // the pit's floor
   Fill(PLATFORM_COL, PLATFORM_COL + 5, PLATFORM_ROW, PLATFORM_ROW, MAT_WOOD);   // the overhang
   Ground(PLATFORM_COL + 6, NOOK_COL - 1, PLATFORM_ROW);                     // the high ground

   PutBack(167, 22, TILE_FLOWERS);
   PutBack(170, 22, TILE_SIGN_RIGHT);
   PutBack(174, 27, TILE_MUSHROOM);
   PutBack(177, 27, TILE_ROCK);
   PutBack(183, PLATFORM_ROW - 1, TILE_FLOWERS);
   HangVine(182, PLATFORM_ROW + 1, 2);
   HangVine(185, PLATFORM_ROW + 1, 3);
   PutBack(188, PLATFORM_ROW - 1, TILE_GRASS_TUFT);
   PlantBush(189, PLATFORM_ROW);
}

// ---------------------------------------------------------------------------
// BuildNook
// The mouth of a cave whose stone ceiling reaches down from the map's top,
// a wall hanging below it to seven rows above the ground, and a cell-thick
// floor starting past it at that height, the run-up: a jump held to its full
// rise brings the head 7 px into their lowest row and no higher. A player
// who slides down a face from there is still beside it on the next tick,
// when the jump key, let go and pressed again, starts a wall jump; one who
// lets go of the arrow falls 7 px a tick and is past the wall first. So
// only the slide climbs into the nook between the hanging wall and the
// run-up. Every face there ends in that row, and the wall shuts the cave
// above it, so a player falling back out passes under it, too low to
// touch them again. The ground goes on under the run-up to a step down
// into the pit beyond.
// ---------------------------------------------------------------------------
static void BuildNook(void)
{
   Ground(NOOK_COL - 5, RUNUP_COL + 3, PLATFORM_ROW);
   Fill(NOOK_COL + 2, RUNUP_COL + 3, CEILING_ROW + 1, PLATFORM_ROW - 1, MAT_CAVE);   // the cave's back wall
   Fill(NOOK_COL, NOOK_COL + 1, 0, NOOK_FLOOR_ROW, MAT_STONE);                       // the hanging wall
   Fill(NOOK_COL + 2, CAVE_END, 0, CEILING_ROW, MAT_STONE);                          // the ceiling
   Fill(RUNUP_COL, TAKEOFF_COL, NOOK_FLOOR_ROW, NOOK_FLOOR_ROW, MAT_STONE);          // the run-up

   PutBack(NOOK_COL - 4, PLATFORM_ROW - 1, TILE_FLOWERS);
   PutFront(NOOK_COL - 3, PLATFORM_ROW - 1, TILE_FERN);
   PutBack(NOOK_COL - 2, PLATFORM_ROW - 1, TILE_SIGN_UP);
   PutFront(NOOK_COL, 4, TILE_WINDOW);
   PutFront(NOOK_COL + 6, 3, TILE_WINDOW);
   PutFront(NOOK_COL + 13, 5, TILE_WINDOW);
   PutFront(NOOK_COL + 21, 2, TILE_WINDOW);
   PutFront(NOOK_COL + 29, 5, TILE_WINDOW);
   PutFront(NOOK_COL + 36, 3, TILE_WINDOW);
   PutFront(NOOK_COL + 1, 10, TILE_TORCH);
   HangVine(NOOK_COL + 3, CEILING_ROW + 1, 2);
   PutFront(RUNUP_COL + 2, NOOK_FLOOR_ROW - 2, TILE_TORCH);
   PutFront(NOOK_COL + 4, PLATFORM_ROW - 1, TILE_TALL_GRASS);
   HangVine(RUNUP_COL + 1, NOOK_FLOOR_ROW + 1, 2);
   HangVine(RUNUP_COL + 5, NOOK_FLOOR_ROW + 1, 3);
}

// ---------------------------------------------------------------------------
// BuildCavePit
// Under the cave's ceiling, three free rows above the run-up, a pit sixteen
// cells wide to a floor a cell thick whose end, the lip, hangs over open
// air. Every jump here rises only to the ceiling, so every dash jump comes
// down from the same height; the one that starts furthest on, off the
// run-up's ground at its very end, comes down against the lip's face with
// the top of the body a pixel into the lip's row, in time for a wall jump up
// onto it. A dash jump off the run-up's face starts a tick later, 12 px
// further back, and comes down past the lip. The lip lies ten rows above
// the pit's floor, out of reach of any jump from there, and the rock that
// holds the far floor up stands nine cells beyond it, too far for a climber
// under that floor to get round; the ground under the run-up is a step up
// from the pit, the way back to the nook. Past the rock the cave opens onto
// the drop to the goal.
// ---------------------------------------------------------------------------
static void BuildCavePit(void)
{
   Fill(RUNUP_COL + 4, STEM_COL - 1, DASH_PIT_ROW, LEVEL_H - 1, MAT_GRASS);        // the pit's floor
   Fill(RUNUP_COL + 4, STEM_COL - 1, CEILING_ROW + 1, DASH_PIT_ROW - 1, MAT_CAVE);   // the cave's back wall
   Fill(RUNUP_COL + 4, TAKEOFF_COL, NOOK_FLOOR_ROW, NOOK_FLOOR_ROW, MAT_STONE);      // the run-up, on over the pit
   Fill(LIP_COL, CAVE_END, NOOK_FLOOR_ROW, NOOK_FLOOR_ROW, MAT_STONE);               // the far floor, from the lip
   Fill(STEM_COL, CAVE_END, NOOK_FLOOR_ROW + 1, LEVEL_H - 1, MAT_STONE);            // the rock that holds it up
   Fill(STEM_COL, CAVE_END, CEILING_ROW + 1, NOOK_FLOOR_ROW - 1, MAT_CAVE);

   PutFront(TAKEOFF_COL + 3, CEILING_ROW + 1, TILE_VINE_END);
   HangVine(TAKEOFF_COL + 7, CEILING_ROW + 1, 2);
   HangVine(TAKEOFF_COL + 12, CEILING_ROW + 1, 1);
   PutFront(LIP_COL + 2, NOOK_FLOOR_ROW - 2, TILE_TORCH);
   HangVine(LIP_COL + 1, NOOK_FLOOR_ROW + 1, 3);
   HangVine(LIP_COL + 4, NOOK_FLOOR_ROW + 1, 2);
   PutFront(STEM_COL, 16, TILE_TORCH);
   PutFront(STEM_COL + 2, 18, TILE_WINDOW);
   PutFront(STEM_COL + 3, 14, TILE_WINDOW);
   PutFront(RUNUP_COL + 6, DASH_PIT_ROW - 1, TILE_FERN);
   PutFront(TAKEOFF_COL + 5, DASH_PIT_ROW - 1, TILE_TALL_GRASS);
   PlantFrontBush(TAKEOFF_COL + 9, DASH_PIT_ROW);
   PutFront(LIP_COL - 2, DASH_PIT_ROW - 1, TILE_FERN);
   PutFront(LIP_COL + 3, DASH_PIT_ROW - 1, TILE_TALL_GRASS);
   RaisePillar(STEM_COL - 1, DASH_PIT_ROW - 3, DASH_PIT_ROW - 1);
}

// ---------------------------------------------------------------------------
// BuildGoal
// A last step up to the flag, and a stone keep closing the level, with
// wooden platforms up to its roof for whoever wants the view.
// ---------------------------------------------------------------------------
static void BuildGoal(void)
{
   Ground(GOAL_COL, 3 + GOAL_COL, 22);
   Ground(4 + GOAL_COL, 31 + GOAL_COL, 21);
   Fill(25 + GOAL_COL, 31 + GOAL_COL, 12, 20, MAT_STONE);
   Fill(26 + GOAL_COL, 31 + GOAL_COL, 11, 11, MAT_STONE);
   Fill(16 + GOAL_COL, 18 + GOAL_COL, 18, 18, MAT_WOOD);
   Fill(20 + GOAL_COL, 22 + GOAL_COL, 15, 15, MAT_WOOD);

   PutBack(1 + GOAL_COL, 21, TILE_FLOWERS);
   PlantTree(6 + GOAL_COL, 21);
   PutBack(9 + GOAL_COL, 20, TILE_GRASS_TUFT);
   PlantFlag(12 + GOAL_COL, 21);
   PutBack(14 + GOAL_COL, 20, TILE_FLOWERS);
   PlantFrontBush(16 + GOAL_COL, 21);
   PlantBush(20 + GOAL_COL, 21);   // low, so nothing grows into the platforms above
   PutBack(23 + GOAL_COL, 20, TILE_MUSHROOM);
   PutBack(21 + GOAL_COL, 14, TILE_FLOWERS);
   HangVine(17 + GOAL_COL, 19, 1);
   PutBack(27 + GOAL_COL, 10, TILE_GRASS_TUFT);
   PutFront(25 + GOAL_COL, 18, TILE_TORCH);
   PutFront(27 + GOAL_COL, 14, TILE_WINDOW);
   PutFront(29 + GOAL_COL, 17, TILE_WINDOW);
   RaisePillar(24 + GOAL_COL, 16, 20);
}

// ---------------------------------------------------------------------------
// BuildNewLevel
// A level to start from: grass-topped ground under the start, and a stone
// tower two cells wide inside, entered by a door at its foot, climbed by
// wall jumps, the flag on its roof. As in the built-in shaft, the tower's
// left wall rises to the map's top and its right half reaches the map's
// edge, so that the way up is inside, not up the outer face of the wall,
// which wall jumps would climb as well.
// ---------------------------------------------------------------------------
static void BuildNewLevel(void)
{
   Ground(0, NEW_TOWER - 1, NEW_FLOOR);
   Fill(NEW_TOWER, NEW_TOWER + 2, NEW_FLOOR, LevelRows - 1, MAT_STONE);      // the tower's floor
   Fill(NEW_TOWER, NEW_TOWER, 0, NEW_FLOOR - 3, MAT_STONE);                  // the left wall, over the door
   Fill(NEW_TOWER, NEW_TOWER, NEW_FLOOR - 2, NEW_FLOOR - 1, MAT_CAVE);       // the door
   Fill(NEW_TOWER + 1, NEW_TOWER + 2, NEW_ROOF, NEW_FLOOR - 1, MAT_CAVE);   // the dark back wall inside
   Fill(NEW_TOWER + 3, LevelCols - 1, NEW_ROOF, LevelRows - 1, MAT_STONE);  // the right half

   PlantTree(4, NEW_FLOOR);
   PlantBush(7, NEW_FLOOR);
   PutBack(10, NEW_FLOOR - 1, TILE_FLOWERS);
   PlantFrontBush(12, NEW_FLOOR);
   PutBack(NEW_TOWER - 2, NEW_FLOOR - 1, TILE_SIGN_UP);
   PutFront(NEW_TOWER + 1, NEW_FLOOR - 3, TILE_TORCH);
   PutFront(NEW_TOWER + 2, NEW_ROOF + 3, TILE_TORCH);
   PutFront(NEW_TOWER + 5, NEW_ROOF + 4, TILE_WINDOW);
   PlantFlag(NEW_TOWER + 7, NEW_ROOF);
}

static int BaseTile(int material)
{
   switch (material) {
   case MAT_GRASS: return GRASS_BASE;
   case MAT_STONE: return STONE_BASE;
   case MAT_WOOD: return WOOD_BASE;
   default: return CAVE_BASE;
   }
}

// Outside the map the material of the edge goes on, so masses that reach an
// edge show no border there.
static bool SameMaterial(int col, int row, int material)
{
   if (col < 0 || col >= LevelCols || row < 0 || row >= LevelRows)
      return true;
   return Terrain[row][col] == material;
}

// ---------------------------------------------------------------------------
// AutoTile
// in:  a cell of some material
// out: the material's base tile plus the mask of neighbours of the same one
// ---------------------------------------------------------------------------
static int AutoTile(int col, int row)
{
   int material = Terrain[row][col];
   int mask = 0;
   if (SameMaterial(col, row - 1, material))
      mask |= MASK_UP;
   if (SameMaterial(col + 1, row, material))
      mask |= MASK_RIGHT;
   if (SameMaterial(col, row + 1, material))
      mask |= MASK_DOWN;
   if (SameMaterial(col - 1, row, material))
      mask |= MASK_LEFT;
   return BaseTile(material) + mask;
}

// A well-mixed number for a cell, so that what is strewn over the level
// looks scattered and is still the same on every run.
static unsigned CellHash(int col, int row)
{
   unsigned h = (unsigned)col * 0x9E3779B1u ^ (unsigned)row * 0x85EBCA77u;
   h ^= h >> 15;
   h *= 0x2C1B3C6Du;
   h ^= h >> 12;
   h *= 0x297A2D39u;
   return h ^ (h >> 15);
}

// Chances, in hundredths, of the earth variants in a cell of inner earth:
// roots only just under the grass that grows them, the rest deeper down.
static const struct {
   int tile;
   bool underGrass;   // in the cell right below the grass top, or deeper
   int chance;        // hundredths
} EarthChances[] = {
   {TILE_EARTH_ROOTS, true, 22},        {TILE_EARTH_ROOTLETS, true, 18},
   {TILE_EARTH_STONE, false, 5},        {TILE_EARTH_PEBBLES, false, 4},
   {TILE_EARTH_DARK, false, 4},         {TILE_EARTH_DARK_STONE, false, 3},
   {TILE_EARTH_DAMP_L, false, 7},       // with TILE_EARTH_DAMP_R to its right
};

static bool InnerEarth(int col, int row)
{
   return col < LevelCols && Terrain[row][col] == MAT_GRASS &&
          AutoTile(col, row) == GRASS_BASE + MASK_UP + MASK_RIGHT + MASK_DOWN + MASK_LEFT;
}

// ---------------------------------------------------------------------------
// EarthTile
// in:  a cell of inner earth, the tiles already chosen left of and above it
// out: plain inner earth or one of its variants, by the cell's hash; never
//      the variant of the neighbour to its left or above, so none repeats;
//      the left half of a damp patch only where its right half fits
// ---------------------------------------------------------------------------
static int EarthTile(int col, int row, int left, int above)
{
   int plain = GRASS_BASE + MASK_UP + MASK_RIGHT + MASK_DOWN + MASK_LEFT;
   if (left == TILE_EARTH_DAMP_L)
      return TILE_EARTH_DAMP_R;
   bool underGrass = row > 0 && Terrain[row - 1][col] == MAT_GRASS &&
                     (row < 2 || Terrain[row - 2][col] != MAT_GRASS);
   int roll = (int)(CellHash(col, row) % 100);
   for (const auto &e : EarthChances) {
      if (e.underGrass != underGrass)
         continue;
      if (roll >= e.chance) {
         roll -= e.chance;
         continue;
      }
      bool misfit = e.tile == TILE_EARTH_DAMP_L &&
                    (above == TILE_EARTH_DAMP_R || !InnerEarth(col + 1, row));
      return e.tile == left || e.tile == above || misfit ? plain : e.tile;
   }
   return plain;
}

// ---------------------------------------------------------------------------
// ComposeLayers
// The three layers in the engine's order and form: back tiles, collision
// values, front tiles.
// ---------------------------------------------------------------------------
static MapFile ComposeLayers(void)
{
   MapFile map;
   map.width = LevelCols;
   map.height = LevelRows;
   for (int row = 0; row < LevelRows; row++)
      for (int col = 0; col < LevelCols; col++) {
         int material = Terrain[row][col];
         int back = material == MAT_NONE ? BackDecor[row][col] : AutoTile(col, row);
         if (InnerEarth(col, row))
            back = EarthTile(col, row, col > 0 ? map.entity.back() : 0,
                             row > 0 ? map.entity[(row - 1) * LevelCols + col] : 0);
         map.entity.push_back((unsigned char)back);
         map.slope.push_back(Solid(material) ? COLLISION_SOLID : COLLISION_PASSABLE);
         map.foreground.push_back(FrontDecor[row][col]);
      }
   return map;
}

// One layer as Tiled's CSV: tile value v becomes gid first + v, 0 stays 0.
static void WriteLayer(FILE *file, int id, const char *name, const char *extra,
                       const std::vector<unsigned char> &cells, int first)
{
   std::fprintf(file, " <layer id=\"%d\" name=\"%s\" width=\"%d\" height=\"%d\"%s>\n", id, name,
                LevelCols, LevelRows, extra);
   std::fprintf(file, "  <data encoding=\"csv\">\n");
   for (int row = 0; row < LevelRows; row++) {
      for (int col = 0; col < LevelCols; col++) {
         int value = cells[row * LevelCols + col];
         bool last = row == LevelRows - 1 && col == LevelCols - 1;
         std::fprintf(file, "%d%s", value == 0 ? 0 : first + value, last ? "" : ",");
      }
      std::fprintf(file, "\n");
   }
   std::fprintf(file, "</data>\n </layer>\n");
}

// One Tiled object over an area, in the map's pixels (16 a cell, so a world
// pixel is half of one), down to the world pixel bottom when it is given,
// with the properties exit and needs when needs is given: typed by the
// project's enums edge and move, so Tiled offers their values, and in the
// order Tiled saves them.
static void WriteObject(FILE *file, int id, const NamedArea &area, const char *needs = nullptr,
                        const char *exit = nullptr, int bottom = 0)
{
   std::fprintf(file, "  <object id=\"%d\" name=\"%s\"", id, area.name.c_str());
   if (!area.type.empty())
      std::fprintf(file, " type=\"%s\"", area.type.c_str());
   double height = bottom ? bottom * 16.0 / TILE_SIZE - area.row * 16 : area.rows * 16;
   std::fprintf(file, " x=\"%d\" y=\"%d\" width=\"%d\" height=\"%g\"", area.col * 16, area.row * 16,
                area.cols * 16, height);
   if (!needs) {
      std::fprintf(file, "/>\n");
      return;
   }
   std::fprintf(file, ">\n   <properties>\n    <property name=\"exit\" propertytype=\"edge\" value=\"%s\"/>\n", exit);
   std::fprintf(file, "    <property name=\"needs\" propertytype=\"move\" value=\"%s\"/>\n   </properties>\n  </object>\n",
                needs);
}

// The "start" point where the game places its character's feet, whatever
// the map: Tiled shows it, the tools check it stays there.
static void WriteStartObject(FILE *file, int id)
{
   std::fprintf(file, "  <object id=\"%d\" name=\"start\" x=\"%d\" y=\"%d\">\n   <point/>\n  </object>\n", id,
                TOVARICK_START_X * 16 / TILE_SIZE, TOVARICK_START_Y * 16 / TILE_SIZE);
}

// ---------------------------------------------------------------------------
// WriteObjects
// The object layer: one object of type "section" over each stretch, named
// by the stretch (the name is what Tiled labels it with) with the move it
// needs, then the "goal" object at the flag and the "start" point.
// ---------------------------------------------------------------------------
static void WriteObjects(FILE *file, const SectionArea *sections, int count)
{
   std::fprintf(file, " <objectgroup id=\"4\" name=\"objects\">\n");
   int id = 1;
   for (int i = 0; i < count; i++) {
      const SectionArea &section = sections[i];
      WriteObject(file, id++, NamedArea{section.name, "section", section.col0, section.row0,
                                        section.col1 - section.col0 + 1, LevelRows - section.row0},
                  section.needs, section.exit, section.bottom);
   }
   WriteObject(file, id++, Goal);
   WriteStartObject(file, id);
   std::fprintf(file, " </objectgroup>\n");
}

// The tilesets a map names, as paths relative to its folder.
struct TilesetPaths {
   std::string tiles = "tiles.tsx";           // the picture tiles, from gid 1
   std::string collision = "collision.tsx";   // the collision markers, from gid 257
};

// ---------------------------------------------------------------------------
// WriteTmx
// The map in Tiled's format: the picture tile set from gid 1, the collision
// markers from gid 257, and the layers back, collision (half transparent so
// the pictures show through in the editor) and front, then the objects.
// ---------------------------------------------------------------------------
static void WriteTmx(const char *path, const MapFile &map, const SectionArea *sections, int count,
                     const TilesetPaths &tilesets)
{
   FILE *file = std::fopen(path, "w");
   if (!file)
      Fail(std::string(path) + ": cannot write");
   std::fprintf(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
   std::fprintf(file,
                "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" "
                "renderorder=\"right-down\" width=\"%d\" height=\"%d\" tilewidth=\"16\" "
                "tileheight=\"16\" infinite=\"0\" nextlayerid=\"5\" nextobjectid=\"%d\">\n",
                LevelCols, LevelRows, count + 3);
   std::fprintf(file, " <tileset firstgid=\"1\" source=\"%s\"/>\n", tilesets.tiles.c_str());
   std::fprintf(file, " <tileset firstgid=\"257\" source=\"%s\"/>\n", tilesets.collision.c_str());
   WriteLayer(file, 1, "back", "", map.entity, 1);
   WriteLayer(file, 2, "collision", " opacity=\"0.5\"", map.slope, 257);
   WriteLayer(file, 3, "front", "", map.foreground, 1);
   WriteObjects(file, sections, count);
   std::fprintf(file, "</map>\n");
   if (std::fclose(file) != 0)
      Fail(std::string(path) + ": cannot write");
}

static void WriteMap(const char *path, const MapFile &map)
{
   std::vector<unsigned char> bytes = EncodeMapFile(map);
   FILE *file = std::fopen(path, "wb");
   if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
       std::fclose(file) != 0)
      Fail(std::string(path) + ": cannot write");
}

// ---------------------------------------------------------------------------
// NewLevelTilesets
// in:  the path of a new level, whose folder exists
// out: the tilesets it names, relative to its folder: tiles.tsx and
//      collision.tsx beside it when both are there (a level in assets/, or
//      beside a copy of the art), else those of this source tree's assets/,
//      as a path that leads there from the level's folder (../assets/...)
// ---------------------------------------------------------------------------
static TilesetPaths NewLevelTilesets(const std::string &level)
{
   namespace fs = std::filesystem;
   TilesetPaths paths;
   std::error_code failure;
   fs::path folder = fs::absolute(level, failure).parent_path();
   auto both = [&](const fs::path &dir) {
      return fs::is_regular_file(dir / paths.tiles, failure) && fs::is_regular_file(dir / paths.collision, failure);
   };
   if (both(folder))
      return paths;
   fs::path assets = LEDGE_ASSETS_DIR;
   if (!both(assets))
      Fail(level + ": no tiles.tsx and collision.tsx beside it, nor in " + assets.string());
   fs::path way = fs::weakly_canonical(assets, failure).lexically_relative(fs::weakly_canonical(folder, failure));
   if (way.empty())
      way = fs::weakly_canonical(assets, failure);
   paths.tiles = (way / paths.tiles).generic_string();
   paths.collision = (way / paths.collision).generic_string();
   return paths;
}

// ---------------------------------------------------------------------------
// WriteNewLevel
// A new level at path, its folder made when it is missing; a file already
// there is kept unless force is set, since it may be a level's only copy.
// ---------------------------------------------------------------------------
static void WriteNewLevel(const std::string &path, bool force)
{
   namespace fs = std::filesystem;
   std::error_code failure;
   if (fs::exists(fs::symlink_status(path, failure)) && !force)
      Fail(path + ": already there; give --force to replace it with a new level");
   fs::path folder = fs::absolute(path, failure).parent_path();
   fs::create_directories(folder, failure);
   if (failure)
      Fail(folder.string() + ": cannot make the folder: " + failure.message());
   TilesetPaths tilesets = NewLevelTilesets(path);
   LevelCols = NEW_W;
   LevelRows = NEW_H;
   BuildNewLevel();
   WriteTmx(path.c_str(), ComposeLayers(), NewSections, int(std::size(NewSections)), tilesets);
   std::printf("ledge-levelgen: %s: a new level of %dx%d cells, its tilesets %s and %s\n", path.c_str(), NEW_W,
               NEW_H, tilesets.tiles.c_str(), tilesets.collision.c_str());
   if (tilesets.tiles != TilesetPaths().tiles)
      std::printf("ledge-levelgen: the preview takes the art from the map's folder: keep the map in assets/, or "
                  "copy the art beside it\n");
}

// The built-in level, section by section.
static MapFile LayOutBuiltInLevel(void)
{
   BuildStartHill();
   BuildMeadow();
   BuildLedge();
   BuildShaft();
   BuildPlateau();
   BuildGap();
   BuildHideout();
   BuildChasm();
   BuildPlatform();
   BuildNook();
   BuildCavePit();
   BuildGoal();
   return ComposeLayers();
}

static int Usage(void)
{
   std::fprintf(stderr, "usage: ledge-levelgen LEVEL.tmx [LEVEL.map]\n"
                        "       ledge-levelgen --new LEVEL.tmx [--force]\n");
   return 2;
}

// ---------------------------------------------------------------------------
// main
// Lay the built-in level out and write it, or write a new level.
// ---------------------------------------------------------------------------
int main(int argc, char **argv)
{
   bool fresh = false, force = false;
   std::vector<const char *> files;
   for (int i = 1; i < argc; i++) {
      if (std::strcmp(argv[i], "--new") == 0)
         fresh = true;
      else if (std::strcmp(argv[i], "--force") == 0)
         force = true;
      else if (argv[i][0] == '-' && argv[i][1] != 0)
         return Usage();
      else
         files.push_back(argv[i]);
   }
   if (fresh) {
      if (files.size() != 1)
         return Usage();
      WriteNewLevel(files[0], force);
      return 0;
   }
   if (force || files.empty() || files.size() > 2)
      return Usage();
   MapFile map = LayOutBuiltInLevel();
   WriteTmx(files[0], map, Sections, int(std::size(Sections)), TilesetPaths());
   if (files.size() == 2)
      WriteMap(files[1], map);
   return 0;
}
