// The preview's time from a save to its verdict: ledge-preview on a copy of
// assets/ under a private X server, held to two processors as the searches
// of reach/verdict are, the built-in level saved with its goal's cells made
// solid (cannot be finished) and then saved back (can be finished, at once
// where the last way found still gets there, then with its fewest ticks),
// each timed from the moment the new file is put in place until the line
// comes on the preview's standard output.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench.h"
#include "level/map.h"
#include "reach/marks.h"

namespace {

enum { PROCESSORS = 2, VERDICT_WAIT_S = 300 };

const char FINISHED[] = "ledge-preview: can be finished: ";
const char WALLED[] = "ledge-preview: cannot be finished: ";

// Lines of the file that start with prefix, with a digit next where digit.
int CountLines(const std::string &path, const char *prefix, bool digit)
{
   std::ifstream file(path);
   int count = 0;
   size_t length = std::strlen(prefix);
   for (std::string line; std::getline(file, line);)
      count += line.rfind(prefix, 0) == 0 && (!digit || (line.size() > length && std::isdigit((unsigned char)line[length])));
   return count;
}

// Seconds since from until the file holds count such lines, or -1 when
// the preview ends or the wait runs out first.
double AwaitLines(const std::string &path, const char *prefix, bool digit, int count, pid_t pid,
                  std::chrono::steady_clock::time_point from)
{
   while (CountLines(path, prefix, digit) < count) {
      double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
      if (waited > VERDICT_WAIT_S || waitpid(pid, nullptr, WNOHANG) == pid)
         return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
   }
   return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The map's text with the collision layer's cells under rect (world pixels) solid.
std::string WallOff(const std::string &text, const ReachRect &rect)
{
   std::istringstream in(text);
   std::string out, line;
   bool inside = false;
   int row = -1;
   for (; std::getline(in, line); out += line + "\n") {
      if (line.find("<layer ") != std::string::npos)
         inside = line.find("name=\"collision\"") != std::string::npos, row = -1;
      else if (inside && line.find("<data ") != std::string::npos)
         row = 0;
      else if (inside && line.find("</data>") != std::string::npos)
         inside = false;
      else if (inside && row >= 0) {
         if (row >= rect.y / TILE_SIZE && row <= (rect.y + rect.h - 1) / TILE_SIZE) {
            std::string cells, cell;
            std::istringstream fields(line);
            for (int column = 0; std::getline(fields, cell, ','); column++) {
               bool wall = column >= rect.x / TILE_SIZE && column <= (rect.x + rect.w - 1) / TILE_SIZE && !cell.empty();
               cells += (column ? "," : "") + (wall ? std::string("258") : cell);   // the collision tileset's solid tile
            }
            line = cells + (line.back() == ',' ? "," : "");
         }
         row++;
      }
   }
   return out;
}

// Puts text in place of the file as an editor saves: a new file renamed over it.
void Save(const std::string &path, const std::string &text)
{
   std::ofstream(path + ".new") << text;
   std::filesystem::rename(path + ".new", path);
}

pid_t StartPreview(const std::string &map, const std::string &out, const std::string &display)
{
   pid_t pid = fork();
   if (pid == 0) {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (int cpu = 0; cpu < PROCESSORS; cpu++)
         CPU_SET(cpu, &set);
      sched_setaffinity(0, sizeof set, &set);
      setenv("DISPLAY", display.c_str(), 1);
      int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), null = open("/dev/null", O_WRONLY);
      dup2(file, 1);
      dup2(null, 2);
      std::string program = BuildPath("tools/preview/ledge-preview");
      execl(program.c_str(), program.c_str(), map.c_str(), (char *)nullptr);
      _exit(127);
   }
   return pid;
}

}  // namespace

void MeasurePreviewVerdicts(void)
{
   std::string work = BuildPath("bench-preview");
   std::error_code ignored;
   std::filesystem::remove_all(work, ignored);
   std::filesystem::create_directories(work);
   std::filesystem::copy(SourcePath("assets"), work + "/assets", std::filesystem::copy_options::recursive);
   std::string map = work + "/assets/level1.tmx", out = work + "/preview.out";
   ReachMarks marks;
   std::string error = ReadTiledMarks(map.c_str(), marks);
   if (!error.empty() || !marks.hasgoal) {
      std::fprintf(stderr, "preview: %s\n", error.empty() ? "the built-in level has no goal" : error.c_str());
      return;
   }
   std::stringstream original;
   original << std::ifstream(map).rdbuf();
   std::string display = StartXvfb(work + "/xvfb");
   if (display.empty()) {
      std::fprintf(stderr, "no X server: the preview's verdicts are left out\n");
      return;
   }
   std::fprintf(stderr, "the preview's verdicts after a save, on processors 0 ... %d ...\n", PROCESSORS - 1);
   pid_t pid = StartPreview(map, out, display);
   auto begun = std::chrono::steady_clock::now();
   double first = AwaitLines(out, FINISHED, true, 1, pid, begun), walled = -1, finished = -1, fewest = -1;
   if (first >= 0) {
      auto saved = std::chrono::steady_clock::now();
      Save(map, WallOff(original.str(), marks.goal));
      walled = AwaitLines(out, WALLED, false, 1, pid, saved);
   }
   if (walled >= 0) {
      auto saved = std::chrono::steady_clock::now();
      Save(map, original.str());
      finished = AwaitLines(out, FINISHED, false, 2, pid, saved);
      fewest = AwaitLines(out, FINISHED, true, 2, pid, saved);
   }
   kill(pid, SIGTERM);
   waitpid(pid, nullptr, 0);
   StopXvfb(work + "/xvfb");
   Figures["preview/start verdict"] = first;
   Figures["preview/save walled verdict"] = walled;
   Figures["preview/save back verdict"] = finished;
   Figures["preview/save back fewest"] = fewest;
   std::fprintf(stderr, "  start to its verdict %.2f s; a save with the goal walled to its verdict %.2f s; saved back %.2f s, "
                "its fewest ticks %.2f s\n", first, walled, finished, fewest);
}
