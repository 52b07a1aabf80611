// Tile collision and movement against the collision layer.
#pragma once

int CollisionAt(int slot, int px, int py);   // -1 if the body of slot placed at (px, py) overlaps a solid cell, else 0
int InAir(int slot);                         // -1 when nothing supports the player one pixel lower, else 0
int TouchingWall(int slot, int side);        // -1 when a wall is one pixel to the left (side 0) or right (side 1), else 0
int MovePlayer(int slot, int dx, int dy);    // Step by (dx, dy), or snap against the grid when blocked; returns -1
