#include "runtime/fatal.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/platform.h"

// Control characters (a line break in a path, an escape sequence in an
// environment variable) are written as \xNN, so the fault stays one line
// and reaches the terminal as text.
static std::string PrintableLine(const std::string &message)
{
   std::string line;
   for (unsigned char c : message) {
      if (c < 0x20 || c == 0x7F) {
         char code[5];
         std::snprintf(code, sizeof code, "\\x%02X", c);
         line += code;
      } else {
         line += char(c);
      }
   }
   return line;
}

// ---------------------------------------------------------------------------
// FatalError
// The library is shut down first, so the graphics mode is gone and the line
// is readable on a text console too; then exit status 1. Nothing else of the
// half-started program is worth running on the way out.
// ---------------------------------------------------------------------------
void FatalError(const std::string &message)
{
   allegro_exit();
   std::string line = "ledge: " + PrintableLine(message);
   std::fprintf(stderr, "%s\n", line.c_str());
   std::fflush(stderr);
   ShowFaultLine(line);
   std::_Exit(1);
}
