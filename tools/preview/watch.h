// Watching source files for saves, by polling what the file system says of them.
#pragma once

#include <string>
#include <vector>

// What the file system says of one file; a save changes at least one field,
// whether the editor rewrites the file or puts a new one in its place.
struct FileStamp {
   bool exists;               // false when the file cannot be looked at
   long long mtime;           // last change, nanoseconds since the epoch
   long long size;            // bytes
   unsigned long long inode;  // the file's inode number (its file index on Windows)
   bool operator==(const FileStamp &other) const;
};

// The files one load read, with their stamps as that load found them.
struct WatchList {
   std::vector<std::string> paths;   // every file watched
   std::vector<FileStamp> stamps;    // one a path, as last seen
   bool pending;                     // a change was seen at the last poll and may still be under way
};

FileStamp StampFile(const std::string &path);                     // The file's stamp now
void WatchFiles(WatchList &list, const std::vector<std::string> &paths);  // Watch paths from now on, stamped as they stand
bool PollFiles(WatchList &list);                                  // True once a change has held still for one poll; restamps
