// The command line of ledge-asset: help, usage errors, faults, and the
// conversions run through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "asset/commands.h"
#include "asset/files.h"
#include "asset/png.h"
#include "asset/tmx.h"
#include "level/tiles.h"
#include "sprites/spriteset.h"
#include "asset_fixtures.h"
#include "support/headless.h"

// The test's own copy of the command list, so a command added to the tool is not covered until it
// is named here too. "help" is left out because its own line in the list has another form, which
// is matched on its own.
static const char *const CommandNames[] = {"png2tle", "tle2png", "png2set", "set2png", "tmx2map",
                                           "map2tmx", "png2pcx", "check", "build", "pack", "reach"};

// Help is asked for in several ways, and the answers are compared with each other: "help NAME"
// must print the same text as "NAME --help", and both "help" and "help help" the same as "--help".
TEST(AssetTool, HelpGoesToStandardOutputWithStatusZero)
{
   ToolRun tool = RunTool({"--help"});
   EXPECT_EQ(tool.status, 0);
   EXPECT_EQ(tool.err, "");
   for (const char *name : CommandNames) {
      // The newline and two spaces before and the space after pin the name to a whole word at the
      // start of a listing line, so a mention elsewhere in the text does not count.
      EXPECT_TRUE(HasMatch(tool.out, std::string("\n  ledge-asset ") + name + " ")) << name;
      ToolRun command = RunTool({name, "--help"});
      EXPECT_EQ(command.status, 0) << name;
      EXPECT_EQ(command.out.rfind(std::string("usage: ledge-asset ") + name + " ", 0), 0u) << command.out;
      EXPECT_EQ(command.err, "") << name;
      // --help wins over the rest of the command line: check and reach take one file, and png2set
      // lacks its --frames here, yet the status is still 0.
      EXPECT_EQ(RunTool({name, "a", "b", "--help"}).status, 0) << name;
      ToolRun help = RunTool({"help", name});
      EXPECT_EQ(help.status, 0) << name;
      EXPECT_EQ(help.out, command.out) << name;
   }
   // The first list spells out its type because the loop cannot deduce one from bare nested
   // braces; the second list is then converted to it.
   for (std::vector<std::string> words : {std::vector<std::string>{"help"}, {"help", "help"}}) {
      ToolRun help = RunTool(words);
      EXPECT_EQ(help.status, 0) << words.size();
      EXPECT_EQ(help.out, tool.out) << words.size();
   }
   EXPECT_TRUE(HasMatch(tool.out, "\n  ledge-asset help \\[COMMAND\\]\n")) << tool.out;
}

// A wrong command line gives the reason and the usage on standard error,
// status 2, and touches no file.
TEST(AssetTool, BadUsageGivesUsageOnStandardErrorWithStatusTwo)
{
   // Each reason is a pattern searched for in the message, so literal brackets are escaped. The
   // files named are not made by the test, and a file that cannot be opened gives status 1, so
   // status 2 also shows that the words are judged before the input is read. Many rows sit just
   // past a limit: 0 and 21 for a range of 1 to 20, or 1025 for 1 to 1024. In the --goal row the
   // newline and escape bytes must come out spelled as \x0A and \x1B, never raw.
   struct { std::vector<std::string> words; const char *reason; } cases[] = {
      {{}, "^usage: ledge-asset COMMAND"},
      {{"png2xyz", "a", "b"}, "unknown command \"png2xyz\""},
      {{"png2tle", "a.png"}, "png2tle takes 2 files, not 1"},
      {{"check"}, "check takes 1 file, not 0"},
      {{"build", "a", "b", "c"}, "build takes 2 files, not 3"},
      {{"png2set", "a.png", "b.set"}, "png2set needs --frames N"},
      {{"png2set", "a.png", "b.set", "--frames"}, "--frames needs a value"},
      {{"png2set", "a.png", "b.set", "--frames", "0"}, "--frames 0: the frame count is a number from 1 to 20"},
      {{"png2set", "a.png", "b.set", "--frames", "21"}, "--frames 21"},
      {{"png2set", "a.png", "b.set", "--frames", "3x"}, "--frames 3x"},
      {{"tmx2map", "a.tmx", "b.map", "--layer", "x"}, "unknown option --layer"},
      {{"tmx2map", "a.tmx", "b.map", "--back"}, "--back needs a value"},
      {{"map2tmx", "a.map", "b.tmx", "--frames", "2"}, "unknown option --frames"},
      {{"reach", "a.map", "--max-states", "0"}, "--max-states 0: the most states is a whole number from 1 to 4000000000"},
      {{"reach", "a.map", "--max-states", "4000000001"}, "--max-states 4000000001: the most states"},
      {{"reach", "a.map", "--max-states", "99999999999"}, "--max-states 99999999999: the most states"},
      {{"reach", "a.map", "--max-states", "1e3"}, "--max-states 1e3: the most states"},
      {{"reach", "a.map", "--max-states", ""}, "--max-states : the most states"},
      {{"reach", "a.map", "--jobs", "0"}, "--jobs 0: the threads are a whole number from 1 to 1024"},
      {{"reach", "a.map", "--jobs", "1025"}, "--jobs 1025: the threads"},
      {{"reach", "a.map", "--memory", "0"}, "--memory 0: the memory is a whole number of bytes, or of K, M or G"},
      {{"reach", "a.map", "--memory", "2T"}, "--memory 2T: the memory"},
      {{"reach", "a.map", "--memory", "1MK"}, "--memory 1MK: the memory"},
      {{"reach", "a.map", "--memory", "1048577G"}, "--memory 1048577G: the memory"},
      {{"reach", "a.map", "--memory", "G"}, "--memory G: the memory"},
      {{"reach", "a.map", "--without", "dash", "--without", "fly"}, "--without fly: not a move \\(fulljump, walljump"},
      {{"reach", "a.map", "--sections", "--goal", "1,2,3,4"}, "--sections checks the map's own sections: it takes no --goal"},
      {{"reach", "a.map", "--without", "duck", "--sections"}, "it takes no --without"},
      {{"map2tmx", "a.map", "b.tmx", "--tileset", "art/../t.tsx", "--collision-tileset", "t.tsx"},
       "--tileset art/../t.tsx and --collision-tileset t.tsx name one file"},
      {{"map2tmx", "a.map", "b.tmx", "--collision-tileset", "tiles.tsx"}, "and --collision-tileset tiles.tsx name one"},
      {{"reach", "a.map", "--goal", "1\n\x1b[31m"}, "reach: --goal 1\\\\x0A\\\\x1B\\[31m: the goal is X,Y,W,H in world"},
      {{"help", "png2xyz"}, "help: unknown command \"png2xyz\""},
      {{"help", "check", "build"}, "help: takes one command, not 2"},
   };
   for (const auto &c : cases) {
      ToolRun tool = RunTool(c.words);
      EXPECT_EQ(tool.status, 2) << c.reason;
      EXPECT_TRUE(HasMatch(tool.err, c.reason)) << tool.err;
      EXPECT_TRUE(HasMatch(tool.err, "usage: ledge-asset")) << tool.err;
      // The usage goes to standard error alone here, whereas --help sends it to standard output.
      EXPECT_EQ(tool.out, "") << c.reason;
   }
}

// A fault met while working is told apart from a wrong command line by its status, 1 rather than
// 2, and by the lack of any usage text.
TEST(AssetTool, AFaultIsOneLineOnStandardErrorWithStatusOne)
{
   std::string out = TempPath("never.tle");
   ToolRun tool = RunTool({"png2tle", "/nonexistent/tiles.png", out});
   EXPECT_EQ(tool.status, 1);
   // The reason after "cannot open: " may have any wording, but the pattern allows just one
   // newline, at the very end, so a second line of any kind fails.
   EXPECT_TRUE(HasMatch(tool.err, "^/nonexistent/tiles.png: cannot open: [^\n]*\n$")) << tool.err;
   EXPECT_TRUE(ReadBytes(out).empty());
}

// The options reach the conversions: the layer names into the planes and
// the tileset names into the written map.
TEST(AssetTool, MapConversionsTakeTheirOptions)
{
   std::string dir = MakeDir("options");
   MapFile map = MakeLevel(4, 3);
   ASSERT_EQ(WriteDataFile(dir + "/in.map", EncodeMapFile(map)), "");
   // Only the size of the tile file matters here, so every byte is the same arbitrary value.
   ASSERT_EQ(WriteDataFile(dir + "/art.tle", std::vector<unsigned char>(TILE_FILE_BYTES, 5)), "");
   ToolRun exported = RunTool({"map2tmx", dir + "/in.map", dir + "/out.tmx", "--tileset", "pics.tsx",
                           "--collision-tileset", "solid.tsx", "--tiles", dir + "/art.tle"});
   ASSERT_EQ(exported.status, 0) << exported.err;
   std::vector<unsigned char> tmx = ReadBytes(dir + "/out.tmx");
   std::string text(tmx.begin(), tmx.end());
   EXPECT_TRUE(HasMatch(text, "source=\"pics.tsx\"")) << text;
   EXPECT_TRUE(HasMatch(text, "source=\"solid.tsx\"")) << text;
   // Besides the map, the export writes both tilesets and a picture for each, named after the
   // tileset options and placed in the map's folder.
   for (const char *file : {"/pics.tsx", "/pics.png", "/solid.tsx", "/solid.png"})
      EXPECT_FALSE(ReadBytes(dir + file).empty()) << file;
   std::vector<unsigned char> bytes = ReadBytes(dir + "/out.tmx");
   std::string renamed(bytes.begin(), bytes.end());
   // The 16 characters replaced are name="collision" with its quotes: 5 + 1 + 9 + 1. With no layer
   // of the old name left, the import can find the plane only through --collision solid.
   WriteText(dir + "/out.tmx", renamed.replace(renamed.find("name=\"collision\""), 16, "name=\"solid\""));
   // Back and front are crossed on purpose: the layer "front" is read into entity and "back" into
   // foreground, so the planes come back swapped while slope stays as it was.
   ToolRun imported = RunTool({"tmx2map", dir + "/out.tmx", dir + "/swapped.map", "--back", "front",
                           "--front", "back", "--collision", "solid"});
   ASSERT_EQ(imported.status, 0) << imported.err;
   MapFile swapped;
   ASSERT_EQ(ReadMapFile((dir + "/swapped.map").c_str(), swapped), "");
   EXPECT_EQ(swapped.entity, map.foreground);
   EXPECT_EQ(swapped.slope, map.slope);
   EXPECT_EQ(swapped.foreground, map.entity);
}

// Every conversion creates the folders above its output that are missing.
TEST(AssetTool, ConversionsCreateTheOutputsFolders)
{
   StartHeadless();
   std::string dir = MakeDir("folders");
   ASSERT_EQ(WriteDataFile(dir + "/in.map", EncodeMapFile(MakeLevel(4, 3))), "");
   ASSERT_EQ(WriteDataFile(dir + "/in.tle", std::vector<unsigned char>(TILE_FILE_BYTES, 5)), "");
   // The first number is one less than the count of frames: 0 goes with one frame of 36 bytes
   // here, as 2 goes with three in the frame count test below.
   ASSERT_EQ(WriteDataFile(dir + "/in.set", EncodeSpriteSetFile({0, 3, 4, std::vector<unsigned char>(36, 9)})), "");
   ASSERT_EQ(WritePngFile((dir + "/sheet.png").c_str(), MakeImage(256, 256, 1)), "");
   ASSERT_EQ(WritePngFile((dir + "/picture.png").c_str(), MakeImage(640, 240, 2)), "");
   // The input for tmx2map is made by the tool itself, in a folder that already exists.
   ASSERT_EQ(RunTool({"map2tmx", dir + "/in.map", dir + "/in.tmx", "--tiles", dir + "/in.tle"}).status, 0);
   // Keep the output as the third word of each row, since the loop reads words[2] back. Each
   // output has two folder levels that no other row uses, so no command can profit from folders an
   // earlier one made.
   const std::vector<std::vector<std::string>> commands = {
      {"png2tle", dir + "/sheet.png", dir + "/a/b/out.tle"},
      {"tle2png", dir + "/in.tle", dir + "/c/d/out.png"},
      {"png2set", dir + "/sheet.png", dir + "/e/f/out.set", "--frames", "4"},
      {"set2png", dir + "/in.set", dir + "/g/h/out.png"},
      {"tmx2map", dir + "/in.tmx", dir + "/i/j/out.map"},
      {"map2tmx", dir + "/in.map", dir + "/k/l/out.tmx", "--tiles", dir + "/in.tle"},
      {"png2pcx", dir + "/picture.png", dir + "/m/n/out.pcx"},
   };
   for (const std::vector<std::string> &words : commands) {
      ToolRun tool = RunTool(words);
      // A failure here does not stop the loop, so one broken conversion does not hide the others.
      EXPECT_EQ(tool.status, 0) << words[0] << ": " << tool.err;
      EXPECT_FALSE(ReadBytes(words[2]).empty()) << words[0];
   }
}

// set2png says how many frames the strip holds, which png2set must be told.
TEST(AssetTool, Set2PngTellsTheFrameCount)
{
   std::string dir = MakeDir("frames");
   SpriteSetFile set = {2, 3, 4, std::vector<unsigned char>(3 * 36, 9)};
   ASSERT_EQ(WriteDataFile(dir + "/in.set", EncodeSpriteSetFile(set)), "");
   ToolRun tool = RunTool({"set2png", dir + "/in.set", dir + "/strip.png"});
   ASSERT_EQ(tool.status, 0) << tool.err;
   EXPECT_EQ(tool.out, dir + "/strip.png: 3 frames; back with png2set " + dir + "/strip.png OUT.set --frames 3\n");
   // This follows the printed hint, with a real path in place of OUT.set; the set must come back
   // byte for byte.
   ToolRun back = RunTool({"png2set", dir + "/strip.png", dir + "/out.set", "--frames", "3"});
   ASSERT_EQ(back.status, 0) << back.err;
   EXPECT_EQ(ReadBytes(dir + "/out.set"), EncodeSpriteSetFile(set));
}

// A good directory gives status 0 and one "ok" line even when there are warnings; an empty one
// gives status 1, no "ok", and its faults on standard error.
TEST(AssetTool, CheckSaysOkOrListsTheFaults)
{
   StartHeadless();
   std::string good = WriteGoodDataDir("cli-good");
   ToolRun fine = RunTool({"check", good});
   EXPECT_EQ(fine.status, 0) << fine.err;
   EXPECT_EQ(fine.out, good + ": ok\n");
   // its small frames are drawn misplaced: warnings only, never a fault
   EXPECT_TRUE(HasMatch(fine.err, "^(warning: [^\n]*\n)*$")) << fine.err;
   ToolRun empty = RunTool({"check", MakeDir("cli-empty")});
   EXPECT_EQ(empty.status, 1);
   EXPECT_EQ(empty.out, "");
   // Each fault takes one line, so counting newlines counts faults: 3 + 8 = 11. The number must
   // change when the set of required files does.
   EXPECT_EQ(std::count(empty.err.begin(), empty.err.end(), '\n'), 11) << empty.err;   // 3 level files, 8 sets
}
