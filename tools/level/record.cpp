// ledge-record: plays a script of moves (moves.h) through the real
// controller and writes the keys of every tick as a replay file.
//
//    ledge-record LEVEL.map MOVES REPLAY
//
// Each command prints where the player stands after it, which is what a
// level maker tunes the numbers by.
#include <cstdio>
#include <string>

#include "level/map.h"
#include "moves.h"
#include "players/player.h"
#include "runtime/fatal.h"

static int Fail(const std::string &fault)
{
   std::fprintf(stderr, "ledge-record: %s\n", fault.c_str());
   return 1;
}

// ---------------------------------------------------------------------------
// main
// The script is read whole before the level, then played on the level as
// the game starts it.
// ---------------------------------------------------------------------------
int main(int argc, char **argv)
{
   if (argc != 4) {
      std::fprintf(stderr, "usage: ledge-record LEVEL.map MOVES REPLAY\n");
      return 2;
   }
   SetFaultProgram("ledge-record");
   std::string script;
   std::string error = ReadMovesFile(argv[2], script);
   if (!error.empty())
      return Fail(error);
   SetupPlayerInfo();
   LoadMap(argv[1]);
   SetCharacter(0, 0);
   Replay replay;
   error = PlayMoves(argv[2], script, replay, stdout);
   if (error.empty())
      error = WriteReplayFile(argv[3], replay);
   return error.empty() ? 0 : Fail(error);
}
