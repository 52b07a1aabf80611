#include "preview/keys.h"

#include <allegro.h>

const ToolKey ToolKeys[TOOL_KEYS] = {
   {KEY_R, "R", "restart at the start position (a recording starts over)"},
   {KEY_S, "S", "show or hide the solid cells of the collision layer and the start"},
   {KEY_P, "P", "start or stop recording the keys of every tick into the replay file"},
   {KEY_A, "A", "show or hide every place the player can reach from where it stands"},
};

// A key counts once when it goes down; holding it does nothing more.
void SampleToolKeys(bool pressed[TOOL_KEYS])
{
   static bool held[TOOL_KEYS];
   for (int i = 0; i < TOOL_KEYS; i++) {
      bool down = key[ToolKeys[i].code] != 0;
      pressed[i] = down && !held[i];
      held[i] = down;
   }
}
