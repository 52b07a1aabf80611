// The camera: which 640x480 window of the world the screen shows.
#pragma once

extern int camerax;   // world x of the screen's top-left pixel; written by CenterCamera and ProcessTovarick3
extern int cameray;   // world y of the screen's top-left pixel; written by CenterCamera and ProcessTovarick3

void CenterCamera(int x, int y);   // Put world point (x, y) on screen pixel (320, 240)
void SetCamera(int slot);          // Place the camera for the player in slot, held back at the map's edges
void ProcessTovarick3(void);       // Free camera: one pixel per held arrow key
