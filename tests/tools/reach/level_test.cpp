// Whole levels searched by ledge-asset reach: a small level that asks for
// wall jumps and a dash jump, and the built-in level, each shortest way
// written as a replay and played back through the controller.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <sstream>
#include <string>
#include <vector>

#include "asset/commands.h"
#include "reach/marks.h"
#include "asset/tmx.h"
#include "asset_fixtures.h"
#include "players/collision.h"
#include "players/controller.h"
#include "players/player.h"
#include "replay_file.h"
#include "support/headless.h"

namespace {

// Start room, a ledge four cells up, a shaft of two cells between walls
// whose tops no jump from the ground reaches, and a gap to a slab under the
// map's top that only steering at dash speed crosses. '#' solid. (Any wall
// can be climbed by wall jumps, so no stretch can demand the full jump.)
const std::vector<std::string> MovesLevel = {
   "################..............",
   "################..............",
   "################..####.....###",
   "################..####.....###",
   "################..####........",
   "#.................####........",
   "#.................####........",
   "#.................############",
   "#...........##################",
   "#...........##################",
   "#...........##################",
   "#...........##################",
   "##############################",
};

// The goal on the slab and one section a stretch, in Tiled's pixels (half the game's).
const char MovesObjects[] =
   "  <object id=\"1\" name=\"section\" type=\"start\" x=\"0\" y=\"0\" width=\"192\" height=\"208\"/>\n"
   "  <object id=\"2\" name=\"section\" type=\"full jump\" x=\"192\" y=\"0\" width=\"64\" height=\"208\"/>\n"
   "  <object id=\"3\" name=\"section\" type=\"wall-jump shaft\" x=\"256\" y=\"0\" width=\"96\" height=\"208\"/>\n"
   "  <object id=\"4\" name=\"section\" type=\"dash-jump gap\" x=\"352\" y=\"0\" width=\"128\" height=\"208\"/>\n"
   "  <object id=\"5\" name=\"goal\" x=\"448\" y=\"0\" width=\"32\" height=\"32\"/>\n";

std::string WriteMovesLevel(void)
{
   MapFile map;
   map.width = int(MovesLevel[0].size());
   map.height = int(MovesLevel.size());
   for (const std::string &row : MovesLevel)
      for (char c : row) {
         map.entity.push_back(0);
         map.slope.push_back(c == '#' ? 1 : 0);
         map.foreground.push_back(0);
      }
   std::string dir = MakeDir("reach-moves");
   WriteGameTilesets(dir);
   std::string text = EncodeTmxMap(map, "tiles.tsx", "collision.tsx");
   text.insert(text.rfind("</map>"), " <objectgroup id=\"9\" name=\"marks\">\n" + std::string(MovesObjects) +
                                        " </objectgroup>\n");
   WriteText(dir + "/moves.tmx", text);
   return dir + "/moves.tmx";
}

int RunReachCommand(const std::string &map, const std::string &replay, std::string &out, std::string &err)
{
   std::vector<std::string> words = {"ledge-asset", "reach", map, "--replay", replay};
   std::vector<char *> argv;
   for (std::string &word : words)
      argv.push_back(&word[0]);
   std::ostringstream o, e;
   int status = RunAssetTool(int(argv.size()), argv.data(), o, e);
   out = o.str();
   err = e.str();
   return status;
}

// What the replay's ticks did, counted as they run through the controller.
struct Moves {
   int walljumps = 0;     // wall jumps started
   int dashjumps = 0;     // jumps started as dash jumps
};

// Plays a replay through the controller from the start on the map at path,
// counting the moves it makes; the player ends where the last tick left it.
Moves PlayReplay(const std::string &map, const Replay &replay, ReachMarks &marks)
{
   EXPECT_EQ(InstallReachMap(map.c_str(), marks), "");
   Players[0] = Player();
   SetupPlayerInfo();
   SetCharacter(0, 0);
   Moves moves;
   for (const ControlState &keys : replay.ticks) {
      Player before = Players[0];
      Controls = keys;
      ProcessPlayers();
      const Player &p = Players[0];
      bool started = p.jumplatch == -1 && before.jumplatch == 0;
      if (started && p.action == ACTION_SLIDEJUMPING)
         moves.walljumps++;
      if (started && p.dashjump == -1)
         moves.dashjumps++;
   }
   return moves;
}

TEST(ReachLevel, ShortestWayTakesWallAndDashJumpsIntoTheGoal)
{
   StartHeadless();
   std::string map = WriteMovesLevel();
   std::string path = TempPath("reach-moves.replay");
   std::string out, err;
   ASSERT_EQ(RunReachCommand(map, path, out, err), EXIT_OK) << err;

   Replay replay;
   ASSERT_EQ(ReadReplayFile(path.c_str(), replay), "");
   std::vector<std::string> names;
   for (const ReplaySection &section : replay.sections)
      names.push_back(section.name);
   EXPECT_EQ(names, (std::vector<std::string>{"start", "full jump", "wall-jump shaft", "dash-jump gap"}));

   ReachMarks marks;
   Moves moves = PlayReplay(map, replay, marks);
   EXPECT_TRUE(InsideRect(marks.goal, Players[0].x, Players[0].y));
   EXPECT_GE(moves.walljumps, 1);
   EXPECT_GE(moves.dashjumps, 1);
}

// The built-in level, searched by the installed command itself (about half a
// minute): its flag is reached, the way there played through the controller
// ends at the flag, and it is no longer than the hand-recorded play-through,
// whose sections it marks alike.
TEST(ReachLevel, BuiltInLevelReachesItsFlagNoLaterThanThePlayThrough)
{
   StartHeadless();
   std::string map = SourcePath("assets/level1.tmx");
   std::string path = TempPath("level1-shortest.replay");
   std::string command = "'" + BuildPath("tools/asset/ledge-asset") + "' reach '" + map +
                         "' --replay '" + path + "' >/dev/null 2>&1";
   ASSERT_EQ(std::system(command.c_str()), 0) << command;

   Replay shortest, recorded;
   ASSERT_EQ(ReadReplayFile(path.c_str(), shortest), "");
   ASSERT_EQ(ReadReplayFile(SourcePath("tests/level/level1.replay").c_str(), recorded), "");
   ReachMarks marks;
   PlayReplay(map, shortest, marks);
   EXPECT_TRUE(InsideRect(marks.goal, Players[0].x, Players[0].y))
      << "the way ends at (" << Players[0].x << ", " << Players[0].y << ")";
   EXPECT_LE(shortest.ticks.size(), recorded.ticks.size());
   std::vector<std::string> way, played;   // the way passes every stretch, as the play-through does
   for (const ReplaySection &section : shortest.sections)
      way.push_back(section.name);
   for (const ReplaySection &section : recorded.sections)
      played.push_back(section.name);
   EXPECT_EQ(way, played);
}

// Denied any of the five moves the level demands, no way leads from the
// start to the built-in level's flag: without wall jumps the shaft and the
// chimney cannot be climbed, without dash jumps the chasm cannot be crossed,
// without full jumps the high platform cannot be reached, without slides
// the nook cannot be climbed into, and without the ground dash the lip
// past the cave's pit cannot be reached.
TEST(ReachLevel, BuiltInLevelsFlagNeedsEachMoveItDemands)
{
   StartHeadless();
   for (const char *move : {"fulljump", "walljump", "dashjump", "wallslide", "dash"}) {
      std::string command = "'" + BuildPath("tools/asset/ledge-asset") + "' reach '" +
                            SourcePath("assets/level1.tmx") + "' --without " + move + " >/dev/null 2>&1";
      int status = std::system(command.c_str());
      ASSERT_TRUE(WIFEXITED(status)) << command;
      EXPECT_EQ(WEXITSTATUS(status), EXIT_FAULT) << command;
   }
}

}  // namespace
