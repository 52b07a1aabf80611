#include "game/loop.h"

#include <allegro.h>

#include <cstdint>
#include <string>

#include "game/screen.h"
#include "level/camera.h"
#include "level/map.h"
#include "level/tiles.h"
#include "players/controller.h"
#include "players/player.h"
#include "runtime/buffer.h"
#include "runtime/fatal.h"
#include "runtime/input.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "sprites/animation.h"

std::atomic<unsigned> aspeed{0};
unsigned gspeed = 0;

void frame_control(void)
{
   aspeed.fetch_add(1, std::memory_order_relaxed);
}

// The counters only grow and wrap past 2^32; their difference, read as a
// signed 32-bit number, stays the number of ticks owed across the wrap.
int TickOwed(void)
{
   return int32_t(aspeed.load(std::memory_order_relaxed) - gspeed) > 0 ? -1 : 0;
}

static void StartUpFailed(const char *what)
{
   FatalError(std::string(what) + ": " + (allegro_error[0] ? allegro_error : NoScreenReason()));
}

// ---------------------------------------------------------------------------
// CheckDataDirectory
// Started from another directory, the game finds no ./data/ at all. The line
// for the first file it would read says where the data is looked for and
// how the installed game is started from the right place.
// ---------------------------------------------------------------------------
static void CheckDataDirectory(void)
{
   if (IsDirectory(DATA_DIR))
      return;
   FatalError(std::string(BackgroundPath) + ": cannot open: there is no " DATA_DIR " in " +
              WorkingDirectory() + "; " + MissingDataAdvice());
}

// A full-screen 640x480 mode at 16 bits, else 15; a desktop that cannot change
// mode gets the same in a window, so the game still plays. A tool that runs
// beside other windows asks for the window first, and keeps running, drawing
// and reading the keys sent to it while another window has the focus (the
// library's Windows drivers otherwise stop it there until the focus comes
// back; X's always run in the background).
static void SetScreenMode(int windowfirst)
{
   int drivers[2];
   ScreenDrivers(windowfirst, drivers);
   for (int driver : drivers) {
      for (int depth = 16; depth >= 15; depth--) {
         set_color_depth(depth);
         if (set_gfx_mode(driver, SCREEN_W_PIXELS, SCREEN_H_PIXELS, 0, 0) >= 0) {
            if (windowfirst)
               set_display_switch_mode(SWITCH_BACKGROUND);   // refused full screen: the mode then stays
            set_display_switch_callback(SWITCH_IN, NoteScreenLost);
            return;
         }
      }
   }
   StartUpFailed("cannot set a 640x480 graphics mode at 16 or 15 bits");
}

// ---------------------------------------------------------------------------
// StartSystem
// The tick counters are reset after the timer starts and before any data is
// loaded: the ticks that pass while loading are owed to the first EngineLoop.
// A stop signal waits until the library is up and our handler replaces its
// own; the loops then end the program between ticks.
// ---------------------------------------------------------------------------
void StartSystem(int windowfirst)
{
   HoldStopSignals();
   ChooseDrawing();   // before the library, which looks at DirectDraw as it starts
   if (allegro_init() != 0)
      StartUpFailed("cannot initialise the game library");
   if (install_timer() != 0)
      StartUpFailed("cannot install the timer");
   if (install_keyboard() != 0)
      StartUpFailed("cannot install the keyboard");
   SetScreenMode(windowfirst);
   CreateBuffer();
   ExitSystem = 0;
   if (install_int_ex(frame_control, BPS_TO_TIMER(TICKS_PER_SECOND)) != 0)
      StartUpFailed("cannot start the 60 Hz timer");
   gspeed = 0;
   aspeed = gspeed;
   CatchStopSignals();
}

void SystemInit(void)
{
   StartSystem(0);
   LoadBackground(BackgroundPath);
}

// Start-up as the game runs it; everything that makes bitmaps comes after
// the screen mode, so all of them share its colour depth.
void StartGame(void)
{
   CheckDataDirectory();
   SystemInit();
   SetupPlayerInfo();
   LoadMap(LevelMapPath);
   LoadTLE(TileSetPath);
   LoadAnimations();
   SetCharacter(0, 0);
}

void RunLogicTick(void)
{
   GetInput();           // keys into Controls
   StepGame();
}

// A recorded play-through runs this with its own keys in Controls.
void StepGame(void)
{
   ProcessPlayers();     // controller, collision and movement of slot 0
   SetCamera(0);         // view on slot 0
   UpdateAnimations();   // step slot 0's animation
   gspeed++;             // count the tick
}

// Owed ticks run back to back; Esc is not looked at here, so the ticks still
// owed after it are run too.
void RunOwedTicks(void)
{
   while (TickOwed())
      RunLogicTick();
}

void EngineLoop(void)
{
   RunOwedTicks();
   UpdateScreen(0);
}
