// What the fuzz targets share: the library without a screen, input bytes as
// files, and the checks every answer of a loader must pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <allegro.h>

// The checks' own loops over pixels and bytes are left out of the coverage
// the fuzzer steers by: they are no part of what is fuzzed, and tracing
// them would spend most of every run.
#define UNTRACED __attribute__((no_sanitize("coverage")))

void StartFuzzLibrary(void);     // Install the library with no system driver at 16 bits and create Buffer (once)
std::string FuzzPath(const std::string &name);   // A path in this process's temporary directory, removed at exit
std::string WriteFuzzFile(const std::string &name, const uint8_t *data, size_t size);  // Write the bytes to FuzzPath(name); its path
std::string WriteFuzzText(const std::string &name, const std::string &text);           // Write text to FuzzPath(name); its path
[[noreturn]] void FuzzFailure(const std::string &what);   // Print what broke and abort, so the fuzzer keeps the input
void ExpectTrue(bool holds, const std::string &what);     // FuzzFailure(what) unless holds
void ExpectMessage(const std::string &message, size_t maxlines);  // Every line printable UTF-8 (no control characters), at most maxlines, none empty
void ExpectFileMessage(const std::string &message, const std::string &path);  // ExpectMessage for one line that names path

// The pixel of a 16-bit memory bitmap, read through its line pointer: what
// getpixel gives, without its cost.
UNTRACED inline int Pixel16(BITMAP *bitmap, int x, int y)
{
   return ((const uint16_t *)bitmap->line[y])[x];
}
