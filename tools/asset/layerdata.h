// The encodings of a Tiled layer's cell data: CSV text, or base64 of
// little-endian 32-bit GIDs, raw or compressed with zlib, gzip or zstd.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string DecodeBase64(const std::string &text, std::vector<unsigned char> &bytes);  // Base64 text, white space allowed, to bytes; "" or the fault
std::string Decompress(const std::string &method, const std::vector<unsigned char> &packed, size_t limit, std::vector<unsigned char> &bytes);  // Unpack "zlib", "gzip", "zstd" or "" (none) into at most limit + 1 bytes; "" or the fault
std::string ParseCsvCells(const std::string &text, std::vector<uint32_t> &gids, size_t limit = SIZE_MAX);  // Comma-separated GIDs, at most limit + 1; on a fault gids holds the cells before the bad one
std::string DecodePackedCells(const std::string &text, const std::string &compression, size_t cells, std::vector<uint32_t> &gids);  // Base64 of packed GIDs for a layer of cells: at most cells + 1 GIDs; "" or the fault
void BytesToGids(const std::vector<unsigned char> &bytes, std::vector<uint32_t> &gids);  // Little-endian 32-bit GIDs, four bytes each
bool HasZstd(void);                              // Whether this build can unpack zstd
