// The soak: a million ticks of random keys on the built-in level, checking
// after every tick that the action is a code, the frame lies in its
// animation and the body is clear of solid cells.
//
//   ledge-soak [MAP [TICKS [SEED]]]
//
// Keys change every few ticks rather than every tick, so that jumps are held
// to their height, dashes run their course and walls are slid down; right is
// held more often than left, so the run gets through the whole level; at
// its right end the character starts over.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "game/loop.h"
#include "level/map.h"
#include "players/player.h"
#include "play.h"

enum {
   HOLD_TICKS = 24,      // longest stretch one set of keys is held, ticks
   DEFAULT_TICKS = 1000000
};

// How often each key is held, in PressKeys' bit order: up, down, left, right, jump, dash.
static const double KeyOdds[] = {0.1, 0.15, 0.3, 0.6, 0.5, 0.3};

// A random set of held keys as PressKeys takes it.
static unsigned RandomKeys(std::mt19937 &random)
{
   std::uniform_real_distribution<double> chance(0.0, 1.0);
   unsigned bits = 0;
   for (int k = 0; k < 6; k++)
      bits |= unsigned(chance(random) < KeyOdds[k]) << k;
   return bits;
}

int main(int argc, char **argv)
{
   std::string path = argc > 1 ? argv[1] : LEDGE_DATA_DIR "/levels/level1.map";
   long ticks = argc > 2 ? std::atol(argv[2]) : DEFAULT_TICKS;
   unsigned seed = argc > 3 ? unsigned(std::strtoul(argv[3], nullptr, 10)) : 1;
   MapFile map;
   std::string error = ReadMapFile(path.c_str(), map);
   if (error.empty())
      error = InstallMap(path.c_str(), map);
   if (!error.empty()) {
      std::fprintf(stderr, "ledge-soak: %s\n", error.c_str());
      return 1;
   }
   UseAnimationTimings();
   StartPlayer(CHAR_TOVARICK);
   std::mt19937 random(seed);
   std::uniform_int_distribution<int> hold(1, HOLD_TICKS);
   long held = 0;
   int farthest = 0;   // rightmost x reached, pixels
   long laps = 0;      // times the right end was reached
   for (long tick = 1; tick <= ticks; tick++) {
      if (--held <= 0) {
         PressKeys(RandomKeys(random));
         held = hold(random);
      }
      StepGame();
      std::string fault = CheckPlayer();
      if (!fault.empty()) {
         std::fprintf(stderr, "ledge-soak: %s, seed %u, tick %ld: %s\n", path.c_str(), seed, tick,
                      fault.c_str());
         return 1;
      }
      farthest = std::max(farthest, Players[0].x);
      if (Players[0].x / TILE_SIZE >= mapxsize - 1) {
         laps++;
         StartPlayer(CHAR_TOVARICK);
      }
   }
   std::printf("ledge-soak: %ld ticks on %s, seed %u, as far as column %d of %d, %ld times to "
               "the end: every tick sound\n",
               ticks, path.c_str(), seed, farthest / TILE_SIZE, mapxsize, laps);
   return 0;
}
