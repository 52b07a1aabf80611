// Moves scripts: each command plays on the installed level, and a script the
// recorder cannot play is refused with one printable line naming the script
// and its line, before it plays a count it cannot record.
#include <gtest/gtest.h>

#include <string>

#include "moves.h"
#include "players/player.h"
#include "support/headless.h"

namespace {

// A floor three rows down under an open room, and the character on it.
void UseFloor(void)
{
   StartHeadless();
   UseMap({"                         ", "                         ", "                         ",
           "                         ", "                         ", "                         ",
           "                         ", "                         ", "#########################",
           "#########################"});
   SetupPlayerInfo();
   SetCharacter(0, 0);
}

TEST(Moves, PlaysEveryKindOfCommand)
{
   UseFloor();
   Replay replay;
   std::string script = "# a comment line\n"
                        "section first stretch   # a comment after it\n"
                        "hold - until ground\n"
                        "hold r for 5\n"
                        "shot\n"
                        "hold rx until air\n"
                        "hold - until action standing\n";
   ASSERT_EQ(PlayMoves("room.moves", script, replay, nullptr), "");
   ASSERT_EQ(replay.sections.size(), 1u);
   EXPECT_EQ(replay.sections[0].name, "first stretch   ");
   EXPECT_EQ(replay.sections[0].firsttick, 0);
   ASSERT_EQ(replay.shots.size(), 1u);
   EXPECT_EQ(FormatKeys(replay.ticks[replay.shots[0]]), "r");
   EXPECT_EQ(FormatKeys(replay.ticks.back()), "-");
   EXPECT_EQ(Players[0].action, ACTION_STANDING);
}

TEST(Moves, RefusesWhatItCannotPlayNamingTheLine)
{
   const struct {
      const char *script;
      const char *fault;
   } cases[] = {
      {"shot\n", "room.moves:1: a shot needs a tick played before it"},
      {"\n\njump x\n", "room.moves:3: expected \"section NAME\""},
      {"hold q for 3\n", "room.moves:1: expected \"section NAME\""},
      {"hold r for 0\n", "room.moves:1: \"for\" needs a count of at least 1"},
      {"hold r for 99999999999999999999\n", "room.moves:1: \"for\" needs a count"},
      {"hold r while x\n", "room.moves:1: after the keys comes \"for\" or \"until\""},
      {"hold r until z >= 3\n", "room.moves:1: a condition is x or y"},
      {"hold r until action \x1b\x07 flying\n", "room.moves:1: no action called \"\\x1B\\x07\""},
      {"hold - until y >= 99999\n", "room.moves:1: the condition did not come true in 3000 ticks"},
      {"hold r for 2000000000\n", "room.moves:1: the replay would pass the 16777216 bytes a replay file may hold"},
   };
   for (const auto &c : cases) {
      UseFloor();
      Replay replay;
      std::string fault = PlayMoves("room.moves", c.script, replay, nullptr);
      EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << c.script << " gave: " << fault;
      EXPECT_EQ(fault.find('\n'), std::string::npos) << fault;
   }
}

// A name of any length is quoted by its first bytes only.
TEST(Moves, QuotesALongWordByItsStart)
{
   UseFloor();
   Replay replay;
   std::string fault = PlayMoves("room.moves", "hold r until action " + std::string(5000, 'a') + "\n", replay, nullptr);
   EXPECT_LT(fault.size(), 120u) << fault;
   EXPECT_NE(fault.find("...\""), std::string::npos) << fault;
}

// The whole replay must fit a replay file: the ticks of many commands
// together are bounded as one count is.
TEST(Moves, StopsWhereTheReplayFileIsFull)
{
   UseFloor();
   std::string script;
   for (int i = 0; i < 3; i++)
      script += "hold rxc for 1500000\n";
   Replay replay;
   std::string fault = PlayMoves("room.moves", script, replay, nullptr);
   EXPECT_EQ(fault.rfind("room.moves:3: the replay would pass", 0), 0u) << fault;
}

TEST(Moves, ReadsOnlyRegularFilesOfBoundedSize)
{
   std::string text;
   EXPECT_NE(ReadMovesFile("/dev/zero", text).find("not a regular file"), std::string::npos);
   EXPECT_NE(ReadMovesFile(TempPath("").c_str(), text).find("it is a directory"), std::string::npos);
   std::string big = WriteTempFile("big.moves", std::vector<unsigned char>(MOVES_FILE_LIMIT + 1, '\n'));
   EXPECT_NE(ReadMovesFile(big.c_str(), text).find("more than a moves script may hold"), std::string::npos);
   std::string good = WriteTempFile("good.moves", {'s', 'h', 'o', 't', '\n'});
   EXPECT_EQ(ReadMovesFile(good.c_str(), text), "");
   EXPECT_EQ(text, "shot\n");
}

}   // namespace
