#include "moves.h"

#include <cstdint>
#include <sstream>
#include <vector>

#include "asset/files.h"
#include "game/loop.h"
#include "players/collision.h"
#include "players/player.h"
#include "runtime/fatal.h"
#include "runtime/input.h"
#include "sprites/animation.h"

// A condition on the player after a tick.
struct Condition {
   enum { X_AT_LEAST, X_AT_MOST, Y_AT_LEAST, Y_AT_MOST, GROUND, AIR, ACTION } kind;
   int value;   // pixels, or the action code
};

// The replay being recorded and the bytes its file will take, which may
// not pass what a replay file may hold: the replay must read back.
struct Tally {
   Replay &replay;
   int64_t bytes;   // the replay file's size so far, header included
};

std::string ReadMovesFile(const char *path, std::string &text)
{
   std::vector<unsigned char> bytes;
   std::string error = ReadSourceFile(path, MOVES_FILE_LIMIT, "a moves script may hold", bytes);
   text.assign(bytes.begin(), bytes.end());
   return EscapeText(error);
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
// out: "" and the condition, or the fault
// ---------------------------------------------------------------------------
static std::string ParseCondition(std::istringstream &words, Condition &cond)
{
   std::string what, op;
   words >> what;
   if (what == "ground" || what == "air") {
      cond = {what == "ground" ? Condition::GROUND : Condition::AIR, 0};
      return "";
   }
   if (what == "action") {
      std::string name;
      words >> name;
      for (int code = 0; code < ACTION_CODES; code++)
         if (NameAction(code) && name == NameAction(code)) {
            cond = {Condition::ACTION, code};
            return "";
         }
      return "no action called " + QuoteText(name);
   }
   int value;
   if ((what != "x" && what != "y") || !(words >> op >> value) || (op != ">=" && op != "<="))
      return "a condition is x or y, then >= or <=, then a number; or ground, air, action NAME";
   bool least = op == ">=";
   if (what == "x")
      cond = {least ? Condition::X_AT_LEAST : Condition::X_AT_MOST, value};
   else
      cond = {least ? Condition::Y_AT_LEAST : Condition::Y_AT_MOST, value};
   return "";
}

// The ticks of keys the replay file still has room for.
static int64_t TicksLeft(const Tally &rec, const ControlState &keys)
{
   return (REPLAY_FILE_LIMIT - rec.bytes) / int64_t(FormatKeys(keys).size() + 1);
}

static std::string TooLong(void)
{
   return "the replay would pass the " + std::to_string(REPLAY_FILE_LIMIT) + " bytes a replay file may hold";
}

// One tick as the engine loop runs it, with keys as the sampled Controls.
static void RunTick(Tally &rec, const ControlState &keys)
{
   Controls = keys;
   StepGame();
   rec.replay.ticks.push_back(keys);
   rec.bytes += int64_t(FormatKeys(keys).size()) + 1;
}

// ---------------------------------------------------------------------------
// PlayHold
// in:  the words after "hold"
// out: "" and the ticks played, or the fault: a count past the replay's room
//      is refused before a tick is played
// ---------------------------------------------------------------------------
static std::string PlayHold(std::istringstream &words, Tally &rec)
{
   std::string keytext, mode;
   ControlState keys;
   if (!(words >> keytext >> mode) || !ParseKeys(keytext, keys))
      return "expected \"section NAME\", \"shot\", \"hold KEYS for N\" or \"hold KEYS until COND\"";
   if (mode == "for") {
      long long count;
      if (!(words >> count) || count < 1)
         return "\"for\" needs a count of at least 1";
      if (count > TicksLeft(rec, keys))
         return TooLong();
      for (long long i = 0; i < count; i++)
         RunTick(rec, keys);
      return "";
   }
   if (mode != "until")
      return "after the keys comes \"for\" or \"until\"";
   Condition cond = {Condition::GROUND, 0};
   std::string error = ParseCondition(words, cond);
   if (!error.empty())
      return error;
   int ticks = 0;
   do {
      if (++ticks > UNTIL_LIMIT)
         return "the condition did not come true in " + std::to_string(UNTIL_LIMIT) + " ticks";
      if (TicksLeft(rec, keys) < 1)
         return TooLong();
      RunTick(rec, keys);
   } while (!Holds(cond));
   return "";
}

// ---------------------------------------------------------------------------
// PlayCommand
// Runs one script line: a section mark, a shot, or keys held for a count or
// until a condition; "" or the fault.
// ---------------------------------------------------------------------------
static std::string PlayCommand(const std::string &line, Tally &rec, bool &played)
{
   std::istringstream words(line);
   std::string verb;
   words >> verb;
   played = false;
   Replay &replay = rec.replay;
   if (verb == "section") {
      std::string name;
      std::getline(words >> std::ws, name);
      rec.bytes += int64_t((sizeof "# section: ") + EscapeName(name).size());
      if (rec.bytes > REPLAY_FILE_LIMIT)
         return TooLong();
      replay.sections.push_back({name, int(replay.ticks.size())});
      return "";
   }
   if (verb == "shot") {
      if (replay.ticks.empty())
         return "a shot needs a tick played before it";
      rec.bytes += int64_t(sizeof "# shot");
      if (rec.bytes > REPLAY_FILE_LIMIT)
         return TooLong();
      replay.shots.push_back(int(replay.ticks.size()) - 1);
      return "";
   }
   if (verb != "hold")
      return "expected \"section NAME\", \"shot\", \"hold KEYS for N\" or \"hold KEYS until COND\"";
   played = true;
   return PlayHold(words, rec);
}

std::string PlayMoves(const char *path, const std::string &text, Replay &replay, FILE *progress)
{
   replay = Replay();
   Tally rec = {replay, int64_t(ReplayHeader().size())};
   int number = 0;
   for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos)
         end = text.size();
      std::string line = text.substr(start, end - start);
      start = end + 1;
      number++;
      size_t comment = line.find('#');
      if (comment != std::string::npos)
         line.erase(comment);
      if (line.find_first_not_of(" \t\r") == std::string::npos)
         continue;
      bool played;
      std::string error = PlayCommand(line, rec, played);
      if (!error.empty())
         return EscapeText(std::string(path) + ":" + std::to_string(number) + ": " + error);
      const Player &p = Players[0];
      if (played && progress)
         std::fprintf(progress, "%s:%d: tick %zu  x %d  y %d  %s%s\n", EscapeText(path).c_str(), number,
                      replay.ticks.size(), p.x, p.y, NameAction(p.action) ? NameAction(p.action) : "no action",
                      InAir(0) == -1 ? " (in the air)" : "");
   }
   return "";
}
