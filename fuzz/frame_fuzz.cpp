// Frame composition on fuzzed scenes: the built-in tiles, character and
// background over a small fuzzed map, with the camera and the character
// anywhere, composed plainly and through the fast forms; the two frames
// must be the same pixel for pixel.
#include <allegro.h>
#include <unistd.h>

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
#include "sprites/frameruns.h"
#include "support.h"

enum { SCENE_BYTES = 14, FILL = 0x5A5A };   // header bytes of a scene; what Buffer holds before each frame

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
// out: the map installed, the camera and slot 0 placed
// ---------------------------------------------------------------------------
static void SetScene(const uint8_t *data, size_t size)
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   if (size < SCENE_BYTES)
      return 0;
   SetScene(data, size);
   std::vector<uint16_t> plain = Compose(ComposeFrame);
   std::vector<uint16_t> fast = Compose(ComposeFrameFast);
   for (size_t i = 0; i < plain.size(); i++) {
      if (plain[i] != fast[i])
         FuzzFailure("the fast frame differs at (" + std::to_string(i % SCREEN_W_PIXELS) + ", " +
                     std::to_string(i / SCREEN_W_PIXELS) + ")");
   }
   return 0;
}
