// ledge-replay: shows a replay on the real screen, tick by tick as the game
// would run it, and saves one picture of the screen per section.
//
//    ledge-replay DATA REPLAY OUTDIR
//
// DATA is the game's data directory; it must be called data, since the game's
// loaders read ./data/... and the replay runs from the directory holding it.
// A section is pictured at its "# shot" mark, or SHOT_DELAY ticks in when it
// has none (at its last tick if it is shorter), as OUTDIR/NN-name.bmp.
#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/loop.h"
#include "game/screen.h"
#include "level/camera.h"
#include "players/player.h"
#include "replay_file.h"
#include "runtime/buffer.h"
#include "runtime/fatal.h"
#include "runtime/input.h"

enum { SHOT_DELAY = 30 };   // ticks into a section without a shot mark before its picture

[[noreturn]] static void Fail(const std::string &message)
{
   std::fprintf(stderr, "ledge-replay: %s\n", message.c_str());
   std::exit(1);
}

static std::filesystem::path Absolute(const char *path)
{
   std::error_code error;
   std::filesystem::path full = std::filesystem::canonical(path, error);
   if (error)
      Fail(EscapeText(path) + ": no such file or directory");
   return full;
}

// "wall-jump shaft" -> "wall-jump-shaft": a name that is safe in a file name,
// and printable on the line that names the picture.
static std::string FileName(int index, const std::string &name)
{
   char number[16];
   std::snprintf(number, sizeof number, "%02d-", index + 1);
   std::string file = number;
   for (char c : EscapeText(name))
      file += (c == ' ' || c == '/') ? '-' : c;
   return file + ".bmp";
}

// ---------------------------------------------------------------------------
// ShotTicks
// in:  the replay
// out: for each section, the tick after which its picture is taken: the first
//      shot mark inside it, or SHOT_DELAY ticks in, held to its last tick
// ---------------------------------------------------------------------------
static std::vector<int> ShotTicks(const Replay &replay)
{
   std::vector<int> ticks;
   for (size_t i = 0; i < replay.sections.size(); i++) {
      int first = replay.sections[i].firsttick;
      int end = i + 1 < replay.sections.size() ? replay.sections[i + 1].firsttick
                                               : int(replay.ticks.size());
      int tick = std::min(first + SHOT_DELAY, end - 1);
      for (int shot : replay.shots)
         if (shot >= first && shot < end) {
            tick = shot;
            break;
         }
      ticks.push_back(tick);
   }
   return ticks;
}

static void SaveScreen(const std::string &path)
{
   PALETTE palette;
   get_palette(palette);
   if (save_bitmap(path.c_str(), Buffer, palette) != 0)
      Fail(EscapeText(path) + ": cannot write the picture");
   std::printf("%s\n", EscapeText(path).c_str());
}

// ---------------------------------------------------------------------------
// main
// Start-up as the game's, from the directory that holds data/; then each tick
// of the replay runs the engine loop's phases with the recorded keys and
// shows the frame.
// ---------------------------------------------------------------------------
int main(int argc, char **argv)
{
   if (argc != 4) {
      std::fprintf(stderr, "usage: ledge-replay DATA REPLAY OUTDIR\n");
      return 2;
   }
   std::filesystem::path data = Absolute(argv[1]);
   std::string outdir = Absolute(argv[3]).string();
   Replay replay;
   std::string error = ReadReplayFile(argv[2], replay);
   if (!error.empty())
      Fail(error);
   if (data.filename() != "data")
      Fail(EscapeText(data.string()) + ": the data directory must be called data");
   std::error_code moved;
   std::filesystem::current_path(data.parent_path(), moved);
   if (moved)
      Fail(EscapeText(data.string()) + ": cannot change to the directory that holds it");

   StartGame();

   std::vector<int> shots = ShotTicks(replay);
   for (size_t tick = 0; tick < replay.ticks.size(); tick++) {
      Controls = replay.ticks[tick];
      StepGame();
      UpdateScreen(0);
      for (size_t i = 0; i < shots.size(); i++)
         if (shots[i] == int(tick))
            SaveScreen(outdir + "/" + FileName(int(i), replay.sections[i].name));
   }
   // Where the replay ends, so runs of different builds can be compared.
   const Player &player = Players[0];
   std::printf("ended: ticks=%zu x=%d y=%d action=%d camera=%d,%d\n", replay.ticks.size(),
               player.x, player.y, player.action, camerax, cameray);
   return 0;
}
END_OF_MAIN()
