#include "replay_file.h"

#include <cstdio>
#include <fstream>

static const char SectionMark[] = "# section: ";   // a comment line that starts a section
static const char ShotMark[] = "# shot";           // a comment line after the tick to picture

// The key letters and the Controls byte each one sets.
struct KeyLetter {
   char letter;
   unsigned char ControlState::*control;
};

static const KeyLetter KeyLetters[] = {
   {'u', &ControlState::up},   {'d', &ControlState::down}, {'l', &ControlState::left},
   {'r', &ControlState::right}, {'x', &ControlState::jump}, {'c', &ControlState::dash},
};

std::string FormatKeys(const ControlState &keys)
{
   std::string text;
   for (const KeyLetter &key : KeyLetters)
      if (keys.*key.control == KEY_HELD)
         text += key.letter;
   return text.empty() ? "-" : text;
}

// ---------------------------------------------------------------------------
// ParseKeys
// in:  a tick line
// out: true and keys set from its letters, or false on anything else
// ---------------------------------------------------------------------------
bool ParseKeys(const std::string &text, ControlState &keys)
{
   keys = ControlState();
   if (text == "-")
      return true;
   if (text.empty())
      return false;
   for (char c : text) {
      const KeyLetter *found = nullptr;
      for (const KeyLetter &key : KeyLetters)
         if (key.letter == c)
            found = &key;
      if (!found)
         return false;
      keys.*found->control = KEY_HELD;
   }
   return true;
}

// ---------------------------------------------------------------------------
// ReadReplayFile
// in:  path of a replay file
// out: "" and replay filled, or the fault naming the file and the line;
//      comment lines other than section marks are skipped
// ---------------------------------------------------------------------------
std::string ReadReplayFile(const char *path, Replay &replay)
{
   replay = Replay();
   std::ifstream file(path);
   if (!file)
      return std::string(path) + ": cannot open";
   std::string line;
   int number = 0;
   while (std::getline(file, line)) {
      number++;
      if (!line.empty() && line.back() == '\r')
         line.pop_back();
      if (line.compare(0, sizeof SectionMark - 1, SectionMark) == 0) {
         replay.sections.push_back({line.substr(sizeof SectionMark - 1), int(replay.ticks.size())});
         continue;
      }
      if (line == ShotMark) {
         if (replay.ticks.empty())
            return std::string(path) + ":" + std::to_string(number) + ": a shot before the first tick";
         replay.shots.push_back(int(replay.ticks.size()) - 1);
         continue;
      }
      if (!line.empty() && line[0] == '#')
         continue;
      ControlState keys;
      if (!ParseKeys(line, keys))
         return std::string(path) + ":" + std::to_string(number) + ": \"" + line +
                "\" is not a tick line (letters of udlrxc, or -)";
      replay.ticks.push_back(keys);
   }
   return "";
}

// ---------------------------------------------------------------------------
// WriteReplayFile
// A header that explains the format, then the ticks, each section's mark
// standing just before its first tick and each shot's just after its tick.
// ---------------------------------------------------------------------------
std::string WriteReplayFile(const char *path, const Replay &replay)
{
   FILE *file = std::fopen(path, "w");
   if (!file)
      return std::string(path) + ": cannot write";
   std::fprintf(file, "# ledge replay: the keys held in each logic tick from start-up, one line a tick\n");
   std::fprintf(file, "# u up, d down, l left, r right, x jump, c dash; - nothing held\n");
   std::fprintf(file, "# \"# section: NAME\" starts a section, \"# shot\" marks the tick above it to picture\n");
   size_t next = 0, shot = 0;
   for (size_t tick = 0; tick < replay.ticks.size(); tick++) {
      while (next < replay.sections.size() && replay.sections[next].firsttick == int(tick))
         std::fprintf(file, "%s%s\n", SectionMark, replay.sections[next++].name.c_str());
      std::fprintf(file, "%s\n", FormatKeys(replay.ticks[tick]).c_str());
      while (shot < replay.shots.size() && replay.shots[shot] == int(tick)) {
         std::fprintf(file, "%s\n", ShotMark);
         shot++;
      }
   }
   if (std::fclose(file) != 0)
      return std::string(path) + ": cannot write";
   return "";
}
