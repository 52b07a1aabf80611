// The game held on one frame, which test_focus.sh takes the focus from under
// Wine and gives back:
//
//    still-check
//
// Run from a folder that holds data/, it plays as the game does until S has
// been pressed and the frames that the screen code copies, whatever they
// hold, after the screen mode is set are past; it says so on stdout, and
// from then on only shows frames: no tick runs, nothing in the scene
// changes, and the screen is copied to again only when the screen code
// takes what it shows as lost. (The game itself changes its frame every
// other tick, the standing animation, and each changed frame is copied
// whole, so there a picture lost with the focus comes back either way.) Esc
// ends it with status 0.
#include <allegro.h>

#include <cstdio>

#include "game/loop.h"
#include "game/screen.h"
#include "runtime/input.h"
#include "runtime/platform.h"

int main(void)
{
   StartGame();
   bool asked = false;   // S was pressed
   for (int passes = 0; !(asked && passes >= LOST_SCREEN_FRAMES) && ExitSystem == 0 && !StopSignal(); passes++) {
      asked = asked || key[KEY_S];
      EngineLoop();
      UpdateScreen(0);
   }
   std::printf("still-check: holding one frame\n");
   std::fflush(stdout);
   while (!key[KEY_ESC] && ExitSystem == 0 && !StopSignal())
      UpdateScreen(0);   // no tick: the same frame each time
   return 0;
}
END_OF_MAIN()
