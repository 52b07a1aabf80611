#include "runtime/buffer.h"

#include <allegro.h>

#include "runtime/fatal.h"

BITMAP *Buffer = nullptr;
unsigned DrawingSerial = 0;

// A new bitmap holds whatever the allocator left there; it is cleared once so
// that the first frame never shows it. After this, frames only draw over it.
void CreateBuffer(void)
{
   Buffer = create_bitmap(SCREEN_W_PIXELS, SCREEN_H_PIXELS);
   if (!Buffer)
      FatalError("cannot create the 640x480 back buffer");
   clear_bitmap(Buffer);
   ForgetBufferFrame();
}

// A frame whose state repeats the last composed one may be shown again as it
// stands on Buffer; every change to what it is drawn from must end that. A
// picture changed in place needs ForgetComposedFrame, which makes its forms
// anew as well.
void ForgetBufferFrame(void)
{
   DrawingSerial++;
}
