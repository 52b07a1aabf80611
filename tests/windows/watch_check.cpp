// The preview's file watch on Windows, run under Wine by test_tools.sh:
//
//    watch-check DIR
//
// DIR is an empty directory as Windows names it (Z:\...), and DIR\assets a
// copy of the built-in sources. Each kind of save a Windows editor makes is
// made there through the system's own calls, and the watch must report it
// once it holds still, and only then. A file replaced by another of the same
// size and time is told by its file index alone. Prints a line for each case
// that fails and ends with status 1; status 0 when every case passes.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "asset/build.h"
#include "preview/reload.h"
#include "preview/watch.h"
#include "runtime/platform.h"

static int Failures = 0;   // cases failed so far; written by Fail

static void Fail(const std::string &what)
{
   std::fprintf(stderr, "watch-check: %s\n", what.c_str());
   Failures++;
}

// The system's error code in words, for a failed call.
static std::string LastError(const char *call)
{
   return std::string(call) + " failed with error " + std::to_string(GetLastError());
}

// Writes bytes as the whole file, in place when it exists (CREATE_ALWAYS
// empties the same file): its file index stays.
static void WriteBytes(const std::string &path, const std::string &bytes)
{
   HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
   if (file == INVALID_HANDLE_VALUE) {
      Fail(path + ": " + LastError("CreateFile"));
      return;
   }
   DWORD written = 0;
   if (!WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) || written != bytes.size())
      Fail(path + ": " + LastError("WriteFile"));
   CloseHandle(file);
}

static std::string ReadBytes(const std::string &path)
{
   std::string bytes;
   HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
   if (file == INVALID_HANDLE_VALUE) {
      Fail(path + ": " + LastError("CreateFile"));
      return bytes;
   }
   char block[65536];
   DWORD got = 0;
   while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0)
      bytes.append(block, got);
   CloseHandle(file);
   return bytes;
}

static FILETIME LastWriteTime(const std::string &path)
{
   FILETIME time = {0, 0};
   HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
   if (file == INVALID_HANDLE_VALUE || !GetFileTime(file, nullptr, nullptr, &time))
      Fail(path + ": " + LastError("GetFileTime"));
   if (file != INVALID_HANDLE_VALUE)
      CloseHandle(file);
   return time;
}

static void SetLastWriteTime(const std::string &path, FILETIME time)
{
   HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
   if (file == INVALID_HANDLE_VALUE || !SetFileTime(file, nullptr, nullptr, &time))
      Fail(path + ": " + LastError("SetFileTime"));
   if (file != INVALID_HANDLE_VALUE)
      CloseHandle(file);
}

// ---------------------------------------------------------------------------
// The kinds of save
// ---------------------------------------------------------------------------

// The same bytes again, in place, a second later.
static void RewriteLater(const std::string &path)
{
   FILETIME time = LastWriteTime(path);
   ULARGE_INTEGER later;
   later.LowPart = time.dwLowDateTime;
   later.HighPart = time.dwHighDateTime;
   later.QuadPart += 10000000;   // one second in 100-nanosecond steps
   WriteBytes(path, ReadBytes(path));
   time.dwLowDateTime = later.LowPart;
   time.dwHighDateTime = later.HighPart;
   SetLastWriteTime(path, time);
}

static void RewriteLonger(const std::string &path)
{
   WriteBytes(path, ReadBytes(path) + "and more");
}

// A safe save as Tiled's makes it: a new file written beside the old one and
// moved over it. Here the new file has the old one's bytes and time too.
static void ReplaceWithTwin(const std::string &path)
{
   std::string twin = path + ".saving";
   WriteBytes(twin, ReadBytes(path));
   SetLastWriteTime(twin, LastWriteTime(path));
   if (!MoveFileExA(twin.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
      Fail(path + ": " + LastError("MoveFileEx"));
}

static void Delete(const std::string &path)
{
   if (!DeleteFileA(path.c_str()))
      Fail(path + ": " + LastError("DeleteFile"));
}

// Polls as the preview does after a save: the first poll only sees the change,
// the second reports it, and a third reports nothing more.
static void ExpectReportedOnce(WatchList &list, bool reported, const std::string &what)
{
   if (PollFiles(list))
      Fail(what + ": reported before it held still for a poll");
   if (PollFiles(list) != reported)
      Fail(what + (reported ? ": not reported" : ": reported, though nothing changed"));
   if (PollFiles(list))
      Fail(what + ": reported twice");
}

// ---------------------------------------------------------------------------
// CheckEachKindOfSave
// One watched file beside one that never changes, saved each way in turn.
// ---------------------------------------------------------------------------
static void CheckEachKindOfSave(const std::string &dir)
{
   struct Case {
      const char *name;
      void (*save)(const std::string &path);
      bool reported;
      bool twin;   // the file after the save has the same size and time
   };
   const Case cases[] = {
      {"untouched", [](const std::string &) {}, false, false},
      {"rewritten in place, same size, a second later", RewriteLater, true, false},
      {"rewritten longer", RewriteLonger, true, false},
      {"replaced by a file of the same size and time", ReplaceWithTwin, true, true},
      {"deleted", Delete, true, false},
   };
   std::string other = dir + "\\other.txt";
   WriteBytes(other, "never changes");
   for (const Case &c : cases) {
      std::string path = dir + "\\watched.txt";
      WriteBytes(path, "first");
      WatchList list;
      WatchFiles(list, {other, path});
      if (PollFiles(list))
         Fail(std::string(c.name) + ": reported before any save");
      FileStamp before = StampFile(path);
      c.save(path);
      FileStamp after = StampFile(path);
      if (c.twin && (!after.exists || after.mtime != before.mtime || after.size != before.size))
         Fail(std::string(c.name) + ": the new file's size or time differs, so the case tells nothing");
      ExpectReportedOnce(list, c.reported, c.name);
   }
}

// ---------------------------------------------------------------------------
// CheckPreviewSources
// The preview opened on a map named the Windows way watches the map, its
// tileset and its art, and sees each replaced by a twin.
// ---------------------------------------------------------------------------
static void CheckPreviewSources(const std::string &dir)
{
   std::string assets = dir + "\\assets";
   OpenSources(assets + "\\level1.tmx");
   BuiltData data;
   std::vector<std::string> faults = ConvertOpenSources(data);
   if (!faults.empty()) {
      Fail(faults[0]);
      return;
   }
   for (const char *name : {"level1.tmx", "tiles.tsx", "tiles.png", "background.png"}) {
      ReplaceWithTwin(assets + "\\" + name);
      ExpectReportedOnce(Preview.watch, true, std::string("the preview's ") + name + " replaced");
   }
}

int main(int argc, char **argv)
{
   ReadArguments(argc, argv);
   if (argc != 2) {
      std::fprintf(stderr, "usage: watch-check DIR\n");
      return 2;
   }
   CheckEachKindOfSave(argv[1]);
   CheckPreviewSources(argv[1]);
   if (Failures > 0)
      return 1;
   std::printf("watch-check: every save seen\n");
   return 0;
}
