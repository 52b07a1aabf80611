#include "asset/commands.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "asset/build.h"
#include "asset/check.h"
#include "asset/ground.h"
#include "asset/pack.h"
#include "asset/pcx.h"
#include "reach/marks.h"
#include "asset/reachrun.h"
#include "reach/sections.h"
#include "asset/sheets.h"
#include "asset/tiled.h"
#include "asset/tmx.h"
#include "runtime/platform.h"

// A subcommand's arguments: its positional ones and its "--name value" options.
struct CommandArgs {
   std::vector<std::string> files;               // in order
   std::map<std::string, std::string> options;   // option name (with "--") -> value (the last given; "" for a flag)
   std::map<std::string, std::vector<std::string>> values;   // option name -> every value given, in order
   std::string program;                          // the running program's own file
};

// One subcommand: its name, how it is called, what its options are and what
// it does. It runs only on a command line of the right shape.
struct AssetCommand {
   const char *name;              // the word after ledge-asset
   int files;                     // positional arguments it takes
   const char *const *options;    // options that take a value, null-terminated
   const char *usage;             // its usage text, without the tool's name
   bool (*check)(const CommandArgs &args, std::string &why);   // option values; null when any do
   int (*run)(const CommandArgs &args, std::ostream &out, std::ostream &err);
   const char *const *flags = nullptr;   // options that take no value, null-terminated; null for none
};

// Prints a fault and gives the exit status for it.
static int Finish(const std::string &error, std::ostream &err)
{
   if (error.empty())
      return EXIT_OK;
   err << error << "\n";
   return EXIT_FAULT;
}

// The value of an option, or fallback when it was not given.
static std::string OptionOr(const CommandArgs &args, const char *name, const char *fallback)
{
   auto found = args.options.find(name);
   return found == args.options.end() ? fallback : found->second;
}

static int RunPng2Tle(const CommandArgs &args, std::ostream &, std::ostream &err)
{
   return Finish(ConvertPngToTileSet(args.files[0].c_str(), args.files[1].c_str()), err);
}

static int RunTle2Png(const CommandArgs &args, std::ostream &, std::ostream &err)
{
   return Finish(ConvertTileSetToPng(args.files[0].c_str(), args.files[1].c_str()), err);
}

// --frames is checked before this runs (see CheckFramesOption).
static int RunPng2Set(const CommandArgs &args, std::ostream &, std::ostream &err)
{
   int frames = std::atoi(args.options.at("--frames").c_str());
   return Finish(ConvertPngToSpriteSet(args.files[0].c_str(), args.files[1].c_str(), frames), err);
}

// Tells the frame count, which png2set needs to cut the strip again.
static int RunSet2Png(const CommandArgs &args, std::ostream &out, std::ostream &err)
{
   int frames = 0;
   int status = Finish(ConvertSpriteSetToPng(args.files[0].c_str(), args.files[1].c_str(), frames), err);
   if (status == EXIT_OK)
      out << args.files[1] << ": " << frames << (frames == 1 ? " frame" : " frames") << "; back with png2set "
          << args.files[1] << " OUT.set --frames " << frames << "\n";
   return status;
}

static int RunTmx2Map(const CommandArgs &args, std::ostream &, std::ostream &err)
{
   TmxLayerNames names;
   names.back = OptionOr(args, "--back", names.back.c_str());
   names.collision = OptionOr(args, "--collision", names.collision.c_str());
   names.front = OptionOr(args, "--front", names.front.c_str());
   return Finish(ConvertTmxToMap(args.files[0].c_str(), args.files[1].c_str(), names), err);
}

static int RunMap2Tmx(const CommandArgs &args, std::ostream &, std::ostream &err)
{
   std::string tileset = OptionOr(args, "--tileset", "tiles.tsx");
   std::string collisionset = OptionOr(args, "--collision-tileset", "collision.tsx");
   std::string tiles = OptionOr(args, "--tiles", "");
   return Finish(ConvertMapToTmx(args.files[0].c_str(), args.files[1].c_str(), tileset, collisionset, tiles),
                 err);
}

static int RunPng2Pcx(const CommandArgs &args, std::ostream &, std::ostream &err)
{
   return Finish(ConvertPngToPcx(args.files[0].c_str(), args.files[1].c_str()), err);
}

// Prints every fault, one a line, or "dir: ok".
static int Report(const std::vector<std::string> &faults, const std::string &dir,
                  std::ostream &out, std::ostream &err)
{
   for (const std::string &fault : faults)
      err << fault << "\n";
   if (!faults.empty())
      return EXIT_FAULT;
   out << dir << ": ok\n";
   return EXIT_OK;
}

static void PrintWarnings(const std::vector<std::string> &warnings, std::ostream &err)
{
   for (const std::string &warning : warnings)
      err << warning << "\n";
}

// ---------------------------------------------------------------------------
// RunCheck
// The data directory as the game loads it; with --map, the Tiled map it was
// built from, whose objects and solid tiles the map file does not hold, is
// looked at too for misplaced starts, near sections and cells that do not
// follow the solid tiles: a map that cannot be read for its objects is one
// more fault.
// ---------------------------------------------------------------------------
static int RunCheck(const CommandArgs &args, std::ostream &out, std::ostream &err)
{
   std::string error = StartLibrary();
   if (!error.empty())
      return Finish(error, err);
   std::vector<std::string> faults = CheckDataDir(args.files[0]);
   std::vector<std::string> warnings = WarnDataDir(args.files[0]);
   auto map = args.options.find("--map");
   if (map != args.options.end()) {
      ObjectNotes notes;
      error = ReadTiledNotes(map->second.c_str(), notes);
      if (!error.empty())
         faults.push_back(error);
      std::vector<std::string> more = WarnObjects(map->second, notes);
      warnings.insert(warnings.end(), more.begin(), more.end());
      more = WarnMapGround(map->second);
      warnings.insert(warnings.end(), more.begin(), more.end());
   }
   PrintWarnings(LimitWarnings(warnings), err);
   return Report(faults, args.files[0], out, err);
}

// The map is ASSETS/level1.tmx unless --map names another; whichever it is,
// it becomes the game's one level, levels/level1.map.
static int RunBuild(const CommandArgs &args, std::ostream &out, std::ostream &err)
{
   std::string error = StartLibrary();
   if (!error.empty())
      return Finish(error, err);
   const std::string &sources = args.files[0];
   std::string from = sources.empty() || sources.back() == '/' ? sources : sources + "/";
   std::string map = OptionOr(args, "--map", (from + LevelSource).c_str());
   std::vector<std::string> warnings;
   std::vector<std::string> faults = BuildDataDir(map, sources, args.files[1], warnings);
   PrintWarnings(warnings, err);
   return Report(faults, args.files[1], out, err);
}

// ---------------------------------------------------------------------------
// RunPack
// The level built as build builds it, with its faults and warnings, and the
// zip written only when it builds and a Windows game is found; the line
// after it says what the zip holds and where the game came from.
// ---------------------------------------------------------------------------
static int RunPack(const CommandArgs &args, std::ostream &out, std::ostream &err)
{
   std::string error = StartLibrary();
   if (!error.empty())
      return Finish(error, err);
   PackRequest request;
   request.map = args.files[0];
   request.zip = args.files[1];
   request.game = OptionOr(args, "--game", "");
   request.program = args.program;
   std::vector<std::string> warnings;
   std::string game;
   std::vector<std::string> faults = PackLevel(request, warnings, game);
   PrintWarnings(warnings, err);
   for (const std::string &fault : faults)
      err << fault << "\n";
   if (!faults.empty())
      return EXIT_FAULT;
   std::string folder = PackFolderName(request.map);
   out << request.zip << ": ok: " << folder << "/ holds ledge.exe (from " << game << "), README.txt and data/\n";
   return EXIT_OK;
}

static const unsigned long long MOST_STATES = 4000000000ull;   // the most states --max-states names

enum { MOST_JOBS = 1024 };   // the most threads --jobs names

// ---------------------------------------------------------------------------
// ParseSize
// in:  a number of bytes, whole, optionally followed by K, M or G (1024,
//      1048576 or 1073741824 of them)
// out: true and the bytes, from 1 up to 2^50, or false
// ---------------------------------------------------------------------------
static bool ParseSize(const std::string &text, uint64_t &bytes)
{
   static const struct {
      char suffix;
      int shift;
   } units[] = {{'K', 10}, {'M', 20}, {'G', 30}};
   std::string digits = text;
   int shift = 0;
   for (const auto &unit : units)
      if (!text.empty() && text.back() == unit.suffix) {
         digits.pop_back();
         shift = unit.shift;
      }
   if (digits.empty() || digits.size() > 16 || digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
   uint64_t number = std::strtoull(digits.c_str(), nullptr, 10);
   if (number < 1 || number > (uint64_t(1) << (50 - shift)))
      return false;
   bytes = number << shift;
   return true;
}

// The REACH_ moves of every --without; each is checked first (see CheckReachOptions).
static unsigned WithoutMoves(const CommandArgs &args)
{
   unsigned moves = 0;
   auto found = args.values.find("--without");
   if (found == args.values.end())
      return 0;
   for (const std::string &name : found->second) {
      unsigned move = 0;
      ParseReachMove(name, move);
      moves |= move;
   }
   return moves;
}

static int RunReachCommand(const CommandArgs &args, std::ostream &out, std::ostream &err)
{
   ReachRequest request;
   request.map = args.files[0];
   request.hasgoal = args.options.count("--goal") != 0;
   if (request.hasgoal)
      ParseReachRect(args.options.at("--goal"), request.goal);
   request.replay = OptionOr(args, "--replay", "");
   request.picture = OptionOr(args, "--picture", "");
   request.limit = std::strtoull(OptionOr(args, "--max-states", "0").c_str(), nullptr, 10);
   request.jobs = std::atoi(OptionOr(args, "--jobs", "0").c_str());
   if (args.options.count("--memory"))
      ParseSize(args.options.at("--memory"), request.memory);
   request.without = WithoutMoves(args);
   if (args.options.count("--sections"))
      return RunReachSections(request, out, err);
   return RunReach(request, out, err);
}

// A whole number from 1 to most, in at most digits digits.
static bool ParseCount(const std::string &text, size_t digits, unsigned long long most)
{
   unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
   return !text.empty() && text.size() <= digits && text.find_first_not_of("0123456789") == std::string::npos &&
          value >= 1 && value <= most;
}

// ---------------------------------------------------------------------------
// CheckReachOptions
// A goal for reach is four whole numbers X,Y,W,H, the width and height
// above 0; the most states a whole number from 1 to MOST_STATES, as many as
// the store's ids can name; the threads a whole number from 1 to MOST_JOBS;
// the memory a size ParseSize reads; each --without a move. --sections
// checks the map's own sections, so it takes none of the options that ask
// one search for something.
// ---------------------------------------------------------------------------
static bool CheckReachOptions(const CommandArgs &args, std::string &why)
{
   auto goal = args.options.find("--goal");
   ReachRect rect;
   if (goal != args.options.end() && !ParseReachRect(goal->second, rect)) {
      why = "--goal " + goal->second + ": the goal is X,Y,W,H in world pixels (Tiled's times two), W and H above 0";
      return false;
   }
   auto most = args.options.find("--max-states");
   if (most != args.options.end() && !ParseCount(most->second, 10, MOST_STATES)) {
      why = "--max-states " + most->second + ": the most states is a whole number from 1 to " +
            std::to_string(MOST_STATES);
      return false;
   }
   auto jobs = args.options.find("--jobs");
   if (jobs != args.options.end() && !ParseCount(jobs->second, 4, MOST_JOBS)) {
      why = "--jobs " + jobs->second + ": the threads are a whole number from 1 to " + std::to_string(MOST_JOBS);
      return false;
   }
   auto memory = args.options.find("--memory");
   uint64_t bytes;
   if (memory != args.options.end() && !ParseSize(memory->second, bytes)) {
      why = "--memory " + memory->second + ": the memory is a whole number of bytes, or of K, M or G (1024, "
            "1048576 or 1073741824 bytes), up to 1024 terabytes";
      return false;
   }
   auto without = args.values.find("--without");
   if (without != args.values.end())
      for (const std::string &name : without->second) {
         unsigned move;
         if (ParseReachMove(name, move))
            continue;
         why = "--without " + name + ": not a move (fulljump, walljump, wallslide, dash, dashjump, duck)";
         return false;
      }
   if (args.options.count("--sections"))
      for (const char *option : {"--goal", "--replay", "--picture", "--without"})
         if (args.options.count(option)) {
            why = std::string("--sections checks the map's own sections: it takes no ") + option;
            return false;
         }
   return true;
}

// Tileset names for map2tmx: two files, or the export would name one
// tileset for both the pictures and the collision values, which tmx2map
// refuses.
static bool CheckTilesetOptions(const CommandArgs &args, std::string &why)
{
   std::string tiles = OptionOr(args, "--tileset", "tiles.tsx");
   std::string collision = OptionOr(args, "--collision-tileset", "collision.tsx");
   if (std::filesystem::u8path(tiles).lexically_normal() != std::filesystem::u8path(collision).lexically_normal())
      return true;
   why = "--tileset " + tiles + " and --collision-tileset " + collision +
         " name one file: the pictures and the collision values are two tilesets";
   return false;
}

// A frame count for png2set: a whole number from 1 to 20.
static bool CheckFramesOption(const CommandArgs &args, std::string &why)
{
   auto found = args.options.find("--frames");
   if (found == args.options.end()) {
      why = "png2set needs --frames N";
      return false;
   }
   const std::string &text = found->second;
   int frames = std::atoi(text.c_str());
   if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 2 ||
       frames < 1 || frames > MAX_STRIP_FRAMES) {
      why = "--frames " + text + ": the frame count is a number from 1 to 20";
      return false;
   }
   return true;
}

static const char *const NoOptions[] = {nullptr};
static const char *const FramesOptions[] = {"--frames", nullptr};
static const char *const LayerOptions[] = {"--back", "--collision", "--front", nullptr};
static const char *const TilesetOptions[] = {"--tileset", "--collision-tileset", "--tiles", nullptr};
static const char *const ReachOptions[] = {"--goal", "--replay", "--picture", "--max-states", "--jobs",
                                          "--memory", "--without", nullptr};
static const char *const ReachFlags[] = {"--sections", nullptr};
static const char *const MapOptions[] = {"--map", nullptr};
static const char *const PackOptions[] = {"--game", nullptr};

static const AssetCommand Commands[] = {
   {"png2tle", 2, NoOptions, "png2tle SHEET.png OUT.tle\n"
    "  A 256x256 sheet of 16x16 tiles (tile n at column n%16, row n/16) to a tile set.\n"
    "  Alpha below 128 and the colour (255,0,255) become the transparent colour.\n", nullptr, RunPng2Tle},
   {"tle2png", 2, NoOptions, "tle2png IN.tle SHEET.png\n"
    "  A tile set to a 256x256 RGBA sheet; the colour (255,0,255) becomes transparent.\n", nullptr, RunTle2Png},
   {"png2set", 2, FramesOptions, "png2set STRIP.png OUT.set --frames N\n"
    "  A strip of N frames (1 to 20) side by side to a sprite set; each frame is\n"
    "  strip width / N wide, which must divide exactly. Transparency as png2tle.\n", CheckFramesOption, RunPng2Set},
   {"set2png", 2, NoOptions, "set2png IN.set STRIP.png\n"
    "  A sprite set of at least one frame to an RGBA strip, frames left to right;\n"
    "  prints the frame count, which png2set --frames needs to cut it again.\n", nullptr, RunSet2Png},
   {"tmx2map", 2, LayerOptions, "tmx2map LEVEL.tmx OUT.map [--back NAME] [--collision NAME] [--front NAME]\n"
    "  An orthogonal, finite Tiled map (TMX, or Tiled's JSON) to a level map. The\n"
    "  three tile layers of the given names (back, collision, front) become its\n"
    "  three planes; a cell is its GID less the first GID of its tileset, 0 for\n"
    "  an empty cell. Tiles are 16x16; picture tiles come from one tileset whose\n"
    "  image is 16 tiles wide, collision values (1 solid, any other passable)\n"
    "  from the tileset named \"collision\". Every fault is reported, one a line.\n", nullptr, RunTmx2Map},
   {"map2tmx", 2, TilesetOptions, "map2tmx IN.map OUT.tmx [--tileset tiles.tsx] [--collision-tileset collision.tsx] [--tiles IN.tle]\n"
    "  A level map to a Tiled map with CSV layers back, collision and front;\n"
    "  picture tiles from GID 1 of the tileset, collision values from GID 257.\n"
    "  The tilesets are named relative to OUT.tmx; each one missing is written\n"
    "  there with its picture: the tiles of IN.tle (by default level0.tle beside\n"
    "  IN.map), and a drawing of the collision values. A map of more cells than\n"
    "  tmx2map reads (67108864) is refused.\n", CheckTilesetOptions, RunMap2Tmx},
   {"png2pcx", 2, NoOptions, "png2pcx PICTURE.png OUT.pcx\n"
    "  A picture to a 24-bit run-length encoded PCX (alpha is ignored).\n", nullptr, RunPng2Pcx},
   {"check", 1, MapOptions, "check DIR [--map FILE]\n"
    "  Load DIR as the game loads ./data/ and report every fault, one a line;\n"
    "  prints \"DIR: ok\" when there is none. A level that loads but plays wrong\n"
    "  (the character starts outside the map or in a solid cell, a map smaller\n"
    "  than the screen, frames drawn misplaced) gets lines starting \"warning:\";\n"
    "  so does each object named start of the Tiled map --map FILE (the map DIR\n"
    "  was built from) that stands elsewhere than the game's start, Tiled's\n"
    "  (160, 120), each object whose type is nearly \"section\" (Section,\n"
    "  sections, sectoin, ...), which is taken for no section, and, when its\n"
    "  picture tileset marks tiles with the property solid, each run of cells\n"
    "  in a row where \"collision\" does not follow them: ground the player\n"
    "  walks through, or an invisible wall.\n", nullptr, RunCheck},
   {"build", 2, MapOptions, "build ASSETS DATA [--map FILE]\n"
    "  Make every data file in DATA from the sources in ASSETS (level1.tmx, or\n"
    "  the map --map FILE, tiles.png, background.png, tovarick/<name>.png), then\n"
    "  check DATA as check DATA --map FILE does. The map, whatever its name,\n"
    "  becomes the game's one level, levels/level1.map.\n", nullptr, RunBuild},
   {"pack", 2, PackOptions, "pack MAP ZIP [--game FILE]\n"
    "  Build MAP with the art beside it as build does (the same faults and\n"
    "  warnings) and write ZIP for players: one folder named after MAP holding\n"
    "  the Windows game ledge.exe, its data/ with MAP as the game's level and a\n"
    "  README.txt on how to play. Unzip it and double-click ledge.exe; on Linux\n"
    "  the installed launcher plays it: ledge FOLDER. ledge.exe is --game FILE,\n"
    "  else the first found of: beside ledge-asset (as in the Windows tools'\n"
    "  zip), the build tree's Windows build (BUILD/windows/cross/ledge.exe, which\n"
    "  make windows writes) and the installed PREFIX/share/ledge/windows/.\n"
    "  ZIP is written whole or not at all: a fault leaves no part of it.\n", nullptr, RunPack},
   {"reach", 1, ReachOptions, "reach MAP [--goal X,Y,W,H] [--replay FILE] [--picture FILE] [--without MOVE]... [--sections] [--jobs N] [--memory SIZE] [--max-states N]\n"
    "  Every state the game's controller reaches from the start of MAP (.tmx,\n"
    "  Tiled's JSON or .map), tick by tick, over every combination of keys. The\n"
    "  goal is --goal X,Y,W,H in world pixels, which are Tiled's times two\n"
    "  (Tiled's x 100 is world x 200), else the map's object named goal; reached\n"
    "  when the feet stand in it. --replay writes the shortest way there as a\n"
    "  replay, --picture the level as a PNG with every reachable position tinted.\n"
    "  --without MOVE, once for each move, searches as if it never happened:\n"
    "  fulljump (a jump held past half its rise), walljump, wallslide,\n"
    "  dash (on the ground), dashjump (off the ground or a wall) or duck.\n"
    "  --sections checks every section of MAP whose property needs names a\n"
    "  move (none names none): from the states the player enters it by, a way\n"
    "  leaves it by its exit edge (property exit: right, the default, left, top\n"
    "  or bottom), and without the move none does; one line a section.\n"
    "  Objects are read as Tiled shows them, instances of templates completed\n"
    "  from their .tx or .tj file; warnings as check --map gives come first.\n"
    "  A search runs on N threads (--jobs; one a processor by default), takes\n"
    "  at most SIZE bytes (--memory, with K, M or G; a quarter of the machine's\n"
    "  memory by default) and gives up once it has found N states (--max-states,\n"
    "  1 to 4000000000; by default no limit but memory). Exits 0 when the goal\n"
    "  is reached (or none is given) or every section holds, 1 when the goal\n"
    "  cannot be reached (naming the nearest point), a section fails or a file\n"
    "  is at fault, 2 for a wrong command line, 3 when a search gives up first.\n"
    "  Places are named in Tiled's pixels and cells first, world pixels beside them.\n"
    "  A Tiled map's cells where \"collision\" does not follow the tiles with the\n"
    "  property solid are warned of first, as check --map warns of them.\n",
    CheckReachOptions, RunReachCommand, ReachFlags},
};

// The whole tool's usage: every subcommand's first line.
static void PrintToolUsage(std::ostream &stream)
{
   stream << "usage: ledge-asset COMMAND ARGUMENTS... (ledge-asset help COMMAND for more)\n";
   for (const AssetCommand &command : Commands) {
      const char *usage = command.usage;
      stream << "  ledge-asset " << std::string(usage, std::strchr(usage, '\n') - usage + 1);
   }
   stream << "  ledge-asset help [COMMAND]\n";
}

static void PrintCommandUsage(const AssetCommand &command, std::ostream &stream)
{
   stream << "usage: ledge-asset " << command.usage;
}

static const AssetCommand *FindCommand(const std::string &name)
{
   for (const AssetCommand &command : Commands) {
      if (name == command.name)
         return &command;
   }
   return nullptr;
}

// ---------------------------------------------------------------------------
// RunHelp
// "help" alone (or "help help") shows the whole tool's usage, "help COMMAND"
// that command's; a word that names no command is a wrong command line.
// ---------------------------------------------------------------------------
static int RunHelp(int argc, char **argv, std::ostream &out, std::ostream &err)
{
   if (argc == 0 || (argc == 1 && std::strcmp(argv[0], "help") == 0)) {
      PrintToolUsage(out);
      return EXIT_OK;
   }
   const AssetCommand *command = argc == 1 ? FindCommand(argv[0]) : nullptr;
   if (command) {
      PrintCommandUsage(*command, out);
      return EXIT_OK;
   }
   if (argc == 1)
      err << "ledge-asset help: unknown command \"" << EscapeText(argv[0]) << "\"\n";
   else
      err << "ledge-asset help: takes one command, not " << argc << "\n";
   PrintToolUsage(err);
   return EXIT_USAGE;
}

static bool TakesValue(const AssetCommand &command, const std::string &option)
{
   for (const char *const *name = command.options; *name; name++) {
      if (option == *name)
         return true;
   }
   return false;
}

static bool IsFlag(const AssetCommand &command, const std::string &option)
{
   for (const char *const *name = command.flags; name && *name; name++) {
      if (option == *name)
         return true;
   }
   return false;
}

// ---------------------------------------------------------------------------
// ParseCommandArgs
// in:  the words after the subcommand's name
// out: true and args, or false and why the command line is wrong; help is
//      set when --help appears anywhere
// ---------------------------------------------------------------------------
static bool ParseCommandArgs(const AssetCommand &command, int argc, char **argv, CommandArgs &args,
                             bool &help, std::string &why)
{
   help = false;
   for (int i = 0; i < argc; i++) {
      std::string word = argv[i];
      if (word == "--help" || word == "-h") {
         help = true;
      } else if (TakesValue(command, word)) {
         if (i + 1 >= argc) {
            why = word + " needs a value";
            return false;
         }
         args.options[word] = argv[++i];
         args.values[word].push_back(argv[i]);
      } else if (IsFlag(command, word)) {
         args.options[word] = "";
      } else if (word.size() > 1 && word[0] == '-') {
         why = "unknown option " + word;
         return false;
      } else {
         args.files.push_back(word);
      }
   }
   if (int(args.files.size()) != command.files) {
      why = std::string(command.name) + " takes " + std::to_string(command.files) +
            (command.files == 1 ? " file" : " files") + ", not " + std::to_string(args.files.size());
      return false;
   }
   return true;
}

// ---------------------------------------------------------------------------
// RunAssetTool
// in:  the tool's command line
// out: the exit status: 0 done or help shown (help goes to out), 1 a fault
//      (one line a fault on err), 2 a wrong command line (usage on err)
// ---------------------------------------------------------------------------
int RunAssetTool(int argc, char **argv, std::ostream &out, std::ostream &err)
{
   std::string name = argc > 1 ? argv[1] : "";
   if (name == "--help" || name == "-h") {
      PrintToolUsage(out);
      return EXIT_OK;
   }
   if (name == "help")
      return RunHelp(argc - 2, argv + 2, out, err);
   for (const AssetCommand &command : Commands) {
      if (name != command.name)
         continue;
      CommandArgs args;
      args.program = ProgramFile(argv[0]);
      bool help = false;
      std::string why;
      bool good = ParseCommandArgs(command, argc - 2, argv + 2, args, help, why);
      if (help) {
         PrintCommandUsage(command, out);
         return EXIT_OK;
      }
      if (good && command.check)
         good = command.check(args, why);
      if (!good) {
         err << "ledge-asset " << command.name << ": " << EscapeText(why) << "\n";
         PrintCommandUsage(command, err);
         return EXIT_USAGE;
      }
      return command.run(args, out, err);
   }
   if (!name.empty())
      err << "ledge-asset: unknown command \"" << EscapeText(name) << "\"\n";
   PrintToolUsage(err);
   return EXIT_USAGE;
}
