#include "preview/install.h"

#include <allegro.h>

#include <cstring>

#include "game/screen.h"
#include "level/map.h"
#include "level/tiles.h"
#include "runtime/paths.h"
#include "sprites/animation.h"

enum { PCX_HEADER_BYTES = 128, MAX_PICTURE_SIDE = 4096 };

// Everything a build puts into the engine, made before any of it is used.
struct LevelObjects {
   MapFile map;
   unsigned char *entity = nullptr;
   unsigned char *slope = nullptr;
   unsigned char *foreground = nullptr;
   BITMAP *tiles[TILE_COUNT] = {};
   BITMAP *background = nullptr;
   SpriteSet sets[TOVARICK_ANIMATIONS] = {};
};

// The built file the game reads at gamepath; fault set when the build lacks it.
static const BuiltFile *Need(const BuiltData &data, const char *gamepath, std::string &fault)
{
   const BuiltFile *file = FindBuiltFile(data, gamepath);
   if (!file && fault.empty())
      fault = std::string(gamepath) + ": not made by the build";
   return file;
}

static unsigned char *CopyPlane(const std::vector<unsigned char> &plane, int width, int height)
{
   unsigned char *layer = CreateLayer(width, height);
   if (layer)
      std::memcpy(layer, plane.data(), plane.size());
   return layer;
}

static std::string MakeLayers(const BuiltFile &file, LevelObjects &made)
{
   std::string fault = ParseMapFile(file.source.c_str(), file.bytes, made.map);
   if (!fault.empty())
      return fault;
   made.entity = CopyPlane(made.map.entity, made.map.width, made.map.height);
   made.slope = CopyPlane(made.map.slope, made.map.width, made.map.height);
   made.foreground = CopyPlane(made.map.foreground, made.map.width, made.map.height);
   if (!made.entity || !made.slope || !made.foreground)
      return file.source + ": not enough memory for the map";
   return "";
}

// ---------------------------------------------------------------------------
// MakeTiles
// As the game loads its tile set: each 16x16 tile, stored column by column,
// doubled to 32x32.
// ---------------------------------------------------------------------------
static std::string MakeTiles(const BuiltFile &file, LevelObjects &made)
{
   if (file.bytes.size() < TILE_FILE_BYTES)
      return file.source + ": the tile set is " + std::to_string(file.bytes.size()) +
             " bytes, it needs 196608";
   BITMAP *scratch = create_bitmap(STORED_TILE_SIZE, STORED_TILE_SIZE);
   if (!scratch)
      return file.source + ": cannot create a 16x16 bitmap";
   const unsigned char *pixel = file.bytes.data();
   for (int t = 0; t < TILE_COUNT; t++) {
      made.tiles[t] = create_bitmap(TILE_SIZE, TILE_SIZE);
      if (!made.tiles[t])
         break;
      for (int x = 0; x < STORED_TILE_SIZE; x++) {
         for (int y = 0; y < STORED_TILE_SIZE; y++, pixel += 3)
            putpixel(scratch, x, y, makecol(pixel[0], pixel[1], pixel[2]));
      }
      stretch_blit(scratch, made.tiles[t], 0, 0, STORED_TILE_SIZE, STORED_TILE_SIZE, 0, 0,
                   TILE_SIZE, TILE_SIZE);
   }
   destroy_bitmap(scratch);
   if (!made.tiles[TILE_COUNT - 1])
      return file.source + ": not enough memory for the tiles";
   return "";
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

// As the game loads a sprite set: frame by frame, column by column.
static std::string MakeSpriteSet(const BuiltFile &file, const AnimationFile &row, SpriteSet &set)
{
   SpriteSetFile parsed;
   std::string fault = ParseSpriteSetFile(file.source.c_str(), file.bytes, parsed);
   if (fault.empty())
      fault = CheckFramesUsed(file.source.c_str(), parsed.lastframe, row.lastframe);
   if (!fault.empty())
      return fault;
   set = CreateSpriteSet(parsed.width, parsed.height, parsed.lastframe);
   const unsigned char *pixel = parsed.rgb.data();
   for (int f = 0; f <= parsed.lastframe; f++) {
      if (!set.frames[f])
         return file.source + ": not enough memory for the frames";
      for (int x = 0; x < parsed.width; x++) {
         for (int y = 0; y < parsed.height; y++, pixel += 3)
            putpixel(set.frames[f], x, y, makecol(pixel[0], pixel[1], pixel[2]));
      }
   }
   return "";
}

static void DestroyObjects(LevelObjects &made)
{
   DestroyLayer(made.entity);
   DestroyLayer(made.slope);
   DestroyLayer(made.foreground);
   for (BITMAP *tile : made.tiles) {
      if (tile)
         destroy_bitmap(tile);
   }
   if (made.background)
      destroy_bitmap(made.background);
   for (SpriteSet &set : made.sets) {
      for (BITMAP *frame : set.frames) {
         if (frame)
            destroy_bitmap(frame);
      }
   }
}

// Every object of the build, or the first fault met.
static std::string MakeObjects(const BuiltData &data, LevelObjects &made)
{
   std::string fault;
   const BuiltFile *map = Need(data, LevelMapPath, fault);
   const BuiltFile *tiles = Need(data, TileSetPath, fault);
   const BuiltFile *picture = Need(data, BackgroundPath, fault);
   if (fault.empty())
      fault = MakeLayers(*map, made);
   if (fault.empty())
      fault = MakeTiles(*tiles, made);
   if (fault.empty())
      fault = MakeBackground(*picture, made);
   for (int i = 0; i < TOVARICK_ANIMATIONS && fault.empty(); i++) {
      const BuiltFile *set = Need(data, TovarickFiles[i].path, fault);
      if (set)
         fault = MakeSpriteSet(*set, TovarickFiles[i], made.sets[i]);
   }
   return fault;
}

// Swaps the made objects with the engine's; made then holds the old ones.
static void SwapIntoEngine(LevelObjects &made)
{
   mapxsize = made.map.width;
   mapysize = made.map.height;
   std::swap(EntityLayer, made.entity);
   std::swap(SlopeTable, made.slope);
   std::swap(ForegroundLayer, made.foreground);
   for (int t = 0; t < TILE_COUNT; t++)
      std::swap(TileBay[t], made.tiles[t]);
   std::swap(background, made.background);
   for (int i = 0; i < TOVARICK_ANIMATIONS; i++) {
      const AnimationFile &row = TovarickFiles[i];
      Animation &anim = *row.animation;
      std::swap(anim.sprites, made.sets[i]);
      anim.filename = row.path;
      anim.lastframe = row.lastframe;
      anim.loopframe = row.loopframe;
      anim.delay = row.delay;
      anim.drawwidth = row.drawwidth;
      anim.drawheight = row.drawheight;
   }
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
      SwapIntoEngine(made);
   DestroyObjects(made);
   return fault;
}
