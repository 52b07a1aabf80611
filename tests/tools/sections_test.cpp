// reach --sections: each section that names the move it needs holds when
// that move is needed to leave it by its exit edge, and its line says how it
// fails otherwise: a move the way does without, no way through, never
// entered, a value that names no move; an object nearly a section is warned of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset/build.h"
#include "asset/check.h"
#include "asset/commands.h"
#include "asset/tmx.h"
#include "asset_fixtures.h"
#include "level/map.h"
#include "support/headless.h"

namespace {

// 24 x 14 cells, '#' solid. The start (320, 240) drops onto the floor; a
// door at the foot of a shaft two cells wide and ten high, whose top no jump
// from its floor reaches; beside it a block with a sealed pocket inside.
const std::vector<std::string> ShaftRows = {
   "........................",
   "........................",
   "..............#..#######",
   "..............#..#######",
   "..............#..#######",
   "..............#..#....##",
   "..............#..#....##",
   "..............#..#....##",
   "..............#..#....##",
   "..............#..#######",
   ".................#######",
   ".................#######",
   "########################",
   "########################",
};

// A section object over cells (col, row) to (col + cols - 1, row + rows - 1),
// in Tiled's pixels (16 a cell), with its properties needs and exit.
std::string Section(int id, const std::string &name, int col, int row, int cols, int rows, const std::string &needs,
                    const std::string &exit)
{
   return "  <object id=\"" + std::to_string(id) + "\" name=\"" + name + "\" type=\"section\" x=\"" +
          std::to_string(col * 16) + "\" y=\"" + std::to_string(row * 16) + "\" width=\"" + std::to_string(cols * 16) +
          "\" height=\"" + std::to_string(rows * 16) + "\">\n   <properties><property name=\"needs\" value=\"" + needs +
          "\"/><property name=\"exit\" value=\"" + exit + "\"/></properties>\n  </object>\n";
}

// The shaft map with the objects, as a TMX in a fresh directory; its path.
std::string WriteShaftMap(const std::string &name, const std::string &objects)
{
   MapFile map;
   map.width = int(ShaftRows[0].size());
   map.height = int(ShaftRows.size());
   for (const std::string &row : ShaftRows)
      for (char c : row) {
         map.entity.push_back(0);
         map.slope.push_back(c == '#' ? 1 : 0);
         map.foreground.push_back(0);
      }
   std::string dir = MakeDir(name);
   WriteGameTilesets(dir);
   std::string text = EncodeTmxMap(map, "tiles.tsx", "collision.tsx");
   text.insert(text.rfind("</map>"), " <objectgroup id=\"9\" name=\"marks\">\n" + objects + " </objectgroup>\n");
   WriteText(dir + "/shaft.tmx", text);
   return dir + "/shaft.tmx";
}

const std::string Shaft = Section(1, "shaft", 15, 2, 2, 10, "walljump", "top");

// The shaft asks for wall jumps: a way climbs out of its top, and none
// without them.
TEST(ReachSections, AShaftNeedsWallJumpsToLeaveByItsTop)
{
   StartHeadless();
   ToolRun run = RunTool({"reach", WriteShaftMap("sections-holds", Shaft), "--sections"});
   EXPECT_EQ(run.status, EXIT_OK) << run.err;
   EXPECT_TRUE(HasMatch(run.out, "^section \"shaft\" needs walljump: holds: through in [0-9]+ ticks? from [0-9]+ "
                                 "entering states; without walljump none leaves by its top edge\n$")) << run.out;
   EXPECT_EQ(run.err, "");
}

// One line a section, in the map's order, and status 1 when one fails: the
// floor is walked across without a dash, the pocket inside the block is never
// entered, and the floor's bottom edge is left by no way at all.
TEST(ReachSections, EachFailingSectionSaysHowItFails)
{
   StartHeadless();
   std::string objects = Shaft + Section(2, "floor", 2, 0, 7, 12, "dash", "right") +
                         Section(3, "pocket", 19, 5, 4, 4, "duck", "left") +
                         Section(4, "pit", 2, 0, 7, 12, "fulljump", "bottom");
   ToolRun run = RunTool({"reach", WriteShaftMap("sections-fail", objects), "--sections"});
   EXPECT_EQ(run.status, EXIT_FAULT) << run.err;
   EXPECT_TRUE(HasMatch(run.out,
                        "^section \"shaft\" needs walljump: holds: [^\n]*\n"
                        "section \"floor\" needs dash: FAILS: without dash a way leaves by its right edge in [0-9]+ "
                        "ticks?, at Tiled \\([0-9.]+, [0-9.]+\\), cell \\(9, [0-9]+\\); world \\([0-9]+, [0-9]+\\)\n"
                        "section \"pocket\" needs duck: FAILS: the player never enters it\n"
                        "section \"pit\" needs fulljump: FAILS: no way through it\n$")) << run.out;
}

// The command line's --without denies the search its moves, each --without
// one more; --jobs and --memory reach the search: too little memory gives up.
TEST(ReachSections, TheCommandLineDeniesMovesAndLimitsTheSearch)
{
   StartHeadless();
   std::string map = WriteShaftMap("sections-options", "");
   const std::string top = "480,0,64,64";   // above the shaft, world pixels
   const struct {
      std::vector<std::string> words;
      int status;
      const char *says;
   } cases[] = {
      {{"--jobs", "2"}, EXIT_OK, "reached in [0-9]+ ticks\n$"},
      {{"--without", "dash", "--jobs", "2"}, EXIT_OK, "reached in [0-9]+ ticks\n$"},
      {{"--without", "dash", "--without", "walljump", "--memory", "64M"}, EXIT_FAULT, "the goal is not among them"},
      {{"--memory", "1K"}, EXIT_GAVE_UP, "gave up at the limit of memory \\(1024 bytes\\)"},
   };
   for (const auto &c : cases) {
      std::vector<std::string> words = {"reach", map, "--goal", top};
      words.insert(words.end(), c.words.begin(), c.words.end());
      ToolRun run = RunTool(words);
      EXPECT_EQ(run.status, c.status) << c.says << ": " << run.err;
      EXPECT_TRUE(HasMatch(run.out, c.says)) << run.out;
   }
}

// A section whose needs names no move is the map's fault, named on one line,
// before any search.
TEST(ReachSections, ASectionNeedingNoMoveIsAFault)
{
   StartHeadless();
   std::string map = WriteShaftMap("sections-bad", Section(5, "shaft", 15, 2, 2, 10, "wall-jump", "top"));
   ToolRun run = RunTool({"reach", map, "--sections"});
   EXPECT_EQ(run.status, EXIT_FAULT);
   EXPECT_EQ(run.out, "");
   EXPECT_EQ(run.err, map + ": object 5 (\"shaft\"): needs \"wall-jump\": not a move (fulljump, walljump, wallslide, "
                            "dash, dashjump, duck, or none)\n");
}

// An object whose type is "section" in another case, in the plural or with
// one letter wrong (or, with no type, whose name is) is no section, and
// reach, reach --sections, check and the preview's build each say so in a
// warning naming it; other types and names pass without a word.
TEST(ReachSections, ObjectsCloseToASectionAreWarnedOf)
{
   StartHeadless();
   const struct {
      const char *type, *name;
      const char *warning;   // after "warning: MAP: object 1 (\"NAME\") "; nullptr for none
   } cases[] = {
      {"Section", "shaft", "has the type \"Section\", not \"section\": it is not taken as a section"},
      {"SECTION", "shaft", "has the type \"SECTION\", not \"section\": it is not taken as a section"},
      {"sections", "shaft", "has the type \"sections\", not \"section\": it is not taken as a section"},
      {"sectoin", "shaft", "has the type \"sectoin\", not \"section\": it is not taken as a section"},
      {"secton", "shaft", "has the type \"secton\", not \"section\": it is not taken as a section"},
      {"sectio", "shaft", "has the type \"sectio\", not \"section\": it is not taken as a section"},
      {"", "Section", "is named \"Section\", not \"section\": it is not taken as a section; give it the type section"},
      {"section", "shaft", nullptr},
      {"selection", "shaft", nullptr},
      {"sect", "shaft", nullptr},
      {"platform", "sectoin", nullptr},
   };
   for (const auto &c : cases) {
      std::string object = Section(1, c.name, 15, 2, 2, 10, "walljump", "top");
      object.replace(object.find("type=\"section\""), 14, std::string("type=\"") + c.type + "\"");
      std::string map = WriteShaftMap("sections-near", object);
      std::string expected = c.warning ? "warning: " + map + ": object 1 (\"" + c.name + "\") " + c.warning + "\n" : "";
      ToolRun sections = RunTool({"reach", map, "--sections"});
      EXPECT_EQ(sections.status, EXIT_OK) << c.type << ": " << sections.err;
      EXPECT_EQ(sections.err, expected) << c.type;
      EXPECT_EQ(HasMatch(sections.out, "^section \"shaft\" needs walljump: holds"), std::string(c.type) == "section")
         << c.type << ": " << sections.out;
      ToolRun check = RunTool({"check", BuildPath("data"), "--map", map});
      EXPECT_EQ(check.status, EXIT_OK) << c.type << ": " << check.err;
      EXPECT_EQ(check.err, expected) << c.type;
      BuiltData data;
      ConvertSources(map, map.substr(0, map.rfind('/')), data);
      std::string objects;   // the build's warnings of objects; the shaft map is smaller than the screen, too
      for (const std::string &warning : WarnBuiltData(data))
         if (warning.find(": object ") != std::string::npos)
            objects += warning + "\n";
      EXPECT_EQ(objects, expected) << c.type;
   }
   std::string object = Section(1, "shaft", 15, 2, 2, 10, "walljump", "top");
   ToolRun reach = RunTool({"reach", WriteShaftMap("sections-near-reach", object.replace(object.find("type=\"section\""),
                                                                                       14, "type=\"Section\"")),
                            "--goal", "480,0,64,64"});
   EXPECT_EQ(reach.status, EXIT_OK) << reach.err;
   EXPECT_TRUE(HasMatch(reach.err, "^warning: [^\n]*shaft\\.tmx: object 1 \\(\"shaft\"\\) has the type \"Section\", "
                                   "not \"section\": it is not taken as a section\n$")) << reach.err;
}

}  // namespace
