#include "players/player.h"

thread_local Player Players[PLAYER_SLOTS];
PlayerInfo TovarickData;
PlayerInfo YuvoData;

enum { RISE_PIXELS = 128 };   // a full jump's airborne rise, from which jumptime follows

static void FillInfo(PlayerInfo &info, const char *name)
{
   info.name = name;
   info.walkspeed = 7;
   info.fallspeed = 7;
   info.jumpspeed = 8;
   info.jumptime = RISE_PIXELS / info.jumpspeed;
   info.dashtime = 20;
   info.height = 64;
   info.width = 32;
}

void SetupPlayerInfo(void)
{
   FillInfo(TovarickData, "Tovarick");
   FillInfo(YuvoData, "Yuvo");
}

static void Place(int slot, int id, int x, int y, const PlayerInfo &info)
{
   Players[slot].character = (signed char)id;
   Players[slot].x = x;
   Players[slot].y = y;
   Players[slot].info = info;
}

// Only the id, the position and the constants change: the action, facing,
// latches and counters of the slot stay as they were.
void SetCharacter(int slot, int id)
{
   switch (id) {
   case CHAR_TOVARICK: Place(slot, id, TOVARICK_START_X, TOVARICK_START_Y, TovarickData); break;
   case CHAR_YUVO:     Place(slot, id, 50, 100, YuvoData);      break;
   case CHAR_BRONTLEX: Place(slot, id, 50, 100, TovarickData);  break;
   case CHAR_TESTGUY:  Place(slot, id, 50, 100, TovarickData);  break;
   default: break;     // not a character: the slot stays as it is
   }
}

void ChangePlayerAction(int slot, int code, int reset)
{
   Player &p = Players[slot];
   if (p.action == code)
      return;   // the running animation goes on
   if (reset == -1) {
      p.animcount = 0;
      p.frame = 0;
   }
   p.action = code;
}

const char *NameAction(int code)
{
   static const char *const names[] = {"walking", "jumping",  "falling", "dashing",     "ducking",
                                       "sliding", "standing", nullptr,   "slidejumping"};
   return code >= 0 && code < int(sizeof names / sizeof names[0]) ? names[code] : nullptr;
}
