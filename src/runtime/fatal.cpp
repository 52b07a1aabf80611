#include "runtime/fatal.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>

// ---------------------------------------------------------------------------
// FatalError
// The library is shut down first, so the graphics mode is gone and the line
// is readable on a text console too; then exit status 1. Nothing else of the
// half-started program is worth running on the way out.
// ---------------------------------------------------------------------------
void FatalError(const std::string &message)
{
   allegro_exit();
   std::fprintf(stderr, "ledge: %s\n", message.c_str());
   std::fflush(stderr);
   std::_Exit(1);
}
