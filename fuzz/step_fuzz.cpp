// The game step on fuzzed maps: a small map of fuzzed solid cells, with the
// cells under the start of a fuzzed character left clear, then one tick of
// fuzzed keys per input byte; after every tick the action is a code, the frame lies in
// its animation and the body is clear of solid cells.
#include <cstdint>

#include "game/loop.h"
#include "level/map.h"
#include "players/collision.h"
#include "players/player.h"
#include "play.h"
#include "support.h"

enum {
   MIN_COLS = 11, COL_CHOICES = 54,   // 11 to 64 cells across: the start at x = 320 lies inside
   MIN_ROWS = 8, ROW_CHOICES = 25     // 8 to 32 cells down: the start at y = 240 lies inside
};

enum { CELLS_AT = 3 };   // after the width, the height and the character

// The map from the input: byte 0 its width, byte 1 its height, then from
// byte 3 one bit a cell for the collision plane (bytes past the end read as
// clear); the picture planes are left empty. used gets the bytes it took.
static MapFile FuzzedMap(const uint8_t *data, size_t size, size_t &used)
{
   MapFile map;
   map.width = MIN_COLS + data[0] % COL_CHOICES;
   map.height = MIN_ROWS + data[1] % ROW_CHOICES;
   size_t cells = size_t(map.width) * map.height;
   map.entity.assign(cells, 0);
   map.foreground.assign(cells, 0);
   map.slope.assign(cells, 0);
   for (size_t i = 0; i < cells; i++) {
      size_t at = CELLS_AT + i / 8;
      if (at < size)
         map.slope[i] = (data[at] >> (i % 8)) & 1;
   }
   used = CELLS_AT + (cells + 7) / 8;
   return map;
}

// Clears the solid cells that the body of slot 0 overlaps where it stands.
static void ClearStart(MapFile &map)
{
   const Player &p = Players[0];
   int hw = p.info.width / 2;
   for (int row = (p.y - p.info.height + 1) / TILE_SIZE; row <= p.y / TILE_SIZE; row++)
      for (int col = (p.x - hw) / TILE_SIZE; col <= (p.x + hw - 1) / TILE_SIZE; col++)
         map.slope[size_t(row) * map.width + col] = 0;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   UseAnimationTimings();
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   if (size < CELLS_AT)
      return 0;
   size_t used = 0;
   MapFile map = FuzzedMap(data, size, used);
   StartPlayer(Characters[data[2] % CHARACTERS]);
   ClearStart(map);
   ExpectTrue(InstallMap("fuzzed.map", map).empty(), "a small map cannot be installed");
   ExpectTrue(CollisionAt(0, Players[0].x, Players[0].y) == 0, "the start is not clear");
   for (size_t at = used; at < size; at++) {
      PressKeys(data[at]);
      StepGame();
      std::string fault = CheckPlayer();
      if (!fault.empty())
         FuzzFailure("tick " + std::to_string(at - used + 1) + ": " + fault);
   }
   return 0;
}
