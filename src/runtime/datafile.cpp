#include "runtime/datafile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------
// ReadDataFile
// in:  path of a file, read as raw bytes
// out: true and the whole content in bytes, or false and error set to
//      "path: reason"
// ---------------------------------------------------------------------------
bool ReadDataFile(const char *path, std::vector<unsigned char> &bytes, std::string &error)
{
   bytes.clear();
   FILE *file = std::fopen(path, "rb");
   if (!file) {
      error = std::string(path) + ": cannot open: " + std::strerror(errno);
      return false;
   }
   unsigned char chunk[65536];
   size_t got;
   while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
      bytes.insert(bytes.end(), chunk, chunk + got);
   bool failed = std::ferror(file) != 0;
   int cause = errno;
   std::fclose(file);
   if (failed) {
      error = std::string(path) + ": cannot read: " + std::strerror(cause);
      return false;
   }
   return true;
}

int ReadInt32LE(const unsigned char *bytes)
{
   uint32_t value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                    uint32_t(bytes[3]) << 24;
   return int32_t(value);
}

void AppendInt32LE(std::vector<unsigned char> &bytes, int value)
{
   uint32_t bits = uint32_t(value);
   for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back((unsigned char)(bits >> shift));
}
