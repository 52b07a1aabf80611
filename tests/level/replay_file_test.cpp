// Replay files: what is written reads back as it was, whatever a section's
// name holds; what cannot be read is refused with one short printable line
// naming the file (and the line), and nothing but a regular file of a
// bounded size is read at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "replay_file.h"
#include "runtime/fatal.h"
#include "support/headless.h"

namespace {

ControlState Keys(const char *text)
{
   ControlState keys;
   EXPECT_TRUE(ParseKeys(text, keys)) << text;
   return keys;
}

// A replay as one line of text: its ticks, sections and shots.
std::string Describe(const Replay &replay)
{
   std::ostringstream out;
   for (const ControlState &keys : replay.ticks)
      out << FormatKeys(keys) << " ";
   for (const ReplaySection &section : replay.sections)
      out << "[" << section.firsttick << ":" << EscapeText(section.name) << "] ";
   for (int shot : replay.shots)
      out << "shot " << shot << " ";
   return out.str();
}

std::string ReadText(const std::string &path)
{
   std::ifstream file(path, std::ios::binary);
   return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The lines of a replay file that are ticks: neither comments nor marks.
int TickLines(const std::string &text)
{
   int ticks = 0;
   std::istringstream lines(text);
   for (std::string line; std::getline(lines, line);)
      ticks += !line.empty() && line[0] != '#';
   return ticks;
}

// ---------------------------------------------------------------------------
// Writing and reading back.

struct RoundTrip {
   const char *label;
   std::vector<const char *> ticks;
   std::vector<ReplaySection> sections;
   std::vector<int> shots;
};

TEST(ReplayFile, WhatIsWrittenReadsBackAsItWas)
{
   const RoundTrip cases[] = {
      {"plain", {"r", "rx", "-"}, {{"walking and short hops", 0}, {"goal", 2}}, {1}},
      // line breaks that would otherwise stand as tick lines of their own
      {"line breaks", {"r", "r"}, {{"start\nr\nr\nr", 0}, {"\r\n-\n", 1}}, {}},
      {"carriage return last", {"x"}, {{"cr\r", 0}}, {0}},
      {"nul inside", {"l"}, {{std::string("a\0b", 3), 0}}, {}},
      {"backslashes", {"c"}, {{"a\\x41b\\\\", 0}, {"\\", 1}}, {}},
      {"escape and broken UTF-8", {"d"}, {{"\x1b[31m\xff\xfe", 0}}, {}},
      {"printable UTF-8", {"u"}, {{"höhle/洞窟", 0}}, {}},
      {"marks that are not marks", {"-"}, {{"x\n# shot\n# section: y", 0}}, {}},
      {"a section after the last tick", {"r", "x"}, {{"a", 0}, {"end", 2}, {"after", 2}}, {1}},
      {"no ticks", {}, {{"only", 0}}, {}},
   };
   for (const RoundTrip &c : cases) {
      SCOPED_TRACE(c.label);
      Replay replay;
      for (const char *keys : c.ticks)
         replay.ticks.push_back(Keys(keys));
      replay.sections = c.sections;
      replay.shots = c.shots;
      std::string path = TempPath("round.replay");
      ASSERT_EQ(WriteReplayFile(path.c_str(), replay), "");
      EXPECT_EQ(TickLines(ReadText(path)), int(c.ticks.size()));
      Replay back;
      ASSERT_EQ(ReadReplayFile(path.c_str(), back), "");
      EXPECT_EQ(Describe(back), Describe(replay));
   }
}

// Sections the file cannot place (before an earlier one, past the end) and
// shots past the last tick are refused, not written somewhere else.
TEST(ReplayFile, AReplayOutOfOrderIsNotWritten)
{
   Replay replay;
   replay.ticks = {Keys("r"), Keys("x")};
   std::vector<Replay> bad(3, replay);
   bad[0].sections = {{"b", 1}, {"a", 0}};
   bad[1].sections = {{"past", 3}};
   bad[2].shots = {2};
   for (const Replay &r : bad) {
      std::string path = TempPath("disorder.replay");
      EXPECT_EQ(WriteReplayFile(path.c_str(), r), path + ": the replay's sections or shots are out of order");
   }
}

TEST(ReplayFile, CarriageReturnLineEndsAreRead)
{
   std::string path = WriteTempFile("crlf.replay", {'#', ' ', 's', 'e', 'c', 't', 'i', 'o', 'n', ':', ' ',
                                                    'a', '\r', '\n', 'r', 'x', '\r', '\n', '#', ' ',
                                                    's', 'h', 'o', 't', '\r', '\n', '-'});
   Replay replay;
   ASSERT_EQ(ReadReplayFile(path.c_str(), replay), "");
   EXPECT_EQ(Describe(replay), "rx - [0:a] shot 0 ");
}

// ---------------------------------------------------------------------------
// Faults: one printable line, short, naming the file and the line.

void ExpectOnePrintableLine(const std::string &fault)
{
   for (unsigned char c : fault)
      ASSERT_FALSE(c < 0x20 || c == 0x7F) << "control character " << int(c) << " in: " << fault;
}

TEST(ReplayFile, ABadLineIsQuotedShortAndEscaped)
{
   struct { const char *label; std::string line, quoted; } cases[] = {
      {"escape sequence", "\x1b[2J\x1b[31mr", "\"\\x1B[2J\\x1B[31mr\""},
      {"broken UTF-8", "r\xff\xfex", "\"r\\xFF\\xFEx\""},
      {"NUL", std::string("rx\0later", 8), "\"rx\\x00later\""},
      {"backslash", "r\\x0A", "\"r\\\\x0A\""},
      {"a long line", std::string(1 << 20, 'r') + "?", "\"" + std::string(40, 'r') + "...\""},
      // cut before a character that the excerpt cannot hold whole
      {"cut inside a character", std::string(39, 'r') + "é" + std::string(10, 'r'),
       "\"" + std::string(39, 'r') + "...\""},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.label);
      std::string text = "# a comment\nr\n" + c.line + "\nx\n";
      std::string path = WriteTempFile("bad.replay", std::vector<unsigned char>(text.begin(), text.end()));
      Replay replay;
      std::string fault = ReadReplayFile(path.c_str(), replay);
      EXPECT_EQ(fault, path + ":3: " + c.quoted + " is not a tick line (letters of udlrxc, or -)");
      ExpectOnePrintableLine(fault);
      EXPECT_TRUE(replay.ticks.empty());
   }
   std::string path = WriteTempFile("early-shot.replay", {'#', ' ', 's', 'h', 'o', 't', '\n'});
   Replay replay;
   EXPECT_EQ(ReadReplayFile(path.c_str(), replay), path + ":1: a shot before the first tick");
}

// A path with a line break in it is escaped in the fault too.
TEST(ReplayFile, ThePathInAFaultIsEscaped)
{
   std::string dir = TempPath("");
   std::string path = dir + "line\nbreak.replay";
   Replay replay;
   EXPECT_EQ(ReadReplayFile(path.c_str(), replay),
             dir + "line\\x0Abreak.replay: cannot open: No such file or directory");
}

// A FIFO with no writer would block an ordinary open for good, /dev/zero
// would never end and a directory has no lines; each is refused unread,
// as a replay larger than any a player could record is. A read that hangs
// is ended by the alarm, and the test fails on how the child died.
TEST(ReplayFileDeathTest, OnlyRegularFilesOfABoundedSizeAreRead)
{
   std::string fifo = TempPath("fifo.replay");
   ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
   std::string zero = TempPath("zero.replay");
   ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
   std::string directory = TempPath("");
   std::string large = WriteTempFile("large.replay", {'r', '\n'});
   ASSERT_EQ(truncate(large.c_str(), REPLAY_FILE_LIMIT + 1), 0);
   std::string huge = WriteTempFile("huge.replay", {'r', '\n'});
   ASSERT_EQ(truncate(huge.c_str(), off_t(200) << 20), 0);
   struct { std::string path, fault; } cases[] = {
      {fifo, "cannot read: it is a FIFO, not a regular file"},
      {zero, "cannot read: it is a character device, not a regular file"},
      {directory, "cannot read: it is a directory, not a regular file"},
      {large, "file is 16777217 bytes, more than a replay file may hold \\(16777216\\)"},
      {huge, "file is 209715200 bytes, more than a replay file may hold \\(16777216\\)"},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.path);
      auto read = [](const std::string &path) {
         alarm(5);
         Replay replay;
         std::fprintf(stderr, "%s\n", ReadReplayFile(path.c_str(), replay).c_str());
         std::exit(1);
      };
      EXPECT_EXIT(read(c.path), ::testing::ExitedWithCode(1), "^" + c.path + ": " + c.fault + "\n$");
   }
}

// A replay written only where nothing is: a file, or a link even to nowhere,
// that came to the name first is left as it was.
TEST(ReplayFile, ANewReplayNeverReplacesWhatIsThere)
{
   Replay replay;
   replay.ticks = {Keys("r"), Keys("x")};
   std::string file = WriteTempFile("there.replay", {'k', 'e', 'e', 'p'});
   std::string link = TempPath("link.replay");
   ASSERT_EQ(symlink(TempPath("nowhere").c_str(), link.c_str()), 0);
   for (const std::string &path : {file, link}) {
      bool taken = false;
      EXPECT_NE(WriteNewReplayFile(path.c_str(), replay, taken), "");
      EXPECT_TRUE(taken) << path;
   }
   EXPECT_EQ(ReadText(file), "keep");
   EXPECT_NE(access(TempPath("nowhere").c_str(), F_OK), 0);
   std::string fresh = TempPath("fresh.replay");
   bool taken = true;
   ASSERT_EQ(WriteNewReplayFile(fresh.c_str(), replay, taken), "");
   EXPECT_FALSE(taken);
   Replay back;
   ASSERT_EQ(ReadReplayFile(fresh.c_str(), back), "");
   EXPECT_EQ(Describe(back), Describe(replay));
}

}  // namespace
