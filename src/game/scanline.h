// Composing a whole frame one Buffer row at a time: each row gets its
// background, back tiles, the player's frame and front tiles before the next
// row is begun, so every row is written while it is in the cache.
#pragma once

#include "runtime/runs.h"

struct BITMAP;

int DrawScanlines(BITMAP *picture, unsigned char *const *rows, const RectCopy *copies, int count);  // The frame for the camera: copies of picture (its row pointers rows), EntityLayer, the player, ForegroundLayer; 0 and nothing drawn when a picture has no fast form
