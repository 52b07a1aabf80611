// ledge-record: plays a script of moves through the real controller and
// writes the keys of every tick as a replay file.
//
//    ledge-record LEVEL.map MOVES REPLAY
//
// A moves script holds one command a line ('#' starts a comment):
//    section NAME              the next tick starts the section NAME
//    shot                      the last tick played is the one to picture
//    hold KEYS for N           hold KEYS (as in a replay line) for N ticks
//    hold KEYS until COND      hold KEYS until the tick after which COND holds
// where COND is one of "x >= N", "x <= N", "y >= N", "y <= N" (pixels),
// "ground", "air", or "action NAME" (walking, jumping, falling, dashing,
// ducking, sliding, standing, slidejumping). Each command prints where the
// player stands after it, which is what a level maker tunes the numbers by.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "game/loop.h"
#include "level/map.h"
#include "players/collision.h"
#include "players/player.h"
#include "replay_file.h"
#include "runtime/input.h"
#include "sprites/animation.h"

enum { UNTIL_LIMIT = 3000 };   // ticks an "until" may take before the script is called wrong

// A condition on the player after a tick.
struct Condition {
   enum { X_AT_LEAST, X_AT_MOST, Y_AT_LEAST, Y_AT_MOST, GROUND, AIR, ACTION } kind;
   int value;   // pixels, or the action code
};

// -------------------------
// The script being played; Fail names its line.
static const char *ScriptPath;   // path of the moves script
static int ScriptLine;           // line being played, from 1

[[noreturn]] static void Fail(const std::string &message)
{
   std::fprintf(stderr, "ledge-record: %s:%d: %s\n", ScriptPath, ScriptLine, message.c_str());
   std::exit(1);
}

// ---------------------------------------------------------------------------
// Holds
// in:  a condition
// out: whether slot 0 meets it now
// ---------------------------------------------------------------------------
static bool Holds(const Condition &cond)
{
   const Player &p = Players[0];
   switch (cond.kind) {
   case Condition::X_AT_LEAST: return p.x >= cond.value;
   case Condition::X_AT_MOST: return p.x <= cond.value;
   case Condition::Y_AT_LEAST: return p.y >= cond.value;
   case Condition::Y_AT_MOST: return p.y <= cond.value;
   case Condition::GROUND: return InAir(0) == 0;
   case Condition::AIR: return InAir(0) == -1;
   case Condition::ACTION: return p.action == cond.value;
   }
   return false;
}

// ---------------------------------------------------------------------------
// ParseCondition
// in:  the words after "until"
// out: the condition; a word that is none stops the recorder
// ---------------------------------------------------------------------------
static Condition ParseCondition(std::istringstream &words)
{
   std::string what, op;
   words >> what;
   if (what == "ground")
      return {Condition::GROUND, 0};
   if (what == "air")
      return {Condition::AIR, 0};
   if (what == "action") {
      std::string name;
      words >> name;
      for (int code = 0; code < ACTION_CODES; code++)
         if (NameAction(code) && name == NameAction(code))
            return {Condition::ACTION, code};
      Fail("no action called \"" + name + "\"");
   }
   int value;
   if ((what != "x" && what != "y") || !(words >> op >> value) || (op != ">=" && op != "<="))
      Fail("a condition is x or y, then >= or <=, then a number; or ground, air, action NAME");
   if (what == "x")
      return {op == ">=" ? Condition::X_AT_LEAST : Condition::X_AT_MOST, value};
   return {op == ">=" ? Condition::Y_AT_LEAST : Condition::Y_AT_MOST, value};
}

// One tick as the engine loop runs it, with keys as the sampled Controls.
static void RunTick(Replay &replay, const ControlState &keys)
{
   Controls = keys;
   StepGame();
   replay.ticks.push_back(keys);
}

// ---------------------------------------------------------------------------
// PlayCommand
// Runs one script line: a section mark, or keys held for a count or until a
// condition.
// ---------------------------------------------------------------------------
static void PlayCommand(const std::string &line, Replay &replay)
{
   std::istringstream words(line);
   std::string verb, keytext, mode;
   words >> verb;
   if (verb == "section") {
      std::string name;
      std::getline(words >> std::ws, name);
      replay.sections.push_back({name, int(replay.ticks.size())});
      return;
   }
   if (verb == "shot") {
      if (replay.ticks.empty())
         Fail("a shot needs a tick played before it");
      replay.shots.push_back(int(replay.ticks.size()) - 1);
      return;
   }
   ControlState keys;
   if (verb != "hold" || !(words >> keytext >> mode) || !ParseKeys(keytext, keys))
      Fail("expected \"section NAME\", \"shot\", \"hold KEYS for N\" or \"hold KEYS until COND\"");
   if (mode == "for") {
      int count;
      if (!(words >> count) || count < 1)
         Fail("\"for\" needs a count of at least 1");
      for (int i = 0; i < count; i++)
         RunTick(replay, keys);
   } else if (mode == "until") {
      Condition cond = ParseCondition(words);
      int ticks = 0;
      do {
         if (++ticks > UNTIL_LIMIT)
            Fail("the condition did not come true in " + std::to_string(UNTIL_LIMIT) + " ticks");
         RunTick(replay, keys);
      } while (!Holds(cond));
   } else {
      Fail("after the keys comes \"for\" or \"until\"");
   }
   const Player &p = Players[0];
   std::printf("%s:%d: tick %zu  x %d  y %d  %s%s\n", ScriptPath, ScriptLine,
               replay.ticks.size(), p.x, p.y, NameAction(p.action) ? NameAction(p.action) : "no action",
               InAir(0) == -1 ? " (in the air)" : "");
}

// ---------------------------------------------------------------------------
// main
// Start-up as the game's on the given map, then every script line in turn.
// ---------------------------------------------------------------------------
int main(int argc, char **argv)
{
   if (argc != 4) {
      std::fprintf(stderr, "usage: ledge-record LEVEL.map MOVES REPLAY\n");
      return 2;
   }
   ScriptPath = argv[2];
   std::ifstream script(ScriptPath);
   if (!script) {
      std::fprintf(stderr, "ledge-record: %s: cannot open\n", ScriptPath);
      return 1;
   }
   SetupPlayerInfo();
   LoadMap(argv[1]);
   SetCharacter(0, 0);

   Replay replay;
   std::string line;
   while (std::getline(script, line)) {
      ScriptLine++;
      size_t comment = line.find('#');
      if (comment != std::string::npos)
         line.erase(comment);
      if (line.find_first_not_of(" \t\r") != std::string::npos)
         PlayCommand(line, replay);
   }
   std::string error = WriteReplayFile(argv[3], replay);
   if (!error.empty()) {
      std::fprintf(stderr, "ledge-record: %s\n", error.c_str());
      return 1;
   }
   return 0;
}
