#include "preview/reload.h"

#include <filesystem>
#include <new>

#include "asset/build.h"
#include "asset/check.h"
#include "asset/units.h"
#include "level/camera.h"
#include "players/player.h"
#include "preview/install.h"

PreviewState Preview;

static std::string NoMemoryFault(void)
{
   return Preview.map + ": not enough memory to convert the sources";
}

void OpenSources(const std::string &map)
{
   Preview = PreviewState();
   Preview.map = map;
   std::string dir = std::filesystem::u8path(map).parent_path().u8string();
   Preview.artdir = dir.empty() ? "./" : dir + "/";
}

// ---------------------------------------------------------------------------
// ConvertOpenSources
// The files are stamped before they are read, so a save that lands while
// they are converted shows at the next poll. A new watch list is taken from
// what this conversion read, whether it converted or not: a map that names a
// new tileset is watched with it. Sources too large for memory are a fault
// like any other: the preview goes on with the level it has.
// ---------------------------------------------------------------------------
std::vector<std::string> ConvertOpenSources(BuiltData &data)
{
   std::vector<std::string> known = Preview.watch.paths;
   std::vector<FileStamp> before;
   for (const std::string &path : known)
      before.push_back(StampFile(path));
   std::vector<std::string> faults;
   try {
      faults = ConvertSources(Preview.map, Preview.artdir, data);
   } catch (const std::bad_alloc &) {
      faults = {NoMemoryFault()};
   }
   WatchFiles(Preview.watch, data.read);
   for (size_t i = 0; i < Preview.watch.paths.size(); i++) {
      for (size_t j = 0; j < known.size(); j++) {
         if (known[j] == Preview.watch.paths[i])
            Preview.watch.stamps[i] = before[j];
      }
   }
   return faults;
}

// What a level that installed would be warned of, and where its map puts
// the start and the goal; a level that did not install leaves those of the
// last that did.
static void TakeWarnings(const BuiltData &data)
{
   Preview.warnings = WarnBuiltData(data);
   Preview.starts = data.objects.starts;
   Preview.goal = data.goal;
}

std::vector<std::string> InstallSources(const BuiltData &data, std::vector<std::string> faults)
{
   if (faults.empty()) {
      try {
         std::string fault = InstallBuild(data);
         if (!fault.empty())
            faults.push_back(fault);
         else
            TakeWarnings(data);
      } catch (const std::bad_alloc &) {
         faults = {NoMemoryFault()};
      }
   }
   Preview.fault = FaultLines(faults);
   return faults;
}

std::vector<std::string> LoadSources(void)
{
   BuiltData data;
   std::vector<std::string> faults = ConvertOpenSources(data);
   return InstallSources(data, faults);
}

std::string FaultLines(const std::vector<std::string> &faults)
{
   std::string lines;
   for (const std::string &fault : faults)
      lines += (lines.empty() ? "" : "\n") + fault;
   return lines;
}

bool SavedSinceLoad(void)
{
   return PollFiles(Preview.watch);
}

std::string DescribeState(void)
{
   const Player &p = Players[0];
   const char *name = NameAction(p.action);
   return (name ? std::string(name) : "action " + std::to_string(p.action)) + ", feet at " +
          FormatPosition(p.x, p.y) + "; camera at " + FormatPosition(camerax, cameray);
}

// The bytes of the first count characters of text from byte at (UTF-8), or
// of the rest of it when it holds fewer.
static size_t CharacterBytes(const std::string &text, size_t at, size_t count)
{
   size_t end = at;
   for (size_t n = 0; n < count && end < text.size(); n++) {
      end++;
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
         end++;
   }
   return end - at;
}

// The first line of a fault, counting the others, with every mention of dir
// left out and tabs as spaces.
static std::string FirstFaultLine(const std::string &fault, const std::string &dir)
{
   size_t end = fault.find('\n');
   std::string line = fault.substr(0, end);
   size_t more = 0;
   for (; end != std::string::npos; end = fault.find('\n', end + 1))
      more += end + 1 < fault.size();
   if (more > 0)
      line += " (and " + std::to_string(more) + " more on stderr)";
   if (!dir.empty() && dir != "./") {
      for (size_t at = line.find(dir); at != std::string::npos; at = line.find(dir, at))
         line.erase(at, dir.size());
   }
   for (char &c : line) {
      if (c == '\t')
         c = ' ';
   }
   return line;
}

// ---------------------------------------------------------------------------
// ScreenLines
// in:  a fault of one or more lines, the sources' directory, and the columns
//      and rows the text may fill
// out: its first line, counting the others, with every mention of dir left
//      out, so that it names files as the level maker sees them beside the
//      map; wrapped at spaces into lines of at most columns characters (a
//      word longer than a line is split), and when it needs more than rows
//      lines, the last of them cut short with "..."
// ---------------------------------------------------------------------------
std::vector<std::string> ScreenLines(const std::string &fault, const std::string &dir, size_t columns,
                                     size_t rows)
{
   std::string text = FirstFaultLine(fault, dir);
   std::vector<std::string> lines;
   size_t at = 0;
   while (at < text.size()) {
      size_t end = at + CharacterBytes(text, at, columns);
      if (end < text.size()) {
         size_t space = text.rfind(' ', end);   // one right at end: the line fits exactly
         if (space != std::string::npos && space > at)
            end = space;
      }
      lines.push_back(text.substr(at, end - at));
      at = end;
      while (at < text.size() && text[at] == ' ')
         at++;   // the spaces at a break are not drawn
   }
   if (lines.size() > rows) {
      lines.resize(rows);
      std::string &last = lines.back();
      last = last.substr(0, CharacterBytes(last, 0, columns > 3 ? columns - 3 : 0)) + "...";
   }
   return lines;
}
