#include "asset/build.h"

#include "asset/check.h"
#include "asset/files.h"
#include "asset/pcx.h"
#include "asset/sheets.h"
#include "asset/tmx.h"
#include "runtime/paths.h"
#include "sprites/animation.h"

// Adds a non-empty fault to the list.
static void Note(std::vector<std::string> &faults, const std::string &fault)
{
   if (!fault.empty())
      faults.push_back(fault);
}

// Converts one source into the file out, making its directory first.
static std::string ConvertInto(const std::string &out, std::string (*convert)(const char *, const char *),
                               const std::string &source)
{
   std::string error = MakeParentDirs(out);
   if (error.empty())
      error = convert(source.c_str(), out.c_str());
   return error;
}

static std::string ConvertLevel(const char *tmxpath, const char *mappath)
{
   return ConvertTmxToMap(tmxpath, mappath, TmxLayerNames());
}

// ---------------------------------------------------------------------------
// BuildDataDir
// in:  the sources' directory (level1.tmx, tiles.png, background.png,
//      tovarick/<name>.png) and the data directory to write
// out: the faults of every conversion; when there are none, those of
//      CheckDataDir on the result. A strip's frame count is the number of
//      frames its animation uses, from the game's own table.
// ---------------------------------------------------------------------------
std::vector<std::string> BuildDataDir(const std::string &sources, const std::string &dir)
{
   std::string from = sources.empty() || sources.back() == '/' ? sources : sources + "/";
   std::vector<std::string> faults;
   Note(faults, ConvertInto(DataPathIn(dir, LevelMapPath), ConvertLevel, from + LevelSource));
   Note(faults, ConvertInto(DataPathIn(dir, TileSetPath), ConvertPngToTileSet, from + TileSheetSource));
   Note(faults, ConvertInto(DataPathIn(dir, BackgroundPath), ConvertPngToPcx, from + BackgroundSource));
   for (const AnimationFile &row : TovarickFiles) {
      std::string out = DataPathIn(dir, row.path);
      std::string strip = from + StripDirSource + BaseName(row.path) + ".png";
      std::string error = MakeParentDirs(out);
      if (error.empty())
         error = ConvertPngToSpriteSet(strip.c_str(), out.c_str(), row.lastframe + 1);
      Note(faults, error);
   }
   if (!faults.empty())
      return faults;
   return CheckDataDir(dir);
}
