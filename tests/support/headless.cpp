/*
 * Runs Allegro with no display and gives tests scratch files and small maps. PixelAt needs
 * StartHeadless first, since that creates the Buffer it reads. Temporary files share one
 * directory, made on first request and deleted by the process that made it. UseMap replaces the
 * map globals, which stay until its next call.
 */
#include "support/headless.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "level/map.h"
#include "runtime/buffer.h"

void StartHeadless(void)
{
   static bool started = false;
   if (started)
      return;
   started = true;
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
      std::fprintf(stderr, "cannot install the library: %s\n", allegro_error);
      std::exit(1);
   }
   // Allegro creates bitmaps and packs makecol colours at the current depth, so this precedes
   // CreateBuffer.
   set_color_depth(16);
   CreateBuffer();
}

std::string SourcePath(const std::string &rest)
{
   return std::string(LEDGE_SOURCE_DIR) + "/" + rest;
}

std::string BuildPath(const std::string &rest)
{
   return std::string(LEDGE_BINARY_DIR) + "/" + rest;
}

static std::string TempDir;   // made by the first TempPath, removed at exit
static pid_t TempDirOwner;    // the process that made TempDir

// A death test's child shares TempDir with the test that forked it, and
// leaves it to that test.
static void RemoveTempDir(void)
{
   if (getpid() != TempDirOwner)
      return;
   std::error_code ignored;
   std::filesystem::remove_all(TempDir, ignored);
}

std::string TempPath(const std::string &name)
{
   if (TempDir.empty()) {
      char pattern[] = "/tmp/ledge-test-XXXXXX";
      if (!mkdtemp(pattern)) {
         std::perror("mkdtemp");
         std::exit(1);
      }
      TempDir = pattern;
      TempDirOwner = getpid();
      // TempDir was constructed before this registration, so the handler runs before the string is
      // destroyed.
      std::atexit(RemoveTempDir);
   }
   return TempDir + "/" + name;
}

std::string WriteTempFile(const std::string &name, const std::vector<unsigned char> &bytes)
{
   std::string path = TempPath(name);
   FILE *file = std::fopen(path.c_str(), "wb");
   // An empty vector skips fwrite, as its data() may be null, and leaves a file of 0 bytes.
   if (!file || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())) {
      std::perror(path.c_str());
      std::exit(1);
   }
   std::fclose(file);
   return path;
}

void UseMap(const std::vector<std::string> &rows)
{
   DestroyLayer(EntityLayer);
   DestroyLayer(SlopeTable);
   DestroyLayer(ForegroundLayer);
   // rows must not be empty, and no row may be shorter than the first, which sets the width. "..#"
   // over "..." gives a 3x2 map with only SlopeTable[2] set.
   mapysize = int(rows.size());
   mapxsize = int(rows[0].size());
   EntityLayer = CreateLayer(mapxsize, mapysize);
   SlopeTable = CreateLayer(mapxsize, mapysize);
   ForegroundLayer = CreateLayer(mapxsize, mapysize);
   std::memset(EntityLayer, 0, size_t(mapxsize) * mapysize);
   std::memset(ForegroundLayer, 0, size_t(mapxsize) * mapysize);
   for (int row = 0; row < mapysize; row++)
      for (int col = 0; col < mapxsize; col++)
         SlopeTable[row * mapxsize + col] = rows[row][col] == '#' ? 1 : 0;
}

int PixelAt(int x, int y)
{
   // Outside the bitmap getpixel returns -1.
   return getpixel(Buffer, x, y);
}

int Colour(int r, int g, int b)
{
   return makecol(r, g, b);
}
