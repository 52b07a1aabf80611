// Drawing the players onto the back buffer.
#pragma once

#include "sprites/animation.h"

struct BITMAP;

// What DrawPlayers puts on Buffer: one frame bitmap at one place.
struct PlayerPicture {
   BITMAP *bitmap;   // the frame; null when nothing is drawn
   int left, top;    // its top-left corner on Buffer, pixels
   int flip;         // -1 mirrored, 0 as stored
};

void DrawSprite(BITMAP *bitmap, int x, int y, int width, int height, int flip);  // Draw bitmap with its anchor box's bottom centre at (x, y); mirrored for flip -1
void DrawFrame(Animation anim, int slot);   // Draw the slot's current frame of anim where the camera sees it
void DrawTovarick(int slot);                // Draw slot by its action, Tovarick's column
void DrawYuvo(int slot);                    // The same, Yuvo's column
void DrawBrontlex(int slot);                // The same, Brontlex's column
void DrawPlayers(void);                     // Draw slot 0 by its character
PlayerPicture FindPlayerPicture(void);      // The frame, place and mirroring DrawPlayers draws; bitmap null for none
void DrawPlayersFast(void);                 // DrawPlayers through the frame's runs, the mirrored ones facing left
