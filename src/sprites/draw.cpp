#include "sprites/draw.h"

#include <allegro.h>

#include "level/camera.h"
#include "players/player.h"
#include "runtime/buffer.h"

// The box only places the bitmap: its bottom row sits on the anchor row y and
// column width / 2 of it on the anchor column x. The bitmap keeps its size.
void DrawSprite(BITMAP *bitmap, int x, int y, int width, int height, int flip)
{
   int left = x - width / 2;
   int top = y - height + 1;
   if (flip == -1)
      draw_sprite_h_flip(Buffer, bitmap, left, top);
   else
      draw_sprite(Buffer, bitmap, left, top);
}

// A frame index the set does not hold, or an animation that was never
// loaded, draws nothing: an unfilled slot is never drawn.
void DrawFrame(Animation anim, int slot)
{
   const Player &p = Players[slot];
   if (p.frame < 0 || p.frame > anim.sprites.lastframe || p.frame >= SPRITE_SLOTS)
      return;
   BITMAP *bitmap = anim.sprites.frames[p.frame];
   if (!bitmap)
      return;
   int flip = p.direction == 0 ? -1 : 0;
   DrawSprite(bitmap, p.x - camerax, p.y - cameray, anim.drawwidth, anim.drawheight, flip);
}

static void DrawFromTable(Animation *const table[ACTION_CODES], int slot)
{
   Animation *anim = AnimationForAction(table, Players[slot].action);
   if (anim)
      DrawFrame(*anim, slot);
}

void DrawTovarick(int slot)
{
   DrawFromTable(TovarickActions, slot);
}

void DrawYuvo(int slot)
{
   DrawFromTable(YuvoActions, slot);
}

void DrawBrontlex(int slot)
{
   DrawFromTable(BrontlexActions, slot);
}

void DrawPlayers(void)
{
   switch (Players[0].character) {
   case CHAR_TOVARICK: DrawTovarick(0);        break;
   case CHAR_YUVO:     DrawYuvo(0);            break;
   case CHAR_BRONTLEX: DrawBrontlex(0);        break;
   case CHAR_TESTGUY:  DrawFrame(TestGuy, 0);  break;
   default: break;     // not a character: nothing is drawn
   }
}
