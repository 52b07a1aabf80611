// Source and output files and paths of the content converter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string ReadSourceFile(const char *path, int64_t limit, const std::string &kind, std::vector<unsigned char> &bytes);  // The whole file if it is at most limit bytes; "" or the fault, naming path, its size, what kind may be and the limit
// A file to write: where, and its whole contents.
struct OutputFile {
   std::string path;
   const std::vector<unsigned char> *bytes;
};

std::string WriteDataFile(const std::string &path, const std::vector<unsigned char> &bytes);  // Write bytes as the whole file; "" or the fault, naming path
std::string WriteFilesAtomically(const std::vector<OutputFile> &files);  // Each written and flushed as path.part (the directories above created), then all renamed over their paths: every path whole and new, or all as they were; "" or the first fault
std::string WriteFileAtomically(const std::string &path, const std::vector<unsigned char> &bytes);  // WriteFilesAtomically of the one file
std::string MakeParentDirs(const std::string &path);   // Create the directories above path; "" or the fault
std::string DataPathIn(const std::string &dir, const char *gamepath);  // The game's "./data/..." path with dir in place of "./data"
std::string BaseName(const char *path);                // The file name of path without its directories and extension
