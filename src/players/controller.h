// The player controller: sampled keys into steps and actions, once a tick.
#pragma once

void ProcessPlayers(void);        // Run the controller on slot 0 when it holds a known character
void ProcessTovarick(int slot);   // One tick of the controller every character uses
void ProcessTovarick2(int slot);  // One tick of free movement in four directions, without gravity
