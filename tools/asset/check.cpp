#include "asset/check.h"

#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "asset/files.h"
#include "asset/ground.h"
#include "asset/units.h"
#include "game/screen.h"
#include "level/map.h"
#include "level/tiles.h"
#include "players/collision.h"
#include "players/player.h"
#include "runtime/fatal.h"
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

// ---------------------------------------------------------------------------
// WarnStartPosition
// in:  a checked map
// out: a warning when character 0's body, placed as the game places it,
//      lies partly outside the map or overlaps a solid cell; else "".
//      The map is put in place of the level's grid for the question and the
//      grid and player slot 0 are put back afterwards.
// ---------------------------------------------------------------------------
static std::string WarnStartPosition(const std::string &path, MapFile &map)
{
   int savedw = mapxsize, savedh = mapysize;
   unsigned char *saved[3] = {EntityLayer, SlopeTable, ForegroundLayer};
   Player savedplayer = Players[0];
   mapxsize = map.width;
   mapysize = map.height;
   EntityLayer = map.entity.data();
   SlopeTable = map.slope.data();
   ForegroundLayer = map.foreground.data();
   SetupPlayerInfo();
   SetCharacter(0, CHAR_TOVARICK);
   const Player &p = Players[0];
   int left = p.x - p.info.width / 2, right = p.x + p.info.width / 2 - 1;
   int top = p.y - p.info.height + 1, bottom = p.y;
   std::string at = "the character starts with its feet at " + FormatPosition(p.x, p.y) + ", where its body ";
   std::string warning;
   if (left < 0 || top < 0 || int64_t(right) >= int64_t(map.width) * TILE_SIZE ||
       int64_t(bottom) >= int64_t(map.height) * TILE_SIZE)
      warning = "warning: " + path + ": " + at + "lies outside the " + std::to_string(map.width) +
                "x" + std::to_string(map.height) + " map";
   else if (CollisionAt(0, p.x, p.y))
      warning = "warning: " + path + ": " + at + "overlaps a solid cell: it cannot move";
   Players[0] = savedplayer;
   mapxsize = savedw;
   mapysize = savedh;
   EntityLayer = saved[0];
   SlopeTable = saved[1];
   ForegroundLayer = saved[2];
   return warning;
}

// The start and the map's size: what a map that loads may still get wrong.
static void WarnMap(const std::string &path, MapFile &map, std::vector<std::string> &warnings)
{
   Note(warnings, WarnStartPosition(path, map));
   if (map.width < VIEW_COLS || map.height < VIEW_ROWS)
      warnings.push_back("warning: " + path + ": the map is " + std::to_string(map.width) + "x" +
                         std::to_string(map.height) +
                         " cells, smaller than the screen's 20x15: the view shows cells beyond its edges");
}

static std::string Pixels(int count)
{
   return std::to_string(count) + (count == 1 ? " pixel" : " pixels");
}

// A frame of another size than its animation's box is drawn from the box's
// top-left corner: its bottom row and centre column land off the player's
// feet and centre.
static std::string WarnFrameSize(const std::string &path, const SpriteSetFile &set,
                                 const AnimationFile &row)
{
   int across = set.width / 2 - row.drawwidth / 2;
   int down = set.height - row.drawheight;
   if (across == 0 && down == 0)
      return "";
   return "warning: " + path + ": frames are " + std::to_string(set.width) + "x" +
          std::to_string(set.height) + ", the animation's drawing box " +
          std::to_string(row.drawwidth) + "x" + std::to_string(row.drawheight) +
          ": they are drawn " + Pixels(across < 0 ? -across : across) + " " +
          (across < 0 ? "left" : "right") + " and " + Pixels(down < 0 ? -down : down) + " " +
          (down < 0 ? "above" : "below") + " the player's position";
}

// ---------------------------------------------------------------------------
// WarnDataDir
// in:  a directory laid out as the game's ./data/; the library installed
// out: one "warning:" line for each thing that loads but plays wrong: the
//      character starting outside the map or in a solid cell, a map smaller
//      than the screen, a sprite set drawn misplaced. Files with faults are
//      left to CheckDataDir.
// ---------------------------------------------------------------------------
std::vector<std::string> WarnDataDir(const std::string &dir)
{
   std::vector<std::string> warnings;
   std::string mappath = DataPathIn(dir, LevelMapPath);
   MapFile map;
   if (ReadMapFile(mappath.c_str(), map).empty())
      WarnMap(mappath, map, warnings);
   for (const AnimationFile &row : TovarickFiles) {
      std::string path = DataPathIn(dir, row.path);
      SpriteSetFile set;
      if (ReadSpriteSetFile(path.c_str(), set).empty())
         Note(warnings, WarnFrameSize(path, set, row));
   }
   return warnings;
}

// ---------------------------------------------------------------------------
// WarnStartObjects
// The game places its character by its own rule, whatever the map says: an
// object named start marks that place for the level maker, and one that
// stands anywhere else promises a start the game never makes.
// ---------------------------------------------------------------------------
std::vector<std::string> WarnStartObjects(const std::string &map, const std::vector<MarkedPoint> &starts)
{
   std::vector<std::string> warnings;
   for (const MarkedPoint &start : starts) {
      if (start.x == TOVARICK_START_X && start.y == TOVARICK_START_Y)
         continue;
      warnings.push_back("warning: " + map + ": object " + EscapeText(ExcerptText(start.id)) +
                         " (\"start\") is at " + FormatPosition(start.x, start.y) +
                         ", but the game always starts the character with its feet at " +
                         FormatPosition(TOVARICK_START_X, TOVARICK_START_Y) +
                         " and cannot move its start: put the object there");
   }
   return warnings;
}

std::vector<std::string> WarnBuiltGround(const BuiltData &data)
{
   const BuiltFile *level = FindBuiltFile(data, LevelMapPath);
   MapFile map;
   if (!level || !ParseMapFile(level->source.c_str(), level->bytes, map).empty())
      return {};
   return WarnGround(level->source, map, data.solid);
}

// ---------------------------------------------------------------------------
// WarnNearSections
// An object whose type is nearly "section" is taken for no section, so no
// check of the sections sees it, and nothing else would say so.
// ---------------------------------------------------------------------------
std::vector<std::string> WarnNearSections(const std::string &map, const std::vector<NearSection> &near)
{
   std::vector<std::string> warnings;
   for (const NearSection &object : near)
      warnings.push_back("warning: " + map + ": object " + EscapeText(ExcerptText(object.id)) + " (" +
                         EscapeText(QuoteText(object.name)) + ") " + (object.bytype ? "has the type " : "is named ") +
                         EscapeText(QuoteText(object.word)) + ", not \"section\": it is not taken as a section" +
                         (object.bytype ? "" : "; give it the type section"));
   return warnings;
}

std::vector<std::string> WarnObjects(const std::string &map, const ObjectNotes &notes)
{
   std::vector<std::string> warnings = WarnStartObjects(map, notes.starts);
   std::vector<std::string> near = WarnNearSections(map, notes.nearsections);
   warnings.insert(warnings.end(), near.begin(), near.end());
   return warnings;
}

// A level with a hundred thousand start objects would otherwise warn of
// each: past the first lines, the rest are only counted.
std::vector<std::string> LimitWarnings(std::vector<std::string> warnings)
{
   if (warnings.size() <= MAX_FAULT_LINES)
      return warnings;
   size_t more = warnings.size() - MAX_FAULT_LINES;
   warnings.resize(MAX_FAULT_LINES);
   warnings.push_back("warning: and " + std::to_string(more) + " more warnings");
   return warnings;
}

// ---------------------------------------------------------------------------
// WarnBuiltData
// in:  a build in memory; the library installed
// out: the warnings WarnDataDir, WarnObjects and WarnBuiltGround give for
//      it, each naming the source the level maker edits: the map, or the
//      strip
// ---------------------------------------------------------------------------
std::vector<std::string> WarnBuiltData(const BuiltData &data)
{
   std::vector<std::string> warnings;
   const BuiltFile *level = FindBuiltFile(data, LevelMapPath);
   MapFile map;
   if (level && ParseMapFile(level->source.c_str(), level->bytes, map).empty())
      WarnMap(level->source, map, warnings);
   for (const AnimationFile &row : TovarickFiles) {
      const BuiltFile *file = FindBuiltFile(data, row.path);
      SpriteSetFile set;
      if (file && ParseSpriteSetFile(file->source.c_str(), file->bytes, set).empty())
         Note(warnings, WarnFrameSize(file->source, set, row));
   }
   if (level) {
      std::vector<std::string> objects = WarnObjects(level->source, data.objects);
      warnings.insert(warnings.end(), objects.begin(), objects.end());
   }
   std::vector<std::string> ground = WarnBuiltGround(data);
   warnings.insert(warnings.end(), ground.begin(), ground.end());
   return LimitWarnings(warnings);
}
