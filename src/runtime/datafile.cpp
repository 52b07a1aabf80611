#include "runtime/datafile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "runtime/platform.h"

enum { READ_CHUNK = 1 << 20 };   // bytes asked of one read()

// A regular file only, opened without blocking (see OpenRegularFile).
std::string OpenDataFile(const char *path, DataFile &file)
{
   file.offset = 0;
   file.path = path;
   std::string fault;
   file.descriptor = OpenRegularFile(path, file.size, fault);
   return file.descriptor < 0 ? file.path + ": " + fault : "";
}

// ---------------------------------------------------------------------------
// ReadDataBytes
// in:  an open data file, how many more bytes are wanted
// out: "" and up to count bytes appended (fewer only at the end of the
//      file), or the fault. Room for what the file's size promises is made
//      at once, so a file too large for memory fails before it is read.
// ---------------------------------------------------------------------------
std::string ReadDataBytes(DataFile &file, int64_t count, std::vector<unsigned char> &bytes)
{
   try {
      int64_t promised = std::min(count, std::max<int64_t>(file.size - file.offset, 0));
      bytes.reserve(bytes.size() + size_t(promised));
      while (count > 0) {
         // The size the file reports bounds each step (a file may still
         // grow, so one byte more is always asked for).
         int64_t left = std::max<int64_t>(file.size - file.offset, 0) + 1;
         size_t want = size_t(std::min<int64_t>({count, READ_CHUNK, left}));
         size_t start = bytes.size();
         bytes.resize(start + want);
         ssize_t got = read(file.descriptor, bytes.data() + start, want);
         if (got < 0 && errno == EINTR) {
            bytes.resize(start);
            continue;
         }
         if (got < 0) {
            int cause = errno;
            bytes.resize(start);
            return file.path + ": cannot read: " + std::strerror(cause);
         }
         bytes.resize(start + size_t(got));
         if (got == 0)
            break;   // the end of the file
         count -= got;
         file.offset += got;
      }
   } catch (const std::bad_alloc &) {
      return OutOfMemory(file.path.c_str(), "the file's bytes");
   }
   return "";
}

void CloseDataFile(DataFile &file)
{
   if (file.descriptor >= 0)
      close(file.descriptor);
   file.descriptor = -1;
}

// ---------------------------------------------------------------------------
// ReadDeclaredFile
// A format whose header says how long the file is (a format of one fixed
// length has a header of no bytes): the header is read, the check judges it
// and the file's size, and then only as much more is read as it declares,
// so a file far longer than what it holds is never taken into memory. A
// header too short is left to the format's own parsing to name.
// ---------------------------------------------------------------------------
std::string ReadDeclaredFile(const char *path, int64_t headerbytes,
                             std::string (*check)(const char *path, const unsigned char *header,
                                                  int64_t size, int64_t &length),
                             std::vector<unsigned char> &bytes)
{
   bytes.clear();
   DataFile file;
   std::string error = OpenDataFile(path, file);
   if (error.empty())
      error = ReadDataBytes(file, headerbytes, bytes);
   int64_t length = 0;
   if (error.empty() && int64_t(bytes.size()) == headerbytes) {
      error = check(path, bytes.data(), std::max(file.size, headerbytes), length);
      if (error.empty())
         error = ReadDataBytes(file, length - headerbytes, bytes);
   }
   CloseDataFile(file);
   return error;
}

// Bytes after the data are ignored, as the formats allow, up to a limit: a
// file far longer than what it holds is some other file, or a broken copy.
std::string CheckDataLength(const char *path, int64_t size, int64_t uses, const std::string &what)
{
   if (size - uses <= DATA_TRAILER_LIMIT)
      return "";
   return std::string(path) + ": file is " + std::to_string(size) + " bytes, far longer than the " +
          std::to_string(uses) + " bytes of " + what + " (a file may hold at most " +
          std::to_string(DATA_TRAILER_LIMIT) + " bytes more)";
}

bool ReadDataFile(const char *path, std::vector<unsigned char> &bytes, std::string &error,
                  int64_t limit)
{
   bytes.clear();
   DataFile file;
   error = OpenDataFile(path, file);
   if (error.empty())
      error = ReadDataBytes(file, limit, bytes);
   CloseDataFile(file);
   return error.empty();
}

std::string OutOfMemory(const char *path, const std::string &what)
{
   return std::string(path) + ": not enough memory for " + what;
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
