// Data files that are not regular files, or far larger than their format
// uses, and allocations that fail while loading: each loader ends with one
// line naming the file, never blocks and never aborts.
#include <gtest/gtest.h>

#include <allegro.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "game/screen.h"
#include "level/map.h"
#include "level/tiles.h"
#include "runtime/datafile.h"
#include "sprites/spriteset.h"
#include "support/headless.h"

namespace {

typedef std::vector<unsigned char> Bytes;

std::string FaultLine(const std::string &path, const std::string &fault)
{
   return "^ledge: " + path + ": [^\n]*" + fault + "[^\n]*\n$";
}

struct Loader {
   const char *name;
   void (*load)(const char *path);
};

void LoadSet(const char *path)
{
   LoadSpriteSet(path);
}

const Loader Loaders[] = {
   {"map", LoadMap}, {"tle", LoadTLE}, {"set", LoadSet}, {"pcx", LoadBackground},
};

// A FIFO with no writer would block an ordinary open for good; a link to
// /dev/zero would never end; a directory has no bytes. A stuck loader is
// ended by the alarm, and the test fails on its status.
TEST(DataFileDeathTest, OnlyRegularFilesAreRead)
{
   StartHeadless();
   std::string fifo = TempPath("fifo");
   ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
   std::string zero = TempPath("zero");
   ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
   std::string directory = TempPath("");
   struct { std::string path; const char *fault; } cases[] = {
      {fifo, "cannot read: it is a FIFO, not a regular file"},
      {zero, "cannot read: it is a character device, not a regular file"},
      {directory, "cannot read: it is a directory, not a regular file"},
   };
   for (const Loader &loader : Loaders)
      for (const auto &c : cases) {
         SCOPED_TRACE(std::string(loader.name) + " " + c.path);
         EXPECT_EXIT((alarm(5), loader.load(c.path.c_str())), ::testing::ExitedWithCode(1),
                     FaultLine(c.path, c.fault));
      }
}

// A path with a line break and an escape sequence in it still makes one
// line, the control characters written as codes.
TEST(DataFileDeathTest, FaultsAreOnePrintableLine)
{
   std::string dir = TempPath("");
   std::string path = dir + "line\nbreak\x1b[31m.map";
   EXPECT_EXIT(LoadMap(path.c_str()), ::testing::ExitedWithCode(1),
               "^ledge: " + dir + "line\\\\x0Abreak\\\\x1B\\[31m\\.map: cannot open[^\n]*\n$");
}

// A file that is mostly a hole: the given bytes, then size bytes in all.
std::string SparseFile(const std::string &name, const Bytes &head, off_t size)
{
   std::string path = WriteTempFile(name, head);
   EXPECT_EQ(truncate(path.c_str(), size), 0);
   return path;
}

void LoadAndDropSet(const char *path)
{
   DestroySpriteSet(LoadSpriteSet(path));
}

// Bytes after what the format uses are ignored and never read, up to
// DATA_TRAILER_LIMIT of them; one byte more, and a file of 3 GiB that is
// mostly a hole, are refused by their size, unread, naming both sizes. A
// background picture far longer than its coding is refused by its size too.
TEST(DataFileDeathTest, FilesFarLongerThanTheirFormatAreRefused)
{
   StartHeadless();
   Bytes set;
   AppendInt32LE(set, 0);
   AppendInt32LE(set, 2);
   AppendInt32LE(set, 1);
   set.insert(set.end(), 6, 0x80);
   Bytes map;
   AppendInt32LE(map, 2);
   AppendInt32LE(map, 1);
   map.insert(map.end(), {1, 2, 3, 4, 5, 6});
   struct { const char *name; Bytes head; void (*load)(const char *); const char *uses; } cases[] = {
      {"long.tle", Bytes(TILE_FILE_BYTES, 0x40), LoadTLE, "196608 bytes of a tile set"},
      {"long.set", set, LoadAndDropSet, "18 bytes of its 1 frames of 2x1"},
      {"long.map", map, LoadMap, "14 bytes of its 2x1 map"},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.name);
      off_t most = off_t(c.head.size()) + DATA_TRAILER_LIMIT;
      std::string path = SparseFile(c.name, c.head, most);
      c.load(path.c_str());
      for (off_t size : {most + 1, off_t(3) << 30}) {
         path = SparseFile(c.name, c.head, size);
         EXPECT_EXIT((alarm(5), c.load(path.c_str())), ::testing::ExitedWithCode(1),
                     "^ledge: " + path + ": file is " + std::to_string(size) +
                        " bytes, far longer than the " + c.uses +
                        " \\(a file may hold at most 1048576 bytes more\\)\n$");
      }
   }
   EXPECT_EQ(getpixel(TileBay[255], 31, 31), makecol(0x40, 0x40, 0x40));
   EXPECT_EQ(ForegroundLayer[1], 6);

   std::string error;
   std::vector<unsigned char> bytes;
   Bytes header(128, 0);
   header[0] = 0x0A, header[2] = 1, header[3] = 8, header[65] = 3;
   header[8] = 0x7F, header[9] = 0x02, header[10] = 0xEF, header[66] = 0x80, header[67] = 0x02;
   error = ReadBackgroundFile(SparseFile("huge.pcx", header, off_t(3) << 30).c_str(), bytes);
   EXPECT_NE(error.find("file is 3221225472 bytes, more than a 640x240 PCX picture can use"),
             std::string::npos) << error;
   EXPECT_LE(bytes.size(), 128u);
}

// Under a limit on memory, files whose headers ask for more than there is
// end with the line: a map of 6.4 GB, a sprite set of twenty frames of
// 16384x16384, a background picture as large as PCX goes, each mostly a
// hole. The sanitizers reserve memory of their own and cannot run under
// such a limit.
TEST(DataFileDeathTest, AllocationsThatFailEndWithTheLine)
{
#if defined(__SANITIZE_ADDRESS__)
   GTEST_SKIP() << "AddressSanitizer cannot run under a memory limit";
#endif
   StartHeadless();
   Bytes map, set, pcx(128, 0);
   AppendInt32LE(map, 46340);
   AppendInt32LE(map, 46340);
   AppendInt32LE(set, 19);
   AppendInt32LE(set, 16384);
   AppendInt32LE(set, 16384);
   pcx[0] = 0x0A, pcx[2] = 1, pcx[3] = 8, pcx[65] = 3;
   pcx[8] = 0xFE;   // 65535 x 65536 pixels, 65535 bytes a line
   pcx[9] = pcx[10] = pcx[11] = pcx[66] = pcx[67] = 0xFF;
   struct { const char *name; Bytes head; off_t size; void (*load)(const char *); } cases[] = {
      {"holes.map", map, 8 + 3 * off_t(46340) * 46340, LoadMap},
      {"holes.set", set, 12 + 3 * 20 * off_t(16384) * 16384, LoadSet},
      {"holes.pcx", pcx, 128 + 2 * 3 * off_t(65535) * 65536, LoadBackground},
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.name);
      std::string path = SparseFile(c.name, c.head, c.size);
      auto limited = [](void (*load)(const char *), const char *file) {
         struct rlimit limit = {rlim_t(1) << 30, rlim_t(1) << 30};
         setrlimit(RLIMIT_AS, &limit);
         load(file);
      };
      EXPECT_EXIT(limited(c.load, path.c_str()), ::testing::ExitedWithCode(1),
                  FaultLine(path, "not enough memory"));
   }
}

}  // namespace
