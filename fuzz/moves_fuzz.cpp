// Moves scripts: any bytes either play as a script on a small walled room,
// giving a replay that fits a replay file and writes and reads back as it
// was, or are refused with one printable line naming the script and its line.
#include <cstdint>
#include <string>

#include "level/map.h"
#include "moves.h"
#include "play.h"
#include "support.h"

enum { ROOM_COLS = 24, ROOM_ROWS = 12 };   // cells: the start at (320, 240) lies inside

// A room with solid walls, floor and ceiling round an open middle.
static MapFile Room(void)
{
   MapFile map = {ROOM_COLS, ROOM_ROWS, {}, {}, {}};
   size_t cells = size_t(ROOM_COLS) * ROOM_ROWS;
   map.entity.assign(cells, 0);
   map.foreground.assign(cells, 0);
   map.slope.assign(cells, 0);
   for (int row = 0; row < ROOM_ROWS; row++)
      for (int col = 0; col < ROOM_COLS; col++)
         if (row == 0 || col == 0 || row == ROOM_ROWS - 1 || col == ROOM_COLS - 1)
            map.slope[size_t(row) * ROOM_COLS + col] = 1;
   return map;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   UseAnimationTimings();
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   if (size > MOVES_FILE_LIMIT)
      return 0;
   StartPlayer(Characters[0]);
   ExpectTrue(InstallMap("room.map", Room()).empty(), "the room cannot be installed");
   std::string path = WriteFuzzFile("fuzzed.moves", data, size), text;
   ExpectTrue(ReadMovesFile(path.c_str(), text).empty(), "a script within the limit cannot be read");
   Replay replay;
   std::string error = PlayMoves(path.c_str(), text, replay, nullptr);
   if (!error.empty()) {
      ExpectMessage(error, 1);
      ExpectTrue(error.compare(0, path.size() + 1, path + ":") == 0, "the fault does not name the script: " + error);
      return 0;
   }
   ExpectTrue(ReplayInOrder(replay), "the sections or shots recorded are out of order");
   std::string copy = FuzzPath("recorded.replay");
   error = WriteReplayFile(copy.c_str(), replay);
   ExpectTrue(error.empty(), "a recorded replay cannot be written: " + error);
   Replay back;
   error = ReadReplayFile(copy.c_str(), back);
   ExpectTrue(error.empty(), "a recorded replay does not read back: " + error);
   ExpectTrue(back.ticks.size() == replay.ticks.size() && back.sections.size() == replay.sections.size() &&
                 back.shots == replay.shots,
              "a recorded replay reads back otherwise");
   return 0;
}
