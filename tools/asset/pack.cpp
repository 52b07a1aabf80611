#include "asset/pack.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>

#include "asset/build.h"
#include "asset/files.h"
#include "asset/zip.h"

static const char WindowsGame[] = "ledge.exe";   // the game's file name, in each place and in the zip
static const int64_t MostGameBytes = int64_t(1) << 30;        // a Windows game larger than this is no build of ours
static const int64_t MostDataBytes = int64_t(0xFFFFFFFF);     // the most a data file may hold in the zip

// ---------------------------------------------------------------------------
// WindowsGamePlaces
// in:  the running converter's file
// out: where its ledge.exe may lie, in the order looked at:
//      1. beside the converter: ledge-tools/ of the Windows tools' zip, or
//         wherever a level maker put a copy;
//      2. the Windows build of the build tree the converter was built in
//         (BUILD/tools/asset/ledge-asset, BUILD/windows/cross/ledge.exe),
//         which `make windows` writes;
//      3. the installed game's share folder (PREFIX/bin/ledge-asset,
//         PREFIX/share/ledge/windows/ledge.exe), which cmake --install
//         fills after `make windows`.
// ---------------------------------------------------------------------------
std::vector<std::string> WindowsGamePlaces(const std::string &program)
{
   std::filesystem::path folder = std::filesystem::u8path(program).parent_path();
   std::vector<std::filesystem::path> places = {folder / WindowsGame,
                                                folder / ".." / ".." / "windows" / "cross" / WindowsGame,
                                                folder / ".." / "share" / "ledge" / "windows" / WindowsGame};
   std::vector<std::string> names;
   for (const std::filesystem::path &place : places)
      names.push_back(place.lexically_normal().u8string());
   return names;
}

std::string FindWindowsGame(const std::string &program, std::string &game)
{
   std::vector<std::string> places = WindowsGamePlaces(program);
   for (const std::string &place : places) {
      std::error_code failure;
      if (std::filesystem::is_regular_file(std::filesystem::u8path(place), failure)) {
         game = place;
         return "";
      }
   }
   game.clear();
   return std::string("no Windows game to pack: there is no ") + WindowsGame + " at " + places[0] + ", " +
          places[1] + " or " + places[2] +
          "; run `make windows` in the source tree to build it, put the ledge.exe of "
          "ledge-windows-x86_64.zip beside ledge-asset, or name one with --game FILE";
}

// ---------------------------------------------------------------------------
// PackFolderName
// A name Windows will not make a folder of gets an underscore in the place
// of each character it refuses and of a trailing dot or space, which it
// would drop; a device's name (CON, LPT1, ...) gets "-level" after it.
// ---------------------------------------------------------------------------
std::string PackFolderName(const std::string &map)
{
   std::string name = std::filesystem::u8path(map).stem().u8string();
   for (char &c : name)
      if ((unsigned char)c < 0x20 || std::string("<>:\"/\\|?*").find(c) != std::string::npos)
         c = '_';
   if (!name.empty() && (name.back() == '.' || name.back() == ' '))
      name.back() = '_';
   if (name.empty())
      return "level";
   std::string upper = name;
   for (char &c : upper)
      c = char(std::toupper((unsigned char)c));
   static const char *const devices[] = {"CON", "PRN", "AUX", "NUL"};
   bool device = std::find(std::begin(devices), std::end(devices), upper) != std::end(devices) ||
                 (upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
                  upper[3] >= '1' && upper[3] <= '9');
   return device ? name + "-level" : name;
}

static const char ReadmeText[] =
   "@\n"
   "A level for ledge, a small side-scrolling platform game: the game itself\n"
   "(ledge.exe) with the level in its data folder.\n"
   "\n"
   "Playing on Windows\n"
   "------------------\n"
   "Unzip the folder anywhere and double-click ledge.exe inside it. The game runs\n"
   "full screen at 640x480 (in a window where the display cannot change mode) and\n"
   "reads the level from the data folder beside it, so keep the two together.\n"
   "\n"
   "Playing on Linux\n"
   "----------------\n"
   "With ledge installed, start it on this folder:\n"
   "  ledge path/to/@\n"
   "The game reads the level from the folder's data folder.\n"
   "\n"
   "Keys\n"
   "----\n"
   "  Left, Right    walk; in the air, steer\n"
   "  Down           duck\n"
   "  X              jump (hold for height); against a wall in the air, wall jump\n"
   "  C              dash; held while jumping, a dash jump that steers twice as fast\n"
   "  Esc            quit\n"
   "  D              (debugging) show the walking speed and wait for a key\n"
   "\n"
   "If something is wrong\n"
   "---------------------\n"
   "When the game cannot start (a data file missing or damaged, no display mode\n"
   "at 16 or 15 bits) it says why in a message box, naming the file and the\n"
   "fault, and ends.\n";

// The text with the folder's name at each '@' (the title underlined as long
// as the name) and every line ending CR LF, as Notepad shows it.
std::string PlayerReadme(const std::string &folder)
{
   std::string text;
   bool title = true;
   for (const char *c = ReadmeText; *c; c++) {
      if (*c == '@')
         text += folder;
      else if (*c == '\n') {
         text += "\r\n";
         if (title)
            text += std::string(folder.size(), '=') + "\r\n";
         title = false;
      } else
         text += *c;
   }
   return text;
}

// A new, empty folder in the system's temporary folder; "" or the fault.
static std::string MakeScratchDir(std::string &dir)
{
   std::error_code failure;
   std::filesystem::path top = std::filesystem::temp_directory_path(failure);
   if (failure)
      return "no temporary folder to build the level in: " + failure.message();
   std::random_device random;
   for (int tries = 0; tries < 100; tries++) {
      std::filesystem::path candidate = top / ("ledge-pack-" + std::to_string(random()) + "-" +
                                               std::to_string(std::time(nullptr)));
      if (std::filesystem::create_directory(candidate, failure)) {
         dir = candidate.u8string();
         return "";
      }
      if (failure)
         return candidate.u8string() + ": cannot create the directory: " + failure.message();
   }
   return top.u8string() + ": cannot make a folder of its own in it to build the level";
}

// Each line with the scratch folder's name in place of the folder the zip
// holds the data in, so that a line about a data file names it there.
static void NameInZip(std::vector<std::string> &lines, const std::string &scratch, const std::string &data)
{
   for (std::string &line : lines)
      for (size_t at = line.find(scratch); at != std::string::npos; at = line.find(scratch, at + data.size()))
         line.replace(at, scratch.size(), data);
}

// ---------------------------------------------------------------------------
// AddDataEntries
// in:  the built data folder and its folder in the zip ("NAME/data/")
// out: the zip's entries for it, every folder before what it holds, in the
//      order of their names, so that two packs of one level list alike
// ---------------------------------------------------------------------------
static std::string AddDataEntries(const std::string &dir, const std::string &inzip, std::vector<ZipEntry> &entries)
{
   std::vector<std::pair<std::string, bool>> names;   // path below dir, '/'-separated; whether a folder
   std::error_code failure;
   for (std::filesystem::recursive_directory_iterator it(std::filesystem::u8path(dir), failure), end; !failure && it != end;
        it.increment(failure)) {
      std::string name = it->path().lexically_relative(std::filesystem::u8path(dir)).generic_u8string();
      names.push_back({name + (it->is_directory() ? "/" : ""), it->is_directory()});
   }
   if (failure)
      return dir + ": cannot list the built data: " + failure.message();
   std::sort(names.begin(), names.end());
   entries.push_back({inzip, {}});
   for (const auto &name : names) {
      ZipEntry entry;
      entry.name = inzip + name.first;
      if (!name.second) {
         std::string path = (std::filesystem::u8path(dir) / std::filesystem::u8path(name.first)).u8string();
         std::string error = ReadSourceFile(path.c_str(), MostDataBytes, "a data file in a zip", entry.bytes);
         if (!error.empty())
            return error;
      }
      entries.push_back(std::move(entry));
   }
   return "";
}

// The Windows game's bytes: a regular file that starts as every Windows
// program does, with "MZ".
static std::string ReadWindowsGame(const std::string &game, std::vector<unsigned char> &bytes)
{
   std::string error = ReadSourceFile(game.c_str(), MostGameBytes, "a Windows game", bytes);
   if (error.empty() && (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z'))
      error = game + ": not a Windows program (it does not start with \"MZ\")";
   return error;
}

// The zip's members in their order: the folder, the game, the README, then
// the built data.
static std::string GatherEntries(const std::string &folder, std::vector<unsigned char> &program,
                                 const std::string &built, std::vector<ZipEntry> &entries)
{
   std::string readme = PlayerReadme(folder);
   entries = {{folder + "/", {}},
              {folder + "/" + WindowsGame, std::move(program), true},
              {folder + "/README.txt", std::vector<unsigned char>(readme.begin(), readme.end())}};
   return AddDataEntries(built, folder + "/data/", entries);
}

static std::string WriteZip(const std::string &path, const std::vector<ZipEntry> &entries)
{
   std::vector<unsigned char> zip;
   std::string error = EncodeZip(entries, std::time(nullptr), zip);
   return error.empty() ? WriteFileAtomically(path, zip) : path + ": " + error;
}

static void Note(std::vector<std::string> &faults, const std::string &fault)
{
   if (!fault.empty())
      faults.push_back(fault);
}

// ---------------------------------------------------------------------------
// PackLevel
// in:  the request; the library installed
// out: the faults of the build (as `build MAP's-folder SCRATCH --map MAP`
//      gives them, the data files named as the zip holds them), of finding
//      and reading the game and of writing the zip; when there are none the
//      zip is written: NAME/ledge.exe, NAME/README.txt and NAME/data/. A
//      fault leaves any zip already at the path as it was. The scratch
//      folder the level is built in goes, whatever happens.
// ---------------------------------------------------------------------------
std::vector<std::string> PackLevel(const PackRequest &request, std::vector<std::string> &warnings, std::string &game)
{
   warnings.clear();
   std::string folder = PackFolderName(request.map);
   std::string scratch;
   std::string error = MakeScratchDir(scratch);
   if (!error.empty())
      return {error};
   std::string art = std::filesystem::u8path(request.map).parent_path().u8string();
   std::vector<std::string> faults = BuildDataDir(request.map, art.empty() ? "." : art, scratch, warnings);
   NameInZip(faults, scratch, folder + "/data");
   NameInZip(warnings, scratch, folder + "/data");
   std::vector<unsigned char> program;
   game = request.game;
   error = game.empty() ? FindWindowsGame(request.program, game) : "";
   if (!error.empty())
      faults.push_back(request.zip + ": " + error);
   else
      Note(faults, ReadWindowsGame(game, program));
   std::vector<ZipEntry> entries;
   if (faults.empty())
      Note(faults, GatherEntries(folder, program, scratch, entries));
   std::error_code failure;
   std::filesystem::remove_all(std::filesystem::u8path(scratch), failure);
   if (faults.empty())
      Note(faults, WriteZip(request.zip, entries));
   return faults;
}
