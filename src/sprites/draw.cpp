#include "sprites/draw.h"

#include <allegro.h>

#include "level/camera.h"
#include "players/player.h"
#include "runtime/buffer.h"
#include "sprites/frameruns.h"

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

// The animation DrawPlayers would draw slot 0 with: DrawTovarick's, DrawYuvo's
// and DrawBrontlex's table by the character, TestGuy whatever the action.
static const Animation *PlayerAnimation(void)
{
   const Player &p = Players[0];
   switch (p.character) {
   case CHAR_TOVARICK: return AnimationForAction(TovarickActions, p.action);
   case CHAR_YUVO:     return AnimationForAction(YuvoActions, p.action);
   case CHAR_BRONTLEX: return AnimationForAction(BrontlexActions, p.action);
   case CHAR_TESTGUY:  return &TestGuy;
   default:            return nullptr;
   }
}

// ---------------------------------------------------------------------------
// FindPlayerPicture
// DrawPlayers, DrawFrame and DrawSprite as one answer: the same guards, the
// same anchor arithmetic, nothing drawn.
// ---------------------------------------------------------------------------
PlayerPicture FindPlayerPicture(void)
{
   PlayerPicture picture = {nullptr, 0, 0, 0};
   const Animation *anim = PlayerAnimation();
   const Player &p = Players[0];
   if (!anim || p.frame < 0 || p.frame > anim->sprites.lastframe || p.frame >= SPRITE_SLOTS)
      return picture;
   picture.bitmap = anim->sprites.frames[p.frame];
   picture.left = (p.x - camerax) - anim->drawwidth / 2;
   picture.top = (p.y - cameray) - anim->drawheight + 1;
   picture.flip = p.direction == 0 ? -1 : 0;
   return picture;
}

// Top-left at (left, top); a bitmap without runs (not loaded as a frame) is
// drawn plainly, as DrawSprite draws it.
static void DrawPictureFast(BITMAP *bitmap, int left, int top, int flip)
{
   const PixelRuns *runs = FindFrameRuns(bitmap, flip);
   if (runs && CanDrawRuns(Buffer, *runs))
      DrawPixelRuns(Buffer, *runs, left, top);
   else if (flip == -1)
      draw_sprite_h_flip(Buffer, bitmap, left, top);
   else
      draw_sprite(Buffer, bitmap, left, top);
}

void DrawPlayersFast(void)
{
   PlayerPicture picture = FindPlayerPicture();
   if (picture.bitmap)
      DrawPictureFast(picture.bitmap, picture.left, picture.top, picture.flip);
}
