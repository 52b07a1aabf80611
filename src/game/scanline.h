// Composing a whole frame one Buffer row at a time: each row gets its
// background, back tiles, the player's frame and front tiles before the next
// row is begun, so every row is written while it is in the cache.
#pragma once

#include "level/tiles.h"
#include "runtime/runs.h"
#include "sprites/draw.h"

struct BITMAP;

int DrawScanlines(BITMAP *picture, unsigned char *const *rows, const RectCopy *copies, int count, const LayerCell back[VIEW_CELLS], const LayerCell front[VIEW_CELLS], const PlayerPicture &player);  // The copies of picture (row pointers rows), the cells of the back layer, the player's picture, the front layer's cells, row by row onto Buffer; 0 and nothing drawn when a picture has no fast form
int DrawLevelScanlines(BITMAP *picture, unsigned char *const *rows, const RectCopy *copies, int count, const PlayerPicture &player);  // The same frame with both layers drawn from their whole-level forms; 0 and nothing drawn where these cannot draw what DrawLayer draws
