// Raw data files: reading regular files only, no more of them than their
// format uses, and the little-endian integers of the system's own formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum { DATA_TRAILER_LIMIT = 1 << 20 };   // bytes after what its format uses that a data file may hold, unread

// An open data file: a regular file, opened without blocking.
struct DataFile {
   int descriptor;                   // the open file, or -1
   int64_t size;                     // bytes, as the file system reports them
   int64_t offset;                   // bytes read so far
   std::string path;                 // as given, for the faults
};

std::string OpenDataFile(const char *path, DataFile &file);   // Open a regular file for reading; "" or the fault, naming path
std::string ReadDataBytes(DataFile &file, int64_t count, std::vector<unsigned char> &bytes);  // Append up to count more bytes (fewer at the end of the file); "" or the fault
void CloseDataFile(DataFile &file);                           // Close a file opened by OpenDataFile
std::string ReadDeclaredFile(const char *path, int64_t headerbytes, std::string (*check)(const char *path, const unsigned char *header, int64_t size, int64_t &length), std::vector<unsigned char> &bytes);  // Read a header, then up to the length check finds it declares for a file of size bytes; "" or the fault of reading or of check
std::string CheckDataLength(const char *path, int64_t size, int64_t uses, const std::string &what);  // "" unless a file of size bytes runs more than DATA_TRAILER_LIMIT past the uses bytes of what; the fault names both
bool ReadDataFile(const char *path, std::vector<unsigned char> &bytes, std::string &error, int64_t limit = INT64_MAX);  // Read a file's first limit bytes (all of it by default); on failure error names the file and the cause
std::string OutOfMemory(const char *path, const std::string &what);  // The fault of an allocation that failed while loading path
int  ReadInt32LE(const unsigned char *bytes);             // Signed 32-bit little-endian integer at bytes
void AppendInt32LE(std::vector<unsigned char> &bytes, int value);  // Append value as 4 little-endian bytes
