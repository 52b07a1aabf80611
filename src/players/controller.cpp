#include "players/controller.h"

#include <allegro.h>

#include "players/collision.h"
#include "players/player.h"
#include "runtime/input.h"

static bool Held(unsigned char control)
{
   return control == KEY_HELD;
}

// Every character runs the same controller; any other id in slot 0 is no
// character, and nothing moves.
static bool HasController(int character)
{
   switch (character) {
   case CHAR_TOVARICK:
   case CHAR_YUVO:
   case CHAR_BRONTLEX:
   case CHAR_TESTGUY:
      return true;
   default:
      return false;
   }
}

void ProcessPlayers(void)
{
   if (HasController(Players[0].character))
      ProcessTovarick(0);
}

void MovePlayers(void)
{
   if (HasController(Players[0].character))
      MoveTovarick(0);
}

// While D is held, each tick shows walkspeed on the visible screen and waits
// for a key press; the timer goes on counting meanwhile, so the missed ticks
// run one after another afterwards.
static void DebuggingLine(const Player &p)
{
   if (!key[KEY_D])
      return;
   // textprintf_ex with the text mode's background is the library's textprintf
   textprintf_ex(screen, font, 0, 72, makecol(0, 0, 255), _textmode, "Walkspeed: %i",
                 p.info.walkspeed);
   readkey();
}

// A jump that starts with the dash key held and the dash not spent doubles
// the steering in the air until the next jump.
static void DashJumpRule(Player &p)
{
   if (Held(Controls.dash) && p.dashlock == 0) {
      p.dashjump = -1;
      p.dashcount = p.info.dashtime;
   } else {
      p.dashjump = 0;
   }
}

// ---------------------------------------------------------------------------
// AirborneTick
// Falling or sliding, rising, steering and the wall jump, in that order; each
// step is moved and probed before the next.
// ---------------------------------------------------------------------------
static void AirborneTick(int slot)
{
   Player &p = Players[slot];
   const PlayerInfo &info = p.info;

   p.dashcount = info.dashtime;   // no dash in the air

   if ((p.action == ACTION_JUMPING || p.action == ACTION_SLIDEJUMPING) && !Held(Controls.jump)) {
      ChangePlayerAction(slot, ACTION_FALLING, -1);   // released: the rise ends now
      p.jumpcount = info.jumptime;
   }

   if (p.jumpcount >= info.jumptime) {
      if (TouchingWall(slot, 0) == -1 && Held(Controls.left)) {
         MovePlayer(slot, 0, info.fallspeed / 2);
         ChangePlayerAction(slot, ACTION_SLIDING, -1);
      } else if (TouchingWall(slot, 1) == -1 && Held(Controls.right)) {
         MovePlayer(slot, 0, info.fallspeed / 2);
         ChangePlayerAction(slot, ACTION_SLIDING, -1);
      } else {
         ChangePlayerAction(slot, ACTION_FALLING, -1);
         MovePlayer(slot, 0, info.fallspeed);
      }
   }

   if (p.jumpcount < info.jumptime && p.action != ACTION_FALLING && Held(Controls.jump)) {
      MovePlayer(slot, 0, -info.jumpspeed);
      p.jumpcount++;   // a blocked rise counts too
   }

   int steer = p.dashjump == -1 ? 2 * info.walkspeed : info.walkspeed;
   if (Held(Controls.right) && !Held(Controls.left) && p.action != ACTION_SLIDING) {
      MovePlayer(slot, steer, 0);
      p.direction = 1;
   }
   if (Held(Controls.left)) {
      MovePlayer(slot, -steer, 0);
      p.direction = 0;
   }

   if (Held(Controls.jump) && p.jumplatch == 0 && TouchingWall(slot, p.direction) == -1) {
      p.jumpcount = 0;
      MovePlayer(slot, p.direction == 0 ? 1 : -1, -info.jumpspeed);   // one pixel off the wall
      ChangePlayerAction(slot, ACTION_SLIDEJUMPING, -1);
      p.jumplatch = -1;
      DashJumpRule(p);
   }
}

// A ground step toward side (1 right, 0 left): a dash while the dash key is
// held and not spent, otherwise a walk that stands when it ends at a wall.
static void GroundSideways(int slot, int side)
{
   Player &p = Players[slot];
   const PlayerInfo &info = p.info;
   int sign = side == 1 ? 1 : -1;
   if (Held(Controls.dash) && p.dashlock == 0) {
      if (p.dashcount <= info.dashtime) {
         MovePlayer(slot, sign * 2 * info.walkspeed, 0);
         p.dashcount++;
         p.direction = side;
         ChangePlayerAction(slot, ACTION_DASHING, -1);
      } else {
         p.dashcount = 0;   // spent: no step and the action stays
         p.dashlock = -1;
      }
      return;
   }
   MovePlayer(slot, sign * info.walkspeed, 0);
   p.direction = side;
   if (TouchingWall(slot, 0) == -1 || TouchingWall(slot, 1) == -1)
      ChangePlayerAction(slot, ACTION_STANDING, -1);
   else
      ChangePlayerAction(slot, ACTION_WALKING, -1);
}

// ---------------------------------------------------------------------------
// GroundTick
// The first of dash in place, right, left, duck and stand that applies; then
// the ground jump, so one tick can both move and take off.
// ---------------------------------------------------------------------------
static void GroundTick(int slot)
{
   Player &p = Players[slot];
   const PlayerInfo &info = p.info;
   bool left = Held(Controls.left);
   bool right = Held(Controls.right);

   if (Held(Controls.dash) && !left && !right && p.dashlock == 0) {
      if (p.dashcount <= info.dashtime) {
         MovePlayer(slot, p.direction == 0 ? -2 * info.walkspeed : 2 * info.walkspeed, 0);
         p.dashcount++;
         ChangePlayerAction(slot, ACTION_DASHING, -1);
      } else {
         p.dashcount = 0;
         ChangePlayerAction(slot, ACTION_STANDING, -1);
         p.dashlock = -1;
      }
   } else if (right && !left) {
      GroundSideways(slot, 1);
   } else if (left && !right) {
      GroundSideways(slot, 0);
   } else if (Held(Controls.down)) {
      ChangePlayerAction(slot, ACTION_DUCKING, -1);
   } else {
      ChangePlayerAction(slot, ACTION_STANDING, -1);
   }

   if (Held(Controls.jump) && p.jumplatch == 0) {
      p.jumpcount = 0;
      MovePlayer(slot, 0, -info.jumpspeed);   // the take-off step
      ChangePlayerAction(slot, ACTION_JUMPING, -1);
      p.jumplatch = -1;
      DashJumpRule(p);
   }
}

// ---------------------------------------------------------------------------
// ProcessTovarick
// debugging line, latch release, ground lost, then the airborne or the
// ground tick.
// ---------------------------------------------------------------------------
void ProcessTovarick(int slot)
{
   DebuggingLine(Players[slot]);
   MoveTovarick(slot);
}

void MoveTovarick(int slot)
{
   Player &p = Players[slot];

   if (!Held(Controls.jump))
      p.jumplatch = 0;
   if (!Held(Controls.dash)) {
      p.dashlock = 0;
      p.dashcount = 0;
   }

   bool airborne = InAir(slot) == -1;
   if (airborne && (p.action == ACTION_STANDING || p.action == ACTION_WALKING ||
                    p.action == ACTION_DUCKING || p.action == ACTION_DASHING)) {
      p.action = ACTION_FALLING;   // direct store: the animation's frame and count carry over
      p.jumpcount = p.info.jumptime;
   }

   if (airborne)
      AirborneTick(slot);
   else
      GroundTick(slot);
}

void ProcessTovarick2(int slot)
{
   int s = Players[slot].info.walkspeed;
   if (Held(Controls.up))
      MovePlayer(slot, 0, -s);
   if (Held(Controls.down))
      MovePlayer(slot, 0, s);
   if (Held(Controls.left))
      MovePlayer(slot, -s, 0);
   if (Held(Controls.right))
      MovePlayer(slot, s, 0);
}
