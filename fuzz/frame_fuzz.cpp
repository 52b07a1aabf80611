// Frame composition on fuzzed scenes: the built-in tiles, character and
// background over a small fuzzed map, with the camera and the character
// anywhere, composed plainly and through the fast forms; the two frames
// must be the same pixel for pixel. Bytes after the scene draw on one
// picture, or replace the background with a copy drawn on, after a frame
// was composed from it; after ForgetComposedFrame the next frames must again
// be alike, and the picture is put back as it was.
#include <allegro.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/screen.h"
#include "level/camera.h"
#include "level/map.h"
#include "level/tiles.h"
#include "players/player.h"
#include "play.h"
#include "runtime/buffer.h"
#include "runtime/paths.h"
#include "sprites/animation.h"
#include "sprites/draw.h"
#include "sprites/frameruns.h"
#include "support.h"

enum {
   SCENE_BYTES = 14,   // header bytes of a scene
   CHANGE_BYTES = 6,   // header bytes of a change to a picture, after the scene's planes
   FILL = 0x5A5A       // what Buffer holds before each frame
};

// The character's frames and their fast forms, released at exit: the forms'
// table is a static that goes before the leak check at exit does, and would
// leave the mirrored frames it holds unreachable.
static void ReleaseAnimations(void)
{
   for (const AnimationFile &row : TovarickFiles) {
      SpriteSet &set = row.animation->sprites;
      for (int f = 0; f <= set.lastframe && f < SPRITE_SLOTS; f++)
         ForgetFrameRuns(set.frames[f]);
      DestroySpriteSet(set);
      set = SpriteSet{};
   }
}

// The built content, loaded as the game loads it from the build's data/;
// then back to the directory the fuzzer was started in, where its corpus is.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   StartFuzzLibrary();
   char started[4096];
   ExpectTrue(getcwd(started, sizeof started) != nullptr, "cannot tell the working directory");
   ExpectTrue(chdir(LEDGE_DATA_DIR "/..") == 0, "cannot enter the directory above " LEDGE_DATA_DIR);
   LoadTLE(TileSetPath);
   LoadAnimations();
   std::atexit(ReleaseAnimations);
   LoadBackground(BackgroundPath);
   ExpectTrue(chdir(started) == 0, std::string("cannot go back to ") + started);
   return 0;
}

static int Int16(const uint8_t *data)
{
   return int16_t(data[0] | data[1] << 8);
}

// ---------------------------------------------------------------------------
// SetScene
// in:  the input: map width and height (bytes 0, 1), camera x and y, player
//      x and y (16-bit each), action, frame, facing and character; then the
//      back plane and the front plane, cell by cell (missing cells are 0)
// out: the map installed, the camera and slot 0 placed; the bytes the scene
//      took, the rest of the input left for a change to a picture
// ---------------------------------------------------------------------------
static size_t SetScene(const uint8_t *data, size_t size)
{
   MapFile map;
   map.width = 1 + data[0] % 64;
   map.height = 1 + data[1] % 32;
   size_t cells = size_t(map.width) * map.height;
   const uint8_t *planes = data + SCENE_BYTES;
   size_t given = size - SCENE_BYTES;
   for (size_t i = 0; i < cells; i++) {
      map.entity.push_back(i < given ? planes[i] : 0);
      map.foreground.push_back(cells + i < given ? planes[cells + i] : 0);
   }
   map.slope.assign(cells, 0);
   ExpectTrue(InstallMap("fuzzed.map", map).empty(), "a small map cannot be installed");
   camerax = Int16(data + 2);
   cameray = Int16(data + 4);
   Player &p = Players[0];
   p = Player{};
   p.character = (signed char)Characters[data[13] % CHARACTERS];
   p.x = Int16(data + 6);
   p.y = Int16(data + 8);
   p.action = data[10] % ACTION_CODES;
   p.frame = data[11] % SPRITE_SLOTS;
   p.direction = data[12] & 1;
   return std::min(size, SCENE_BYTES + 2 * cells);
}

// Buffer's rows after filling it and composing the frame one way.
static std::vector<uint16_t> Compose(void (*compose)(void))
{
   clear_to_color(Buffer, FILL);
   compose();
   std::vector<uint16_t> rows(size_t(SCREEN_W_PIXELS) * SCREEN_H_PIXELS);
   for (int y = 0; y < SCREEN_H_PIXELS; y++)
      std::memcpy(&rows[size_t(y) * SCREEN_W_PIXELS], Buffer->line[y], SCREEN_W_PIXELS * 2);
   return rows;
}

// The frame composed plainly and through the fast forms, which must match;
// when tells which frame it was.
static void CompareFrames(const char *when)
{
   std::vector<uint16_t> plain = Compose(ComposeFrame);
   std::vector<uint16_t> fast = Compose(ComposeFrameFast);
   for (size_t i = 0; i < plain.size(); i++) {
      if (plain[i] != fast[i])
         FuzzFailure(std::string("the fast frame ") + when + " differs at (" +
                     std::to_string(i % SCREEN_W_PIXELS) + ", " +
                     std::to_string(i / SCREEN_W_PIXELS) + ")");
   }
}

// One change to a picture and where it lies.
struct PictureChange {
   int kind;          // CHANGE_TILE ... CHANGE_NEW_BACKGROUND
   BITMAP *picture;   // the picture drawn on; null for none
   int x, y, w, h;    // the rectangle drawn, pixels; cut to the picture
};

enum { CHANGE_TILE, CHANGE_BACKGROUND, CHANGE_FRAME, CHANGE_NEW_BACKGROUND, CHANGE_KINDS };

// ---------------------------------------------------------------------------
// ReadChange
// in:  the change's bytes: its kind, a tile number, the rectangle's left and
//      top as 256ths of the picture, its width and height (1 to 64)
// out: the change; its picture the tile, the background or the frame the
//      character is drawn with now (none when it is drawn with none)
// ---------------------------------------------------------------------------
static PictureChange ReadChange(const uint8_t *data)
{
   PictureChange c = {data[0] % CHANGE_KINDS, nullptr, 0, 0, 0, 0};
   if (c.kind == CHANGE_TILE)
      c.picture = TileBay[data[1]];
   else if (c.kind == CHANGE_FRAME)
      c.picture = FindPlayerPicture().bitmap;
   else
      c.picture = background;
   if (!c.picture)
      return c;
   c.x = data[2] * c.picture->w / 256;
   c.y = data[3] * c.picture->h / 256;
   c.w = std::min(1 + data[4] % 64, c.picture->w - c.x);
   c.h = std::min(1 + data[5] % 64, c.picture->h - c.y);
   return c;
}

// The rectangle's pixels from the bytes, cycled: an even byte the mask
// colour, an odd one a colour of its own; none, the mask colour throughout.
UNTRACED static void DrawChange(const PictureChange &c, const uint8_t *pixels, size_t count)
{
   const int mask = bitmap_mask_color(c.picture);
   size_t k = 0;
   for (int y = c.y; y < c.y + c.h; y++)
      for (int x = c.x; x < c.x + c.w; x++, k++) {
         uint8_t b = count ? pixels[k % count] : 0;
         ((uint16_t *)c.picture->line[y])[x] = uint16_t(b % 2 ? b * 257 : mask);
      }
}

// A copy of the background, which takes its place; the old one is destroyed.
static void ReplaceBackground(void)
{
   BITMAP *copy = create_bitmap(background->w, background->h);
   ExpectTrue(copy != nullptr, "no memory for a copy of the background");
   blit(background, copy, 0, 0, 0, 0, background->w, background->h);
   destroy_bitmap(background);
   background = copy;
}

// ---------------------------------------------------------------------------
// ChangePicture
// A frame is composed from the pictures first, so that every form its view
// needs is made from their old pixels; then the change, ForgetComposedFrame
// and the frames compared; then the old pixels back, and forgotten again.
// ---------------------------------------------------------------------------
static void ChangePicture(const uint8_t *data, size_t size)
{
   Compose(ComposeFrameFast);
   PictureChange c = ReadChange(data);
   if (!c.picture)
      return;
   BITMAP *saved = create_bitmap(c.w, c.h);
   ExpectTrue(saved != nullptr, "no memory to keep the pixels drawn over");
   blit(c.picture, saved, c.x, c.y, 0, 0, c.w, c.h);
   if (c.kind == CHANGE_NEW_BACKGROUND) {
      ReplaceBackground();
      c.picture = background;
   }
   DrawChange(c, data + CHANGE_BYTES, size - CHANGE_BYTES);
   ForgetComposedFrame();
   CompareFrames("after a picture changed");
   blit(saved, c.picture, 0, 0, c.x, c.y, c.w, c.h);
   destroy_bitmap(saved);
   ForgetComposedFrame();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   if (size < SCENE_BYTES)
      return 0;
   size_t used = SetScene(data, size);
   CompareFrames("of the scene");
   if (size - used >= CHANGE_BYTES)
      ChangePicture(data + used, size - used);
   return 0;
}
