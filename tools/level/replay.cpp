// ledge-replay: shows a replay on the real screen, tick by tick as the game
// would run it, and saves one picture of the screen per section and one of
// the last tick.
//
//    ledge-replay [--watch] MAP|DATA REPLAY OUTDIR
//
// MAP is a Tiled map (TMX or JSON) with the art beside it, converted in
// memory as the preview converts it; DATA a directory laid out as the game's
// data/, of any name, whose files are read as the game reads them. A
// section is pictured at its "# shot" mark, or SHOT_DELAY ticks in when it
// has none (at its last tick if it is shorter), as OUTDIR/NN-name.bmp; the
// last tick as OUTDIR/end.bmp. OUTDIR is created when it is missing. It
// plays as fast as it can draw; --watch plays at the game's pace.
#include <allegro.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "asset/build.h"
#include "asset/files.h"
#include "asset/units.h"
#include "game/loop.h"
#include "game/screen.h"
#include "level/camera.h"
#include "level/map.h"
#include "level/tiles.h"
#include "players/player.h"
#include "preview/install.h"
#include "replay_file.h"
#include "runtime/buffer.h"
#include "runtime/fatal.h"
#include "runtime/input.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "sprites/animation.h"
#include "sprites/spriteset.h"

enum {
   SHOT_DELAY = 30,       // ticks into a section without a shot mark before its picture
   SHOT_NAME_BYTES = 40   // bytes of a section's name a picture's file name keeps
};

static const char Usage[] = "usage: ledge-replay [--watch] MAP|DATA REPLAY OUTDIR\n";
static const char EndShot[] = "end.bmp";   // the picture of the last tick, in OUTDIR

// The fault on one line after the tool's name; then status 1.
[[noreturn]] static void Fail(const std::string &fault)
{
   if (system_driver)
      allegro_exit();
   PrintText(stderr, "ledge-replay: " + fault + "\n");
   std::exit(1);
}

// The first of the faults, counting the others: ledge-asset build or check
// names every one.
[[noreturn]] static void Fail(const std::vector<std::string> &faults)
{
   size_t more = faults.size() - 1;
   Fail(faults[0] + (more > 0 ? " (and " + std::to_string(more) + " more)" : ""));
}

static void PrintHelp(void)
{
   std::printf("%s", Usage);
   std::printf(
      "Plays REPLAY (keys a tick, as ledge-preview's P records them) through the game's\n"
      "own start-up, ticks and drawing, and saves OUTDIR/NN-SECTION.bmp for each section\n"
      "and OUTDIR/end.bmp for the last tick; then prints where the replay ended, in\n"
      "world pixels and then in Tiled's pixels and cells, with the action's name. It\n"
      "plays as fast as it can draw.\n"
      "\n"
      "  --watch  play at the game's pace, 60 ticks a second\n"
      "  MAP    a Tiled map (TMX or JSON), converted in memory with the art beside it\n"
      "  DATA   a directory laid out as the game's data/, read as the game reads it\n"
      "  OUTDIR where the pictures go; created when it is missing\n");
}

// ---------------------------------------------------------------------------
// FileName
// "wall-jump shaft" -> "01-wall-jump-shaft.bmp": a name that every system
// takes, whatever the section's name holds. Letters, digits, '_', '.' and
// whole UTF-8 characters stay; every run of anything else (spaces, path
// separators, control characters, what Windows refuses) becomes one '-'.
// The name is cut to SHOT_NAME_BYTES where a character starts; the section's
// number keeps two pictures apart however their names meet.
// ---------------------------------------------------------------------------
static std::string FileName(int index, const std::string &name)
{
   std::string safe;
   for (unsigned char c : EscapeText(name)) {
      bool keep = std::isalnum(c) || c == '_' || c == '.' || c >= 0x80;
      if (keep)
         safe += char(c);
      else if (!safe.empty() && safe.back() != '-')
         safe += '-';
   }
   if (safe.size() > SHOT_NAME_BYTES) {
      size_t cut = SHOT_NAME_BYTES;
      while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80)
         cut--;
      safe.erase(cut);
   }
   while (!safe.empty() && (safe.back() == '-' || safe.back() == '.'))
      safe.pop_back();   // Windows drops a name's last dots
   char number[16];
   std::snprintf(number, sizeof number, "%02d-", index + 1);
   return number + (safe.empty() ? std::string("section") : safe) + ".bmp";
}

// Keeps a file the game's reader read, or its fault.
static void Keep(BuiltData &data, const char *gamepath, const std::string &path, const std::string &error,
                 std::vector<unsigned char> bytes, std::vector<std::string> &faults)
{
   data.read.push_back(path);
   if (error.empty())
      data.files.push_back({gamepath, path, std::move(bytes)});
   else
      faults.push_back(error);
}

// ---------------------------------------------------------------------------
// ReadDataDir
// in:  a directory laid out as the game's ./data/
// out: data holding each file the game loads, read and checked by the game's
//      own readers (regular files only, no more of each than its format
//      uses), in the form the build makes it; the faults of the others
// ---------------------------------------------------------------------------
static std::vector<std::string> ReadDataDir(const std::string &dir, BuiltData &data)
{
   std::vector<std::string> faults;
   data = BuiltData();
   std::string path = DataPathIn(dir, LevelMapPath);
   MapFile map;
   std::string error = ReadMapFile(path.c_str(), map);
   Keep(data, LevelMapPath, path, error, error.empty() ? EncodeMapFile(map) : std::vector<unsigned char>(),
        faults);
   path = DataPathIn(dir, TileSetPath);
   std::vector<unsigned char> bytes;
   error = ReadTileSetFile(path.c_str(), bytes);
   Keep(data, TileSetPath, path, error, std::move(bytes), faults);
   path = DataPathIn(dir, BackgroundPath);
   bytes.clear();
   error = ReadBackgroundFile(path.c_str(), bytes);
   Keep(data, BackgroundPath, path, error, std::move(bytes), faults);
   for (const AnimationFile &row : TovarickFiles) {
      path = DataPathIn(dir, row.path);
      SpriteSetFile set;
      error = ReadSpriteSetFile(path.c_str(), set);
      Keep(data, row.path, path, error, error.empty() ? EncodeSpriteSetFile(set) : std::vector<unsigned char>(),
           faults);
   }
   return faults;
}

// A map with the art beside it, converted as the preview converts it.
static std::vector<std::string> ConvertMap(const std::string &map, BuiltData &data)
{
   std::string dir = std::filesystem::u8path(map).parent_path().u8string();
   return ConvertSources(map, dir.empty() ? "./" : dir + "/", data);
}

// OUTDIR and the directories above it, made when they are missing.
static void MakeOutputDir(const std::string &dir)
{
   std::error_code error;
   std::filesystem::create_directories(std::filesystem::u8path(dir), error);
   if (error || !std::filesystem::is_directory(std::filesystem::u8path(dir)))
      Fail(EscapeText(dir + ": cannot create the directory: " +
                      (error ? error.message() : std::string("a file of that name is in the way"))));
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

// The picture of Buffer; one that cannot be written is named and the
// others are written all the same. -1 written, else 0.
static int SaveScreen(const std::string &path)
{
   PALETTE palette;
   get_palette(palette);
   errno = 0;
   if (save_bitmap(path.c_str(), Buffer, palette) != 0) {
      PrintText(stderr, "ledge-replay: " + EscapeText(path) + ": cannot write the picture: " +
                           std::strerror(errno ? errno : EIO) + "\n");
      return 0;
   }
   PrintText(stdout, EscapeText(path) + "\n");
   return -1;
}

// ---------------------------------------------------------------------------
// AwaitTick
// At the game's pace a tick runs when the timer owes one, as in the game's
// loop: a frame that took longer than a tick leaves the next tick owed, and
// it runs at once, so the replay keeps 60 ticks a second instead of losing a
// tick to each slow frame. The retrace wait gives the processor back.
// ---------------------------------------------------------------------------
static void AwaitTick(void)
{
   while (!TickOwed())
      WaitForRetrace(aspeed);
}

// The frame on the screen; at the game's pace only when no tick is owed,
// as the game shows one frame after the ticks it owed.
static void ShowTick(bool watch)
{
   ComposeChangedFrame();
   if (!watch)
      blit(Buffer, screen, 0, 0, 0, 0, SCREEN_W_PIXELS, SCREEN_H_PIXELS);
   else if (!TickOwed())
      CopyFrame();
}

// ---------------------------------------------------------------------------
// main
// Everything is read before the screen is set, so bad files end it with one
// line a fault and no window. Then start-up as the game's: the screen, the
// player constants, the level and slot 0; each tick of the replay runs the
// engine loop's phases with the recorded keys and shows the frame.
// ---------------------------------------------------------------------------
int main(int argc, char **argv)
{
   ReadArguments(argc, argv);
   if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
      PrintHelp();
      return 0;
   }
   bool watch = argc > 1 && std::strcmp(argv[1], "--watch") == 0;
   if (watch) {
      argv++;
      argc--;
   }
   if (argc != 4) {
      std::fprintf(stderr, "%s", Usage);
      return 2;
   }
   SetFaultProgram("ledge-replay");
   std::string source = argv[1], outdir = argv[3];
   Replay replay;
   std::string error = ReadReplayFile(argv[2], replay);
   if (!error.empty())
      Fail(error);
   std::error_code missing;
   if (!std::filesystem::exists(std::filesystem::symlink_status(std::filesystem::u8path(source), missing)))
      Fail(EscapeText(source) + ": cannot open: no map or data directory of that name");
   BuiltData data;
   std::vector<std::string> faults =
      std::filesystem::is_directory(std::filesystem::u8path(source)) ? ReadDataDir(source, data) : ConvertMap(source, data);
   if (!faults.empty())
      Fail(faults);
   MakeOutputDir(outdir);

   StartSystem(-1);
   SetupPlayerInfo();
   error = InstallBuild(data);
   if (!error.empty())
      Fail(error);
   SetCharacter(0, 0);

   std::vector<int> shots = ShotTicks(replay);
   std::vector<std::string> files;
   for (size_t i = 0; i < shots.size(); i++)
      files.push_back(outdir + "/" + FileName(int(i), replay.sections[i].name));
   int written = -1;
   if (watch)
      gspeed = aspeed.load();   // the time spent reading the level is not owed
   for (size_t tick = 0; tick < replay.ticks.size(); tick++) {
      EndOnStopSignal();
      if (watch)
         AwaitTick();
      Controls = replay.ticks[tick];
      StepGame();
      ShowTick(watch);
      for (size_t i = 0; i < shots.size(); i++)
         if (shots[i] == int(tick))
            written &= SaveScreen(files[i]);
   }
   if (replay.ticks.empty())
      ShowTick(watch);   // no tick has run: the picture of the start
   if (watch)
      CopyFrame();   // the last frame stays on the screen, owed ticks or not
   written &= SaveScreen(outdir + "/" + EndShot);
   // Where the replay ends, so runs of different builds can be compared:
   // the world's numbers as fields, then the feet's place as Tiled shows it
   // and the action's name, for the level maker.
   const Player &player = Players[0];
   const char *name = NameAction(player.action);
   std::string action = name ? name : "action " + std::to_string(player.action);
   std::printf("ended: ticks=%zu x=%d y=%d action=%d camera=%d,%d; %s, feet at %s\n", replay.ticks.size(),
               player.x, player.y, player.action, camerax, cameray, action.c_str(),
               FormatTiledPosition(player.x, player.y).c_str());
   return written ? 0 : 1;
}
END_OF_MAIN()
