#include "preview/install.h"

#include <allegro.h>

#include <utility>

#include "game/screen.h"
#include "level/map.h"
#include "level/tiles.h"
#include "runtime/buffer.h"
#include "runtime/paths.h"
#include "sprites/animation.h"
#include "sprites/frameruns.h"

// Everything a build puts into the engine, made before any of it is used.
struct LevelObjects {
   MapFile map;
   BITMAP *tiles[TILE_COUNT] = {};
   BITMAP *background = nullptr;
   Animation animations[TOVARICK_ANIMATIONS] = {};
};

// The built file the game reads at gamepath; fault set when the build lacks it.
static const BuiltFile *Need(const BuiltData &data, const char *gamepath, std::string &fault)
{
   const BuiltFile *file = FindBuiltFile(data, gamepath);
   if (!file && fault.empty())
      fault = std::string(gamepath) + ": not made by the build";
   return file;
}

static std::string MakeTiles(const BuiltFile &file, LevelObjects &made)
{
   std::vector<unsigned char> rgb;
   std::string fault = ParseTileSetFile(file.source.c_str(), file.bytes, rgb);
   if (fault.empty())
      fault = MakeTileBay(file.source.c_str(), rgb, made.tiles);
   return fault;
}

static std::string MakeCharacter(const BuiltFile &file, const AnimationFile &row, Animation &anim)
{
   SpriteSetFile parsed;
   std::string fault = ParseSpriteSetFile(file.source.c_str(), file.bytes, parsed);
   if (fault.empty())
      fault = MakeAnimation(file.source.c_str(), row, parsed, anim);
   if (fault.empty())
      anim.filename = row.path;   // the game's own name for it, as LoadAnimations gives
   return fault;
}

static void DestroyObjects(LevelObjects &made)
{
   for (BITMAP *tile : made.tiles) {
      if (tile)
         destroy_bitmap(tile);
   }
   if (made.background)
      destroy_bitmap(made.background);
   for (Animation &anim : made.animations)
      DestroySpriteSet(anim.sprites);
}

// Every object of the build, or the first fault met. The map is only checked
// here: the engine's grid is made from it last.
static std::string MakeObjects(const BuiltData &data, LevelObjects &made)
{
   std::string fault;
   const BuiltFile *map = Need(data, LevelMapPath, fault);
   const BuiltFile *tiles = Need(data, TileSetPath, fault);
   const BuiltFile *picture = Need(data, BackgroundPath, fault);
   if (fault.empty())
      fault = ParseMapFile(map->source.c_str(), map->bytes, made.map);
   if (fault.empty())
      fault = MakeTiles(*tiles, made);
   if (fault.empty())
      fault = MakeBackground(picture->source.c_str(), picture->bytes, made.background);
   for (int i = 0; i < TOVARICK_ANIMATIONS && fault.empty(); i++) {
      const BuiltFile *set = Need(data, TovarickFiles[i].path, fault);
      if (set)
         fault = MakeCharacter(*set, TovarickFiles[i], made.animations[i]);
   }
   return fault;
}

// Swaps the made objects with the engine's; made then holds the old ones.
static void SwapIntoEngine(LevelObjects &made)
{
   for (int t = 0; t < TILE_COUNT; t++)
      std::swap(TileBay[t], made.tiles[t]);
   std::swap(background, made.background);
   for (int i = 0; i < TOVARICK_ANIMATIONS; i++)
      std::swap(*TovarickFiles[i].animation, made.animations[i]);
}

// The fast forms of the new tiles and frames, as the loaders make them, once
// the old pictures are gone: a new bitmap may well take an old one's address.
static void MakeFastForms(void)
{
   ClassifyTiles();
   for (const AnimationFile &row : TovarickFiles) {
      const SpriteSet &set = row.animation->sprites;
      for (int f = 0; f <= set.lastframe && f < SPRITE_SLOTS; f++)
         MakeFrameRuns(set.frames[f]);
   }
   ForgetComposedFrame();
}

// ---------------------------------------------------------------------------
// InstallBuild
// in:  a build in memory; the library installed at the screen's depth
// out: "" and the engine's map, tiles, background and animations replaced,
//      the old ones released; or the fault and the engine as it was. The
//      players and the camera are not touched.
// ---------------------------------------------------------------------------
std::string InstallBuild(const BuiltData &data)
{
   LevelObjects made;
   std::string fault = MakeObjects(data, made);
   if (fault.empty())
      fault = InstallMap(FindBuiltFile(data, LevelMapPath)->source.c_str(), made.map);
   if (fault.empty())
      SwapIntoEngine(made);
   DestroyObjects(made);
   if (fault.empty())
      MakeFastForms();
   return fault;
}
