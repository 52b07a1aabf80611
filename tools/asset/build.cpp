#include "asset/build.h"

#include <utility>

#include "asset/check.h"
#include "asset/files.h"
#include "asset/pcx.h"
#include "asset/sheets.h"
#include "asset/tmx.h"
#include "game/screen.h"
#include "runtime/paths.h"
#include "sprites/animation.h"

// The level: the map's three layers as a map file; others gets the
// external tileset files the map names, as its reader finds them, and the
// template files its objects use; objects what the map's objects warn of,
// goal its goal object and solid its solid tiles. None of those is the
// game's data, so a map whose objects cannot be read has no starts and a
// goal that holds the fault rather than a fault of the build.
static std::string ConvertLevel(const std::string &path, std::vector<unsigned char> &bytes,
                                std::vector<std::string> &others, BuiltData &data)
{
   MapFile map;
   std::string error = ReadTmxMap(path.c_str(), TmxLayerNames(), map, &others, &data.solid);
   if (error.empty())
      bytes = EncodeMapFile(map);
   if (error.empty()) {
      ReadTiledNotes(path.c_str(), data.objects);
      others.insert(others.end(), data.objects.templates.begin(), data.objects.templates.end());
      ReachMarks marks;
      data.goal.fault = ReadTiledMarks(path.c_str(), marks);
      data.goal.marked = marks.hasgoal;
      data.goal.rect = marks.goal;
   }
   return error;
}

static std::string ConvertTileSheet(const std::string &path, std::vector<unsigned char> &bytes)
{
   RgbaImage sheet;
   std::string error = ReadPngFile(path.c_str(), sheet);
   if (error.empty())
      error = SheetToTileSet(path.c_str(), sheet, bytes);
   return error;
}

// A picture too small for the background is the PNG's fault, found before
// the PCX made of it would be refused by the game.
static std::string ConvertBackground(const std::string &path, std::vector<unsigned char> &bytes)
{
   RgbaImage picture;
   std::string error = ReadPngFile(path.c_str(), picture);
   if (error.empty())
      error = CheckBackgroundSize(path.c_str(), picture.width, picture.height);
   if (error.empty())
      error = EncodePcx(path.c_str(), picture, bytes);
   return error;
}

// A strip holds as many frames as its animation uses, from the game's own table.
static std::string ConvertStrip(const std::string &path, int frames, std::vector<unsigned char> &bytes)
{
   RgbaImage strip;
   SpriteSetFile set;
   std::string error = ReadPngFile(path.c_str(), strip);
   if (error.empty())
      error = StripToSpriteSet(path.c_str(), strip, frames, set);
   if (error.empty())
      bytes = EncodeSpriteSetFile(set);
   return error;
}

// Converts one source into the data file at gamepath, kept only when it converted.
static void Convert(const char *gamepath, const std::string &source, const std::string &error,
                    std::vector<unsigned char> &bytes, BuiltData &data, std::vector<std::string> &faults)
{
   data.read.push_back(source);
   if (!error.empty()) {
      faults.push_back(error);
      return;
   }
   data.files.push_back({gamepath, source, std::move(bytes)});
}

// ---------------------------------------------------------------------------
// ConvertSources
// in:  the level's map and the directory of its art (tiles.png,
//      background.png, tovarick/<name>.png)
// out: data holding every data file that converted and every source file
//      read; the faults of those that did not convert
// ---------------------------------------------------------------------------
std::vector<std::string> ConvertSources(const std::string &map, const std::string &artdir, BuiltData &data)
{
   std::string from = artdir.empty() || artdir.back() == '/' ? artdir : artdir + "/";
   std::vector<std::string> faults;
   std::vector<unsigned char> bytes;
   data = BuiltData();
   std::vector<std::string> others;
   std::string error = ConvertLevel(map, bytes, others, data);
   Convert(LevelMapPath, map, error, bytes, data, faults);
   data.read.insert(data.read.end(), others.begin(), others.end());
   std::string sheet = from + TileSheetSource;
   error = ConvertTileSheet(sheet, bytes);
   Convert(TileSetPath, sheet, error, bytes, data, faults);
   std::string picture = from + BackgroundSource;
   error = ConvertBackground(picture, bytes);
   Convert(BackgroundPath, picture, error, bytes, data, faults);
   for (const AnimationFile &row : TovarickFiles) {
      std::string strip = from + StripDirSource + BaseName(row.path) + ".png";
      error = ConvertStrip(strip, row.lastframe + 1, bytes);
      Convert(row.path, strip, error, bytes, data, faults);
   }
   return faults;
}

const BuiltFile *FindBuiltFile(const BuiltData &data, const char *gamepath)
{
   for (const BuiltFile &file : data.files) {
      if (file.gamepath == gamepath)
         return &file;
   }
   return nullptr;
}

// ---------------------------------------------------------------------------
// BuildDataDir
// in:  the level's map (whatever its name, it becomes the game's one level),
//      the directory of the art beside it and the data directory to write
// out: the faults of every conversion, or the first write that failed; when
//      there are none, those of CheckDataDir on the result, and in warnings
//      what check of the result with --map map warns. The build is all or
//      nothing: a source that does not convert writes no file, and a write
//      that fails (a full disk, a folder that cannot be written) leaves every
//      data file as it was, so dir keeps the last good build.
// ---------------------------------------------------------------------------
std::vector<std::string> BuildDataDir(const std::string &map, const std::string &sources, const std::string &dir,
                                      std::vector<std::string> &warnings)
{
   std::string from = sources.empty() || sources.back() == '/' ? sources : sources + "/";
   BuiltData data;
   warnings.clear();
   std::vector<std::string> faults = ConvertSources(map, from, data);
   if (!faults.empty())
      return faults;   // nothing is written: the data stays the last good build
   std::vector<OutputFile> outputs;
   for (const BuiltFile &file : data.files)
      outputs.push_back({DataPathIn(dir, file.gamepath.c_str()), &file.bytes});
   std::string error = WriteFilesAtomically(outputs);
   if (!error.empty())
      return {error};
   warnings = WarnDataDir(dir);
   std::vector<std::string> objects = WarnObjects(map, data.objects);
   warnings.insert(warnings.end(), objects.begin(), objects.end());
   std::vector<std::string> ground = WarnBuiltGround(data);
   warnings.insert(warnings.end(), ground.begin(), ground.end());
   warnings = LimitWarnings(warnings);
   return CheckDataDir(dir);
}
