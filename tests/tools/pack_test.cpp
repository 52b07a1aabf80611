// Packing a level for players: the zip writer, read back by unzip; pack's
// zip of a level, its faults, and where it looks for the Windows game.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "asset/build.h"
#include "asset/files.h"
#include "asset/pack.h"
#include "asset/tmx.h"
#include "asset/zip.h"
#include "asset_fixtures.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "support/headless.h"

// A shell command's standard output and its exit status.
static int Shell(const std::string &command, std::string &output)
{
   output.clear();
   FILE *pipe = popen(command.c_str(), "r");
   if (!pipe)
      return -1;
   char buffer[4096];
   for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      output.append(buffer, got);
   int status = pclose(pipe);
   return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A word quoted for the shell.
static std::string Quoted(const std::string &word)
{
   std::string quoted = "'";
   for (char c : word)
      quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
   return quoted + "'";
}

// One member of a zip as unzip unpacks it to standard output.
static std::vector<unsigned char> Unzipped(const std::string &zip, const std::string &name)
{
   std::string output;
   int status = Shell("unzip -p " + Quoted(zip) + " " + Quoted(name) + " 2>&1", output);
   EXPECT_EQ(status, 0) << name << ": " << output;
   return std::vector<unsigned char>(output.begin(), output.end());
}

// The names of a zip's members, in the order of its central directory.
static std::vector<std::string> ZipNames(const std::string &zip)
{
   std::string output;
   EXPECT_EQ(Shell("LC_ALL=C.UTF-8 zipinfo -1 " + Quoted(zip), output), 0) << output;
   std::vector<std::string> names;
   for (size_t from = 0, end; (end = output.find('\n', from)) != std::string::npos; from = end + 1)
      names.push_back(output.substr(from, end - from));
   return names;
}

static std::vector<unsigned char> Bytes(const std::string &text)
{
   return std::vector<unsigned char>(text.begin(), text.end());
}

// ---------------------------------------------------------------------------
// Each kind of member: a folder, an empty file, text that deflates, noise
// that deflating would grow (stored), a program (executable once unpacked)
// and a name outside ASCII. unzip tests every CRC, and unpacks each member
// to its bytes, with its method and its Unix mode.
// ---------------------------------------------------------------------------
TEST(ZipWriter, UnzipReadsBackEveryMemberWithItsMethodAndMode)
{
   std::mt19937 random(5);
   std::vector<unsigned char> noise(3000);
   for (unsigned char &byte : noise)
      byte = (unsigned char)random();
   std::string words;
   for (int i = 0; i < 200; i++)
      words += "walk, duck, jump " + std::to_string(i % 7) + "\r\n";
   struct { ZipEntry entry; const char *method, *mode; } cases[] = {
      {{"top/", {}}, "stor", "drwxr-xr-x"},
      {{"top/empty.txt", {}}, "stor", "-rw-r--r--"},
      {{"top/words.txt", Bytes(words)}, "defN", "-rw-r--r--"},
      {{"top/noise.bin", noise}, "stor", "-rw-r--r--"},
      {{"top/game.exe", Bytes("MZ" + words), true}, "defN", "-rwxr-xr-x"},
      {{"top/sub/n\xC3\xBC\xC3\xAF.txt", Bytes("x")}, "stor", "-rw-r--r--"},
   };
   std::vector<ZipEntry> entries;
   for (const auto &c : cases)
      entries.push_back(c.entry);
   std::vector<unsigned char> zip;
   ASSERT_EQ(EncodeZip(entries, std::time(nullptr), zip), "");
   std::string path = WriteTempFile("members.zip", zip);

   std::string output;
   EXPECT_EQ(Shell("unzip -t " + Quoted(path) + " 2>&1", output), 0) << output;
   EXPECT_TRUE(HasMatch(output, "No errors detected")) << output;
   ASSERT_EQ(Shell("LC_ALL=C.UTF-8 zipinfo " + Quoted(path), output), 0) << output;
   std::vector<std::string> names = ZipNames(path);
   ASSERT_EQ(names.size(), entries.size());
   for (size_t i = 0; i < entries.size(); i++) {
      const auto &c = cases[i];
      SCOPED_TRACE(c.entry.name);
      EXPECT_EQ(names[i], c.entry.name);
      EXPECT_TRUE(HasMatch(output, std::string("\n") + c.mode + " [^\n]* " + c.method + " [^\n]* " +
                                      c.entry.name + "\n"))
         << output;
      if (c.entry.name.back() != '/') {
         EXPECT_EQ(Unzipped(path, c.entry.name), c.entry.bytes);
      }
   }
}

// The end record counts at most 65535 members; one more is refused, not
// written with a count that wrapped.
TEST(ZipWriter, RefusesMoreMembersThanTheEndRecordCounts)
{
   std::vector<ZipEntry> entries(65536, ZipEntry{"a/", {}});
   std::vector<unsigned char> zip;
   EXPECT_EQ(EncodeZip(entries, 0, zip), "65536 entries, more than a zip holds without Zip64 (65535)");
   EXPECT_TRUE(zip.empty());
   entries.pop_back();
   EXPECT_EQ(EncodeZip(entries, 0, zip), "");
   std::string output;
   EXPECT_EQ(Shell("zipinfo -h " + Quoted(WriteTempFile("most.zip", zip)), output), 0) << output;
   EXPECT_TRUE(HasMatch(output, "number of entries: 65535")) << output;
}

// ---------------------------------------------------------------------------
// WriteLevel
// A level maker's folder: the built-in art and tilesets, copied from
// assets/, and a map NAME of width x height cells with a floor of grass
// under row 7, where the character lands.
// ---------------------------------------------------------------------------
static std::string WriteLevel(const std::string &folder, const std::string &name, int width, int height)
{
   std::string dir = MakeDir(folder);
   for (const char *art : {"tiles.png", "tiles.tsx", "collision.tsx", "collision.png", "background.png", "tovarick"})
      std::filesystem::copy(SourcePath(std::string("assets/") + art), dir + "/" + art,
                            std::filesystem::copy_options::recursive);
   MapFile map = {width, height, std::vector<unsigned char>(width * height, 0),
                  std::vector<unsigned char>(width * height, 0), std::vector<unsigned char>(width * height, 0)};
   for (int y = 8; y < height; y++)
      for (int x = 0; x < width; x++) {
         map.entity[y * width + x] = y == 8 ? 22 : 31;   // grass on top, earth below
         map.slope[y * width + x] = 1;
      }
   WriteText(dir + "/" + name, EncodeTmxMap(map, "tiles.tsx", "collision.tsx"));
   return dir + "/" + name;
}

// A fresh folder for the system's temporary files of this process, where
// pack builds the level; empty again once each pack is done.
static std::string UseOwnTemporaryFolder(const std::string &name)
{
   std::string dir = MakeDir(name);
   setenv("TMPDIR", dir.c_str(), 1);
   return dir;
}

static bool IsEmptyFolder(const std::string &dir)
{
   return std::filesystem::is_directory(dir) && std::filesystem::is_empty(dir);
}

// A stand-in for the Windows game: a file that starts as every Windows program does.
static std::string WriteFakeGame(const std::string &name)
{
   return WriteTempFile(name, Bytes("MZ a stand-in for the game, " + std::string(100, 'z')));
}

// Each data file of a built data folder, by its path below the folder.
static std::vector<std::string> DataFiles(const std::string &dir)
{
   std::vector<std::string> files;
   for (const auto &entry : std::filesystem::recursive_directory_iterator(dir))
      if (entry.is_regular_file())
         files.push_back(entry.path().lexically_relative(dir).generic_string());
   return files;
}

// The lines of a tool's output with every mention of from made to.
static std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
   for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
   return text;
}

// ---------------------------------------------------------------------------
// A map smaller than the screen, packed: the zip holds one folder named
// after the map with the game, the data build writes for that map (the map
// as levels/level1.map) and a README.txt in CR LF lines; pack prints build's
// warnings, each naming the data file as the zip holds it.
// ---------------------------------------------------------------------------
TEST(Pack, ZipHoldsTheGameTheLevelAsBuildMakesItAndAReadme)
{
   StartHeadless();
   std::string map = WriteLevel("packed", "my level.tmx", 24, 12);
   std::string folder = std::filesystem::path(map).parent_path().string();
   std::string game = WriteFakeGame("ledge.exe");
   std::string zip = TempPath("out/my level.zip");
   std::string scratch = UseOwnTemporaryFolder("scratch");

   ToolRun pack = RunTool({"pack", map, zip, "--game", game});
   ASSERT_EQ(pack.status, 0) << pack.err;
   EXPECT_TRUE(IsEmptyFolder(scratch));
   EXPECT_EQ(pack.out, zip + ": ok: my level/ holds ledge.exe (from " + game + "), README.txt and data/\n");
   EXPECT_FALSE(std::filesystem::exists(zip + ".part"));
   std::string data = TempPath("built");
   ToolRun build = RunTool({"build", folder, data, "--map", map});
   ASSERT_EQ(build.status, 0) << build.err;
   EXPECT_TRUE(HasMatch(build.err, "smaller than the screen")) << build.err;
   EXPECT_EQ(pack.err, Replaced(build.err, data, "my level/data"));

   std::string output;
   EXPECT_EQ(Shell("unzip -t " + Quoted(zip), output), 0) << output;
   std::vector<std::string> expected = {"my level/", "my level/ledge.exe", "my level/README.txt", "my level/data/"};
   std::vector<std::string> files = DataFiles(data);
   for (const std::string &file : files) {
      EXPECT_EQ(Unzipped(zip, "my level/data/" + file), ReadBytes(data + "/" + file)) << file;
      for (auto above = std::filesystem::path(file).parent_path(); !above.empty(); above = above.parent_path())
         expected.push_back("my level/data/" + above.generic_string() + "/");
      expected.push_back("my level/data/" + file);
   }
   std::vector<std::string> names = ZipNames(zip);
   std::set<std::string> once(expected.begin(), expected.end());
   EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), once);
   EXPECT_EQ(names.size(), once.size());
   EXPECT_EQ(Unzipped(zip, "my level/data/levels/level1.map"), ReadBytes(DataPathIn(data, LevelMapPath)));
   EXPECT_EQ(Unzipped(zip, "my level/ledge.exe"), ReadBytes(game));

   std::vector<unsigned char> readme = Unzipped(zip, "my level/README.txt");
   std::string text(readme.begin(), readme.end());
   EXPECT_EQ(text, PlayerReadme("my level"));
   EXPECT_EQ(text.rfind("my level\r\n========\r\n", 0), 0u) << text;
   EXPECT_TRUE(HasMatch(text, "double-click ledge\\.exe")) << text;
   EXPECT_TRUE(HasMatch(text, "\r\n  ledge path/to/my level\r\n")) << text;
   EXPECT_TRUE(HasMatch(text, "\r\n  X              jump")) << text;
   for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
      ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a line without CR at byte " << at;
}

// ---------------------------------------------------------------------------
// A pack that fails writes nothing: an old zip at the path stays as it was
// and no part of the new one is left beside it. The faults are the build's
// (the map, the art), the game's, and the zip's own place.
// ---------------------------------------------------------------------------
TEST(Pack, AFaultLeavesNoZipAndTheOldOneAsItWas)
{
   StartHeadless();
   std::string map = WriteLevel("faults", "level.tmx", 24, 15);
   std::string folder = std::filesystem::path(map).parent_path().string();
   std::string game = WriteFakeGame("faults-game.exe");
   WriteText(folder + "/broken.tmx", "<map version=\"1.8\"");
   std::string bare = MakeDir("bare");
   std::filesystem::copy_file(map, bare + "/level.tmx");
   std::string text = WriteTempFile("not-a-game.exe", Bytes("#!/bin/sh\n"));
   struct { std::vector<std::string> words; std::string fault; } cases[] = {
      {{folder + "/none.tmx", "--game", game}, folder + "/none.tmx: cannot open"},
      {{folder + "/broken.tmx", "--game", game}, folder + "/broken.tmx: "},
      {{bare + "/level.tmx", "--game", game}, bare + "/tiles.png: cannot open"},
      {{map, "--game", folder + "/none.exe"}, folder + "/none.exe: cannot open"},
      {{map, "--game", text}, text + ": not a Windows program \\(it does not start with \"MZ\"\\)"},
   };
   std::string zip = TempPath("old.zip");
   std::string scratch = UseOwnTemporaryFolder("scratch");
   for (const auto &c : cases) {
      SCOPED_TRACE(c.words[0] + " " + c.words[2]);
      WriteText(zip, "the zip packed before");
      std::vector<std::string> words = {"pack", c.words[0], zip, c.words[1], c.words[2]};
      ToolRun pack = RunTool(words);
      EXPECT_EQ(pack.status, 1);
      EXPECT_TRUE(HasMatch(pack.err, "(^|\n)" + c.fault)) << pack.err;
      EXPECT_EQ(pack.out, "");
      EXPECT_EQ(ReadBytes(zip), Bytes("the zip packed before"));
      EXPECT_FALSE(std::filesystem::exists(zip + ".part"));
      EXPECT_TRUE(IsEmptyFolder(scratch));
   }
   std::string place = MakeDir("a folder in the way.zip");
   ToolRun pack = RunTool({"pack", map, place, "--game", game});
   EXPECT_EQ(pack.status, 1);
   EXPECT_TRUE(HasMatch(pack.err, "^" + place + ": cannot put the file in place: ")) << pack.err;
   EXPECT_TRUE(std::filesystem::is_directory(place));
   EXPECT_FALSE(std::filesystem::exists(place + ".part"));
}

// ---------------------------------------------------------------------------
// With no game beside this program, in a build tree's Windows build or
// installed, pack names every place it looked and how to make the game,
// and writes nothing.
// ---------------------------------------------------------------------------
TEST(Pack, WithoutAWindowsGameSaysHowToMakeOne)
{
   StartHeadless();
   std::vector<std::string> places = WindowsGamePlaces(ProgramFile(nullptr));
   for (const std::string &place : places)
      if (std::filesystem::exists(place))
         GTEST_SKIP() << place << " is there: this test needs a tree without it";
   std::string map = WriteLevel("no-game", "level.tmx", 24, 15);
   std::string zip = TempPath("no-game.zip");
   ToolRun pack = RunTool({"pack", map, zip});
   EXPECT_EQ(pack.status, 1);
   EXPECT_TRUE(HasMatch(pack.err, "^" + zip + ": no Windows game to pack: there is no ledge.exe at ")) << pack.err;
   for (const std::string &place : places)
      EXPECT_NE(pack.err.find(place), std::string::npos) << place << " in " << pack.err;
   EXPECT_NE(pack.err.find("run `make windows` in the source tree"), std::string::npos) << pack.err;
   EXPECT_NE(pack.err.find("--game FILE"), std::string::npos) << pack.err;
   EXPECT_FALSE(std::filesystem::exists(zip));
   EXPECT_FALSE(std::filesystem::exists(zip + ".part"));
}

// ---------------------------------------------------------------------------
// The places, first to last: beside the converter, the Windows build of
// the build tree it was built in, the installed share folder. Each is found
// once it is there, ahead of every place after it.
// ---------------------------------------------------------------------------
TEST(Pack, LooksBesideTheConverterThenInTheBuildTreeThenInTheInstalledGame)
{
   std::string root = MakeDir("places");
   std::string program = root + "/tree/bin/ledge-asset";
   std::vector<std::string> places = {root + "/tree/bin/ledge.exe", root + "/windows/cross/ledge.exe",
                                      root + "/tree/share/ledge/windows/ledge.exe"};
   ASSERT_EQ(WindowsGamePlaces(program), places);
   std::string game = "unchanged";
   EXPECT_NE(FindWindowsGame(program, game), "");
   EXPECT_EQ(game, "");
   for (size_t i = places.size(); i-- > 0;) {
      ASSERT_EQ(MakeParentDirs(places[i]), "");
      WriteText(places[i], "MZ");
      EXPECT_EQ(FindWindowsGame(program, game), "") << places[i];
      EXPECT_EQ(game, places[i]);
   }
   std::filesystem::remove(places[0]);
   std::filesystem::create_directories(places[0]);   // a folder of that name is no game
   EXPECT_EQ(FindWindowsGame(program, game), "");
   EXPECT_EQ(game, places[1]);
}

// The zip's top folder is the map's name, with what Windows refuses in a
// folder's name made an underscore and a device's name made a level's.
TEST(Pack, FolderIsNamedAfterTheMapAsWindowsAllowsIt)
{
   struct { const char *map, *folder; } cases[] = {
      {"levels/mylevel.tmx", "mylevel"},
      {"my level.json", "my level"},
      {"a/b:c*d?.tmx", "b_c_d_"},
      {"a/ends with a dot..tmx", "ends with a dot_"},
      {"a/tab\there.tmx", "tab_here"},
      {"a/CON.tmx", "CON-level"},
      {"a/lpt1.tmx", "lpt1-level"},
      {"a/com0.tmx", "com0"},
      {"a/console.tmx", "console"},
      {"a/n\xC3\xBC.tmx", "n\xC3\xBC"},
   };
   for (const auto &c : cases)
      EXPECT_EQ(PackFolderName(c.map), c.folder) << c.map;
}
