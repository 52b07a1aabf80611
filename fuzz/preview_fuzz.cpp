// The preview's load of a whole source folder: one fuzzed input holds any of
// a level's source files (its map, TMX or JSON, its tilesets, its pictures),
// the built-in sources stand in for the others, and the folder is loaded as
// the preview loads it after a save, in memory and headless. Either the level
// goes into the engine (its map as the converter reads the same file, its
// files whole documents, the fast frame the plain one), or the engine keeps
// the level of the last good load and every fault is named: printable lines,
// each naming a file of the folder, a picture the input left out among them.
//
// The input is a list of files, each after a line "--- NAME" (NAME one of
// SourceNames); "--- -NAME" leaves that file out of the folder. Text before
// the first such line, and files of other names, are not used.
#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "asset/build.h"
#include "asset/files.h"
#include "asset/jsonmap.h"
#include "game/screen.h"
#include "level/camera.h"
#include "level/map.h"
#include "level/tiles.h"
#include "players/player.h"
#include "preview/reload.h"
#include "runtime/buffer.h"
#include "sprites/animation.h"
#include "support.h"
#include "tiledfuzz.h"

enum { MOST_LINES = 21 + 10 };   // the map's twenty faults and "and N more", and one line for each other source

static const char Marker[] = "--- ";   // starts the line that names a file
static const char *const TmxMap = LevelSource;   // the map the preview is started on
static const char JsonMap[] = "level1.tmj";         // the map in its place when the input gives one

static std::vector<std::string> SourceNames;            // every file the input may give, relative to the folder
static std::map<std::string, std::string> BuiltIn;      // the built-in sources' files, by name
static const char FolderName[] = "sources";             // the sources' folder in the temporary directory
static std::string Folder;                               // its path

// One file of the input: its bytes, or left out.
struct GivenFile {
   bool missing;
   std::string bytes;
};

// The level, tilesets and pictures the preview reads beside a map.
static void ListSourceNames(void)
{
   SourceNames = {TmxMap, JsonMap, "tiles.tsx", "tiles.tsj", "collision.tsx", "collision.tsj",
                  TileSheetSource, BackgroundSource};
   for (const AnimationFile &row : TovarickFiles)
      SourceNames.push_back(std::string(StripDirSource) + BaseName(row.path) + ".png");
}

// Pictures end in .png; every other source is a Tiled file.
static bool IsPicture(const std::string &name)
{
   return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

static bool IsSourceName(const std::string &name)
{
   for (const std::string &known : SourceNames) {
      if (known == name)
         return true;
   }
   return false;
}

// The files of the input, by name; the line break before a marker's line
// belongs to the marker.
static std::map<std::string, GivenFile> SplitInput(const uint8_t *data, size_t size)
{
   std::map<std::string, GivenFile> files;
   const std::string text = "\n" + std::string((const char *)data, size);
   const std::string marker = std::string("\n") + Marker;
   size_t at = text.find(marker);
   while (at != std::string::npos) {
      size_t namestart = at + marker.size();
      size_t nameend = std::min(text.find('\n', namestart), text.size());
      size_t next = nameend < text.size() ? text.find(marker, nameend) : std::string::npos;
      size_t start = std::min(nameend + 1, text.size());
      size_t end = next == std::string::npos ? text.size() : std::max(next, start);
      std::string name = text.substr(namestart, nameend - namestart);
      bool missing = !name.empty() && name[0] == '-';
      if (missing)
         name.erase(0, 1);
      if (IsSourceName(name))
         files[name] = {missing, text.substr(start, end - start)};
      at = next;
   }
   return files;
}

// Writes the folder afresh: each source as the input gives it, else the
// built-in one when there is one, none when the input leaves it out.
static void WriteFolder(const std::map<std::string, GivenFile> &files)
{
   std::error_code ignored;
   std::filesystem::remove_all(Folder, ignored);
   std::filesystem::create_directories(Folder + "/" + StripDirSource, ignored);
   for (const std::string &name : SourceNames) {
      auto given = files.find(name);
      auto builtin = BuiltIn.find(name);
      if (given != files.end() && !given->second.missing)
         WriteFuzzText(FolderName + ("/" + name), given->second.bytes);
      else if (given == files.end() && builtin != BuiltIn.end())
         WriteFuzzText(FolderName + ("/" + name), builtin->second);
   }
}

// What the engine holds of the level, to tell whether a load changed it.
struct EngineLevel {
   unsigned char *back;
   BITMAP *tile, *picture, *frame;
   int width, height, x;
   bool operator==(const EngineLevel &other) const
   {
      return back == other.back && tile == other.tile && picture == other.picture && frame == other.frame &&
             width == other.width && height == other.height && x == other.x;
   }
};

static EngineLevel LookAtEngine(void)
{
   return {EntityLayer, TileBay[1], background, TovarickFiles[0].animation->sprites.frames[0],
           mapxsize, mapysize, Players[0].x};
}

// Buffer after composing the frame one way.
UNTRACED static std::vector<uint16_t> Compose(void (*compose)(void))
{
   clear_to_color(Buffer, 0x5A5A);
   compose();
   std::vector<uint16_t> rows(size_t(SCREEN_W_PIXELS) * SCREEN_H_PIXELS);
   for (int y = 0; y < SCREEN_H_PIXELS; y++)
      std::memcpy(&rows[size_t(y) * SCREEN_W_PIXELS], Buffer->line[y], SCREEN_W_PIXELS * 2);
   return rows;
}

UNTRACED static bool SameLayer(const unsigned char *layer, const std::vector<unsigned char> &plane)
{
   return std::memcmp(layer, plane.data(), plane.size()) == 0;
}

// ---------------------------------------------------------------------------
// ExpectInstalled
// A load without faults: the engine holds the map the converter makes of
// the same file, which keeps the level's rules; the map and the tilesets
// the input gave are whole documents; the fast frame is the plain one.
// ---------------------------------------------------------------------------
static void ExpectInstalled(const std::string &mappath, const std::map<std::string, GivenFile> &files)
{
   ExpectTrue(Preview.fault.empty(), "a load without faults leaves a fault: " + Preview.fault);
   MapFile map;
   ExpectTrue(ExpectConversion(mappath, map), "a folder loads whose map does not convert");
   ExpectTrue(map.width == mapxsize && map.height == mapysize && SameLayer(EntityLayer, map.entity) &&
                 SameLayer(SlopeTable, map.slope) && SameLayer(ForegroundLayer, map.foreground),
              "the engine holds another map than the converter makes of " + mappath);
   for (const auto &file : files) {
      std::string path = Folder + "/" + file.first;
      bool read = false;
      for (const std::string &watched : Preview.watch.paths)
         read = read || watched == path;
      if (!IsPicture(file.first) && read && !file.second.missing)
         ExpectWholeDocument((const uint8_t *)file.second.bytes.data(), file.second.bytes.size(),
                             IsJsonName(file.first), path);
   }
   SetCharacter(0, 0);
   camerax = cameray = 0;
   ExpectTrue(Compose(ComposeFrame) == Compose(ComposeFrameFast), "after a load the fast frame is not the plain one");
}

// ---------------------------------------------------------------------------
// ExpectRefused
// A load with faults: the engine as it was, every fault on printable lines
// that each name a file of the folder, and each picture the input left out
// named among them.
// ---------------------------------------------------------------------------
static void ExpectRefused(const std::vector<std::string> &faults, const EngineLevel &before,
                          const std::map<std::string, GivenFile> &files)
{
   ExpectTrue(LookAtEngine() == before, "a load with faults changed the engine");
   ExpectTrue(Preview.fault == FaultLines(faults), "the preview's fault is not every fault: " + Preview.fault);
   ExpectMessage(Preview.fault, MOST_LINES);
   std::string lines = "\n" + Preview.fault;
   for (size_t at = 0; at != std::string::npos; at = lines.find('\n', at + 1))
      ExpectTrue(lines.compare(at + 1, Folder.size() + 1, Folder + "/") == 0,
                 "a line of the faults names no file of the folder: " + Preview.fault);
   for (const auto &file : files) {
      if (IsPicture(file.first) && file.second.missing)
         ExpectTrue(lines.find("\n" + Folder + "/" + file.first + ": ") != std::string::npos,
                    "a missing " + file.first + " is not named: " + Preview.fault);
   }
}

// The engine's level goes at exit, the frames with their fast forms, whose
// table goes before the leak check does.
static void ReleaseLevel(void)
{
   for (const AnimationFile &row : TovarickFiles) {
      DestroySpriteSet(row.animation->sprites);
      row.animation->sprites = SpriteSet{};
   }
}

// The built-in sources in memory, and one good load of them, so that the
// engine holds a level before the first input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   StartFuzzLibrary();
   ListSourceNames();
   std::filesystem::path assets = std::filesystem::path(LEDGE_SOURCE_DIR) / "assets";
   for (const std::string &name : SourceNames) {
      std::vector<unsigned char> bytes;
      if (ReadSourceFile((assets / name).c_str(), 1 << 24, "a built-in source", bytes).empty())
         BuiltIn[name] = std::string(bytes.begin(), bytes.end());
   }
   Folder = FuzzPath(FolderName);
   WriteFolder({});
   SetupPlayerInfo();
   OpenSources(Folder + "/" + TmxMap);
   std::vector<std::string> faults = LoadSources();
   ExpectTrue(faults.empty(), "the built-in sources do not load: " + Preview.fault);
   std::atexit(ReleaseLevel);
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   std::map<std::string, GivenFile> files = SplitInput(data, size);
   WriteFolder(files);
   auto json = files.find(JsonMap);
   std::string map = Folder + "/" + (json != files.end() && !json->second.missing ? JsonMap : TmxMap);
   SetCharacter(0, 0);
   EngineLevel before = LookAtEngine();
   OpenSources(map);
   std::vector<std::string> faults = LoadSources();
   if (faults.empty())
      ExpectInstalled(map, files);
   else
      ExpectRefused(faults, before, files);
   return 0;
}
