// Zip archives as unzip and the Windows desktop open them: local headers,
// one central directory, CRC-32 and DOS times; each file deflated, or stored
// when deflating would not make it smaller.
#pragma once

#include <ctime>
#include <string>
#include <vector>

// One file or folder of an archive.
struct ZipEntry {
   std::string name;                  // the path in the archive, '/' between folders; a folder's ends with '/'
   std::vector<unsigned char> bytes;  // the whole file; empty for a folder
   bool executable = false;           // unpacked with execute permission on Linux
};

std::string EncodeZip(const std::vector<ZipEntry> &entries, std::time_t when, std::vector<unsigned char> &zip);  // The archive of entries, each dated when (local time); "" or why it cannot be written without Zip64
