// Source and output files and paths of the content converter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string ReadSourceFile(const char *path, int64_t limit, const std::string &kind, std::vector<unsigned char> &bytes);  // The whole file if it is at most limit bytes; "" or the fault, naming path, its size, what kind may be and the limit
std::string WriteDataFile(const std::string &path, const std::vector<unsigned char> &bytes);  // Write bytes as the whole file; "" or the fault, naming path
std::string WriteOutputFile(const std::string &path, const std::vector<unsigned char> &bytes);  // WriteDataFile, the missing directories above path created first
std::string WriteFileAtomically(const std::string &path, const std::vector<unsigned char> &bytes);  // WriteOutputFile into path.part beside path, then renamed over path: path is whole or untouched; "" or the fault
std::string MakeParentDirs(const std::string &path);   // Create the directories above path; "" or the fault
std::string DataPathIn(const std::string &dir, const char *gamepath);  // The game's "./data/..." path with dir in place of "./data"
std::string BaseName(const char *path);                // The file name of path without its directories and extension
