// Drawing the players onto the back buffer.
#pragma once

#include "sprites/animation.h"

struct BITMAP;

void DrawSprite(BITMAP *bitmap, int x, int y, int width, int height, int flip);  // Draw bitmap with its anchor box's bottom centre at (x, y); mirrored for flip -1
void DrawFrame(Animation anim, int slot);   // Draw the slot's current frame of anim where the camera sees it
void DrawTovarick(int slot);                // Draw slot by its action, Tovarick's column
void DrawYuvo(int slot);                    // The same, Yuvo's column
void DrawBrontlex(int slot);                // The same, Brontlex's column
void DrawPlayers(void);                     // Draw slot 0 by its character
