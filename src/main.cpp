// ledge: entry point and main loop.
#include <allegro.h>

#include "level/map.h"
#include "level/tiles.h"
#include "players/player.h"
#include "runtime/loop.h"
#include "runtime/paths.h"
#include "runtime/screen.h"
#include "sprites/animation.h"

int main(void)
{
   SystemInit();
   SetupPlayerInfo();
   LoadMap(LevelMapPath);
   LoadTLE(TileSetPath);
   LoadAnimations();
   SetCharacter(0, 0);

   // Each pass shows two frames of the same state: EngineLoop's and this one.
   while (ExitSystem == 0) {
      EngineLoop();
      UpdateScreen(0);
   }
   return 0;
}
END_OF_MAIN()
