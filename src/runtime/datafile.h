// Raw data files: whole-file reading and the little-endian integers of the
// system's own formats.
#pragma once

#include <string>
#include <vector>

bool ReadDataFile(const char *path, std::vector<unsigned char> &bytes, std::string &error);  // Read a whole file; on failure error names the file and the cause
int  ReadInt32LE(const unsigned char *bytes);             // Signed 32-bit little-endian integer at bytes
void AppendInt32LE(std::vector<unsigned char> &bytes, int value);  // Append value as 4 little-endian bytes
