// Replay files: any bytes either read as a replay, one tick for each line
// that is neither a comment nor a mark, its sections and shots in order on
// its ticks, which writes and reads back as it was; or are refused with one
// printable line naming the file, the replay left empty.
#include <cstdint>
#include <string>

#include "replay_file.h"
#include "support.h"

// The lines of the file that are ticks: all but those starting with '#'.
UNTRACED static size_t TickLines(const uint8_t *data, size_t size)
{
   size_t ticks = 0;
   for (size_t start = 0; start < size;) {
      size_t end = start;
      while (end < size && data[end] != '\n')
         end++;
      ticks += data[start] != '#';
      start = end + 1;
   }
   return ticks;
}

UNTRACED static bool Same(const Replay &a, const Replay &b)
{
   if (a.ticks.size() != b.ticks.size() || a.sections.size() != b.sections.size() || a.shots != b.shots)
      return false;
   for (size_t i = 0; i < a.ticks.size(); i++)
      if (FormatKeys(a.ticks[i]) != FormatKeys(b.ticks[i]))
         return false;
   for (size_t i = 0; i < a.sections.size(); i++)
      if (a.sections[i].name != b.sections[i].name || a.sections[i].firsttick != b.sections[i].firsttick)
         return false;
   return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   std::string path = WriteFuzzFile("fuzzed.replay", data, size);
   Replay replay;
   std::string error = ReadReplayFile(path.c_str(), replay);
   if (!error.empty()) {
      ExpectMessage(error, 1);
      ExpectTrue(error.compare(0, path.size() + 1, path + ":") == 0, "the fault does not name the file: " + error);
      ExpectTrue(replay.ticks.empty() && replay.sections.empty() && replay.shots.empty(),
                 "a refused replay keeps what was read before its fault");
      return 0;
   }
   ExpectTrue(replay.ticks.size() == TickLines(data, size),
              std::to_string(replay.ticks.size()) + " ticks read from " + std::to_string(TickLines(data, size)) +
                 " tick lines");
   ExpectTrue(ReplayInOrder(replay), "the sections or shots read are out of order");
   std::string copy = FuzzPath("copy.replay");
   error = WriteReplayFile(copy.c_str(), replay);
   ExpectTrue(error.empty(), "a replay read cannot be written: " + error);
   Replay back;
   error = ReadReplayFile(copy.c_str(), back);
   ExpectTrue(error.empty(), "a replay written cannot be read back: " + error);
   ExpectTrue(Same(replay, back), "a replay written reads back otherwise");
   return 0;
}
