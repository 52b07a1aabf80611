#include "runtime/fatal.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>

// ---------------------------------------------------------------------------
// FatalError
// One line on standard error, after the graphics mode is gone so that the
// line is readable on a text console too; then exit status 1.
// ---------------------------------------------------------------------------
void FatalError(const std::string &message)
{
   if (screen)
      set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
   std::fprintf(stderr, "ledge: %s\n", message.c_str());
   std::exit(1);
}
