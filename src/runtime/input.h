// Keyboard controls: the six game keys, sampled once at the start of every tick.
#pragma once

// One byte a key: 0xFF held at the last sampling, 0 not held.
struct ControlState {
   unsigned char up;      // up arrow
   unsigned char down;    // down arrow
   unsigned char left;    // left arrow
   unsigned char right;   // right arrow
   unsigned char jump;    // X
   unsigned char dash;    // C
};

enum { KEY_HELD = 0xFF };

extern thread_local ControlState Controls;   // the keys of the current tick; written by GetInput only (one a thread, as the players are)
extern int ExitSystem;          // quit flag, -1/0; SystemInit clears it, GetInput sets it on Esc, main reads it

void GetInput(void);            // Sample the library's key array into Controls; Esc sets ExitSystem and ExitMenu
