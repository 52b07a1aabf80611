#include "runtime/input.h"

#include <allegro.h>

#include "menu/menu.h"

thread_local ControlState Controls = {0, 0, 0, 0, 0, 0};
int ExitSystem = 0;

static unsigned char Sample(int code)
{
   return key[code] ? KEY_HELD : 0;
}

// ---------------------------------------------------------------------------
// GetInput
// Esc raises both quit flags and never lowers them; every key field is
// written on every call, so nothing of an earlier tick survives.
// ---------------------------------------------------------------------------
void GetInput(void)
{
   if (key[KEY_ESC]) {
      ExitSystem = -1;
      ExitMenu = -1;
   }
   Controls.up = Sample(KEY_UP);
   Controls.down = Sample(KEY_DOWN);
   Controls.left = Sample(KEY_LEFT);
   Controls.right = Sample(KEY_RIGHT);
   Controls.jump = Sample(KEY_X);
   Controls.dash = Sample(KEY_C);
}
