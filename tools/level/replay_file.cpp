#include "replay_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/datafile.h"
#include "runtime/fatal.h"
#include "runtime/platform.h"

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

static int HexDigit(char c)
{
   if (c >= '0' && c <= '9')
      return c - '0';
   if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
   if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
   return -1;
}

// ---------------------------------------------------------------------------
// UnescapeName
// A section name is written escaped (EscapeName), so that a line break or a
// control character in it cannot end its line: \\ and \xNN go back to the
// bytes they stand for. Any other backslash is kept as it stands.
// ---------------------------------------------------------------------------
static std::string UnescapeName(const std::string &text)
{
   std::string name;
   for (size_t i = 0; i < text.size(); i++) {
      if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
         name += '\\';
         i++;
      } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
                 HexDigit(text[i + 2]) >= 0 && HexDigit(text[i + 3]) >= 0) {
         name += char(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
         i += 3;
      } else {
         name += text[i];
      }
   }
   return name;
}

// ---------------------------------------------------------------------------
// ReadReplayBytes
// A replay is read as the game reads its data files: a regular file only
// (a FIFO, a directory or a device is refused unread), and at most
// REPLAY_FILE_LIMIT bytes of it.
// ---------------------------------------------------------------------------
static std::string ReadReplayBytes(const char *path, std::vector<unsigned char> &bytes)
{
   std::string limit = std::to_string(REPLAY_FILE_LIMIT);
   DataFile file;
   std::string error = OpenDataFile(path, file);
   if (error.empty() && file.size > REPLAY_FILE_LIMIT)
      error = std::string(path) + ": file is " + std::to_string(file.size) +
              " bytes, more than a replay file may hold (" + limit + ")";
   if (error.empty())
      error = ReadDataBytes(file, REPLAY_FILE_LIMIT + 1, bytes);
   if (error.empty() && bytes.size() > size_t(REPLAY_FILE_LIMIT))
      error = std::string(path) + ": file is more than the " + limit +
              " bytes a replay file may hold";
   CloseDataFile(file);
   return error;
}

// ---------------------------------------------------------------------------
// ReadReplayLine
// in:  one line of a replay, without its line break, and the replay so far
// out: "" and the line's tick, section or shot added to replay, or the fault
//      (without the file and line); other comment lines are skipped
// ---------------------------------------------------------------------------
static std::string ReadReplayLine(std::string line, Replay &replay)
{
   if (!line.empty() && line.back() == '\r')
      line.pop_back();
   if (line.compare(0, sizeof SectionMark - 1, SectionMark) == 0) {
      replay.sections.push_back({UnescapeName(line.substr(sizeof SectionMark - 1)),
                                 int(replay.ticks.size())});
      return "";
   }
   if (line == ShotMark) {
      if (replay.ticks.empty())
         return "a shot before the first tick";
      replay.shots.push_back(int(replay.ticks.size()) - 1);
      return "";
   }
   if (!line.empty() && line[0] == '#')
      return "";
   ControlState keys;
   if (!ParseKeys(line, keys))
      return QuoteText(line) + " is not a tick line (letters of udlrxc, or -)";
   replay.ticks.push_back(keys);
   return "";
}

// ---------------------------------------------------------------------------
// ReadReplayFile
// in:  path of a replay file
// out: "" and replay filled, or the fault naming the file and the line, as
//      one printable line
// ---------------------------------------------------------------------------
std::string ReadReplayFile(const char *path, Replay &replay)
{
   replay = Replay();
   std::vector<unsigned char> bytes;
   std::string error = ReadReplayBytes(path, bytes);
   if (!error.empty())
      return EscapeText(error);
   int number = 0;
   for (size_t start = 0; start < bytes.size();) {
      size_t end = start;
      while (end < bytes.size() && bytes[end] != '\n')
         end++;
      number++;
      error = ReadReplayLine(std::string(bytes.begin() + start, bytes.begin() + end), replay);
      if (!error.empty()) {
         replay = Replay();
         return EscapeText(std::string(path) + ":" + std::to_string(number) + ": " + error);
      }
      start = end + 1;
   }
   return "";
}

// A replay the file can hold: sections in order of their first tick, none
// past the end, and shots in order on ticks that are there.
bool ReplayInOrder(const Replay &replay)
{
   int last = 0;
   for (const ReplaySection &section : replay.sections) {
      if (section.firsttick < last || section.firsttick > int(replay.ticks.size()))
         return false;
      last = section.firsttick;
   }
   last = 0;
   for (int shot : replay.shots) {
      if (shot < last || shot >= int(replay.ticks.size()))
         return false;
      last = shot;
   }
   return true;
}

std::string ReplayHeader(void)
{
   return "# ledge replay: the keys held in each logic tick from start-up, one line a tick\n"
          "# u up, d down, l left, r right, x jump, c dash; - nothing held\n"
          "# \"# section: NAME\" starts a section, \"# shot\" marks the tick above it to picture\n";
}

// ---------------------------------------------------------------------------
// WriteReplayFile
// A header that explains the format, then the ticks, each section's mark
// standing just before its first tick and each shot's just after its tick;
// sections that start after the last tick close the file. Section names are
// escaped, so each mark stays one line and reads back as the name it was.
// ---------------------------------------------------------------------------
static std::string WriteReplay(FILE *file, const char *path, const Replay &replay)
{
   std::fputs(ReplayHeader().c_str(), file);
   size_t next = 0, shot = 0;
   for (size_t tick = 0; tick <= replay.ticks.size(); tick++) {
      while (next < replay.sections.size() && replay.sections[next].firsttick == int(tick))
         std::fprintf(file, "%s%s\n", SectionMark, EscapeName(replay.sections[next++].name).c_str());
      if (tick == replay.ticks.size())
         break;
      std::fprintf(file, "%s\n", FormatKeys(replay.ticks[tick]).c_str());
      while (shot < replay.shots.size() && replay.shots[shot] == int(tick)) {
         std::fprintf(file, "%s\n", ShotMark);
         shot++;
      }
   }
   bool failed = std::ferror(file) != 0;
   if (std::fclose(file) != 0 || failed)
      return EscapeText(std::string(path) + ": cannot write: " + std::strerror(errno));
   return "";
}

std::string WriteReplayFile(const char *path, const Replay &replay)
{
   if (!ReplayInOrder(replay))
      return EscapeText(std::string(path) + ": the replay's sections or shots are out of order");
   FILE *file = OpenFile(path, "w");
   if (!file)
      return EscapeText(std::string(path) + ": cannot write: " + std::strerror(errno));
   return WriteReplay(file, path, replay);
}

// Created only where nothing is, so a file that came to the name a moment
// before is never overwritten, nor a link followed.
std::string WriteNewReplayFile(const char *path, const Replay &replay, bool &taken)
{
   taken = false;
   if (!ReplayInOrder(replay))
      return EscapeText(std::string(path) + ": the replay's sections or shots are out of order");
   FILE *file = CreateNewFile(path);
   if (!file) {
      taken = errno == EEXIST;
      return EscapeText(std::string(path) + ": cannot create: " + std::strerror(errno));
   }
   return WriteReplay(file, path, replay);
}
