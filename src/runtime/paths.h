// Where the game's data files live, relative to the working directory.
#pragma once

#define DATA_DIR "./data/"                                  // every data path starts with this

static const char *const LevelMapPath = DATA_DIR "levels/level1.map";     // the level map
static const char *const TileSetPath = DATA_DIR "levels/level0.tle";      // the tile set
static const char *const BackgroundPath = DATA_DIR "levels/level0.pcx";   // the background picture
