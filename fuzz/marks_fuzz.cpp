// The goal, sections and starts of a Tiled map as reach reads them from its
// object layers: a fuzzed map, JSON when its first character past blanks is
// '{' and TMX otherwise, its object layers nested in groups as deep as it
// likes, gives either marks that are upright rectangles of a size, none of
// their edges further than the reader allows, and starts at finite places,
// or one printable line naming the file.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "reach/marks.h"
#include "support.h"

enum { MOST_EDGE = 100000000 };   // world pixels: the furthest edge of a mark from 0

static void ExpectMark(const ReachRect &rect, const std::string &what)
{
   ExpectTrue(rect.w > 0 && rect.h > 0, what + " has no width or height");
   ExpectTrue(std::llabs(rect.x) < MOST_EDGE && std::llabs(rect.y) < MOST_EDGE &&
                 std::llabs(int64_t(rect.x) + rect.w) < MOST_EDGE &&
                 std::llabs(int64_t(rect.y) + rect.h) < MOST_EDGE,
              what + " reaches " + std::to_string(MOST_EDGE) + " pixels from 0 or further");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   size_t first = 0;
   while (first < size && std::isspace(data[first]))
      first++;
   bool json = first < size && data[first] == '{';
   std::string path = WriteFuzzFile(json ? "fuzzed.tmj" : "fuzzed.tmx", data, size);
   ReachMarks marks;
   std::string error = ReadTiledMarks(path.c_str(), marks);
   if (!error.empty()) {
      ExpectFileMessage(error, path);
      return 0;
   }
   if (marks.hasgoal)
      ExpectMark(marks.goal, "the goal");
   for (const ReachMark &section : marks.sections) {
      ExpectTrue(!section.label.empty(), "a section without a name");
      ExpectMark(section.rect, "section " + section.label);
   }
   for (const MarkedPoint &start : marks.notes.starts)
      ExpectTrue(std::isfinite(start.x) && std::isfinite(start.y), "a start object at no finite place");
   return 0;
}
