// ledge: entry point and main loop.
#include <allegro.h>

#include "runtime/input.h"
#include "game/loop.h"
#include "game/screen.h"
#include "runtime/platform.h"

int main(void)
{
   StartGame();

   // Each pass shows two frames of the same state: EngineLoop's and this one.
   while (ExitSystem == 0 && !StopSignal()) {
      EngineLoop();
      UpdateScreen(0);
   }
   EndOnStopSignal();
   return 0;
}
END_OF_MAIN()
