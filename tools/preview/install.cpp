#include "preview/install.h"

#include <allegro.h>

#include <cstring>
#include <utility>

#include "game/screen.h"
#include "level/map.h"
#include "level/tiles.h"
#include "runtime/paths.h"
#include "sprites/animation.h"

enum { PCX_HEADER_BYTES = 128, MAX_PICTURE_SIDE = 4096 };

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

// A PCX file held in memory, read through the library's packfile interface.
struct MemoryFile {
   const std::vector<unsigned char> *bytes;
   size_t at;
};

static int MemoryClose(void *) { return 0; }
static int MemoryGetc(void *user)
{
   MemoryFile *f = (MemoryFile *)user;
   return f->at < f->bytes->size() ? (*f->bytes)[f->at++] : EOF;
}
static int MemoryUngetc(int c, void *user)
{
   MemoryFile *f = (MemoryFile *)user;
   if (f->at == 0)
      return EOF;
   f->at--;
   return c;
}
static long MemoryRead(void *p, long n, void *user)
{
   MemoryFile *f = (MemoryFile *)user;
   long left = long(f->bytes->size() - f->at);
   if (n > left)
      n = left;
   std::memcpy(p, f->bytes->data() + f->at, size_t(n));
   f->at += size_t(n);
   return n;
}
static int MemoryPutc(int, void *) { return EOF; }
static long MemoryWrite(const void *, long, void *) { return 0; }
static int MemorySeek(void *user, int offset)
{
   MemoryFile *f = (MemoryFile *)user;
   if (offset < 0 || size_t(offset) > f->bytes->size() - f->at)
      return -1;
   f->at += size_t(offset);
   return 0;
}
static int MemoryEof(void *user)
{
   MemoryFile *f = (MemoryFile *)user;
   return f->at >= f->bytes->size();
}
static int MemoryError(void *) { return 0; }

static const PACKFILE_VTABLE MemoryVtable = {
   MemoryClose, MemoryGetc, MemoryUngetc, MemoryRead, MemoryPutc,
   MemoryWrite, MemorySeek, MemoryEof, MemoryError};

// ---------------------------------------------------------------------------
// MakeBackground
// As the game builds its background: the picture's top-left 640x240 doubled.
// Its size is checked from the header before the library reads it.
// ---------------------------------------------------------------------------
static std::string MakeBackground(const BuiltFile &file, LevelObjects &made)
{
   const std::vector<unsigned char> &b = file.bytes;
   if (b.size() < PCX_HEADER_BYTES)
      return file.source + ": not a PCX picture";
   int w = (b[8] | b[9] << 8) - (b[4] | b[5] << 8) + 1;
   int h = (b[10] | b[11] << 8) - (b[6] | b[7] << 8) + 1;
   std::string size = std::to_string(w) + "x" + std::to_string(h);
   if (w < PICTURE_W || h < PICTURE_H)
      return file.source + ": the picture is " + size + ", smaller than 640x240";
   if (w > MAX_PICTURE_SIDE || h > MAX_PICTURE_SIDE)
      return file.source + ": the picture is " + size + ", larger than 4096x4096";
   MemoryFile memory = {&b, 0};
   PACKFILE *packfile = pack_fopen_vtable(&MemoryVtable, &memory);
   BITMAP *picture = packfile ? load_pcx_pf(packfile, nullptr) : nullptr;
   if (packfile)
      pack_fclose(packfile);
   if (!picture)
      return file.source + ": the PCX picture cannot be read";
   made.background = create_bitmap(picture->w * 2, picture->h * 2);
   if (made.background)
      stretch_blit(picture, made.background, 0, 0, PICTURE_W, PICTURE_H, 0, 0, 2 * PICTURE_W,
                   2 * PICTURE_H);
   destroy_bitmap(picture);
   return made.background ? "" : file.source + ": the picture is too large to double";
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
      fault = MakeBackground(*picture, made);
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
   return fault;
}
