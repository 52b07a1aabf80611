#include "runtime/buffer.h"

#include <allegro.h>

#include "runtime/fatal.h"

BITMAP *Buffer = nullptr;

// A new bitmap holds whatever the allocator left there; it is cleared once so
// that the first frame never shows it. After this, frames only draw over it.
void CreateBuffer(void)
{
   Buffer = create_bitmap(SCREEN_W_PIXELS, SCREEN_H_PIXELS);
   if (!Buffer)
      FatalError("cannot create the 640x480 back buffer");
   clear_bitmap(Buffer);
}
