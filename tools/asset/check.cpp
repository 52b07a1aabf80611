#include "asset/check.h"

#include <allegro.h>

#include <cerrno>
#include <cstdlib>

#include "asset/files.h"
#include "game/screen.h"
#include "level/map.h"
#include "level/tiles.h"
#include "runtime/paths.h"
#include "sprites/animation.h"

// The library's system driver is set once it is installed; the tests and
// the converter may both ask for it in one process.
std::string StartLibrary(void)
{
   if (!system_driver && install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
      return std::string("cannot start the game library: ") + allegro_error;
   set_color_depth(16);
   return "";
}

// Adds a non-empty fault to the list.
static void Note(std::vector<std::string> &faults, const std::string &fault)
{
   if (!fault.empty())
      faults.push_back(fault);
}

// ---------------------------------------------------------------------------
// CheckDataDir
// in:  a directory laid out as the game's ./data/; the library installed
// out: one line for each file the game would refuse: the map, the tile set,
//      the background picture, and each sprite set (which must also hold
//      every frame its animation uses)
// ---------------------------------------------------------------------------
std::vector<std::string> CheckDataDir(const std::string &dir)
{
   std::vector<std::string> faults;
   MapFile map;
   Note(faults, ReadMapFile(DataPathIn(dir, LevelMapPath).c_str(), map));
   std::vector<unsigned char> rgb;
   Note(faults, ReadTileSetFile(DataPathIn(dir, TileSetPath).c_str(), rgb));
   std::string error;
   BITMAP *picture = ReadBackgroundPicture(DataPathIn(dir, BackgroundPath).c_str(), error);
   if (picture)
      destroy_bitmap(picture);
   Note(faults, error);
   for (const AnimationFile &row : TovarickFiles) {
      std::string path = DataPathIn(dir, row.path);
      SpriteSetFile set;
      error = ReadSpriteSetFile(path.c_str(), set);
      if (error.empty())
         error = CheckFramesUsed(path.c_str(), set.lastframe, row.lastframe);
      Note(faults, error);
   }
   return faults;
}
