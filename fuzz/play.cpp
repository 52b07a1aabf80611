/*
 * Sets up, drives and checks the character in slot 0 with no pictures loaded. UseAnimationTimings
 * runs first, since CheckPlayer judges frames by the lastframe values it copies. StartPlayer then
 * begins a run, and callers repeat PressKeys, StepGame and CheckPlayer for each tick.
 */
#include "play.h"

#include "players/collision.h"
#include "players/player.h"
#include "runtime/input.h"
#include "sprites/animation.h"

const int Characters[CHARACTERS] = {CHAR_TOVARICK, CHAR_YUVO, CHAR_BRONTLEX, CHAR_TESTGUY};

void UseAnimationTimings(void)
{
   for (const AnimationFile &row : TovarickFiles) {
      Animation &anim = *row.animation;
      // The reset drops frame pointers without freeing them, so it belongs before any pictures are
      // loaded.
      anim = Animation{};
      anim.filename = row.path;
      anim.lastframe = row.lastframe;
      anim.loopframe = row.loopframe;
      anim.delay = row.delay;
      anim.drawwidth = row.drawwidth;
      anim.drawheight = row.drawheight;
      // -1 means no frames; the 0 left by the reset would claim one.
      anim.sprites.lastframe = -1;
   }
}

void StartPlayer(int character)
{
   // Clearing the whole slot keeps one run's state out of the next.
   Players[0] = Player{};
   SetupPlayerInfo();
   SetCharacter(0, character);
}

void PressKeys(unsigned bits)
{
   unsigned char *keys[] = {&Controls.up, &Controls.down, &Controls.left,
                            &Controls.right, &Controls.jump, &Controls.dash};
   for (unsigned char *k : keys) {
      *k = (bits & 1) ? KEY_HELD : 0;
      // Bits 0 and up map to keys in array order: 18 (binary 010010) holds down and jump. Bits
      // above 5 are ignored.
      bits >>= 1;
   }
}

// The animation slot 0's character steps for its action; null for none.
static const Animation *SteppedAnimation(void)
{
   const Player &p = Players[0];
   switch (p.character) {
   case CHAR_TOVARICK: return AnimationForAction(TovarickActions, p.action);
   case CHAR_YUVO:     return AnimationForAction(YuvoActions, p.action);
   case CHAR_BRONTLEX: return AnimationForAction(BrontlexActions, p.action);
   default:            return nullptr;   // TestGuy is not stepped
   }
}

std::string CheckPlayer(void)
{
   const Player &p = Players[0];
   std::string where = " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
   // Tested first, so the animation lookup only sees accepted codes.
   if (p.action < 0 || p.action >= ACTION_CODES || p.action == 7)
      return "action " + std::to_string(p.action) + " is not a code" + where;
   const Animation *anim = SteppedAnimation();
   // lastframe is inclusive: at 5, frame 5 passes and 6 fails.
   if (anim && (p.frame < 0 || p.frame > anim->lastframe))
      return "frame " + std::to_string(p.frame) + " lies outside the animation of action " +
             std::to_string(p.action) + ", frames 0 to " + std::to_string(anim->lastframe) + where;
   if (CollisionAt(0, p.x, p.y) != 0)
      return "the body of action " + std::to_string(p.action) + " rests inside a solid cell" + where;
   return "";
}
