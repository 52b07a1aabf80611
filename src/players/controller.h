// The player controller: sampled keys into steps and actions, once a tick.
#pragma once

void ProcessPlayers(void);        // Run the controller on slot 0 when it holds a known character
void MovePlayers(void);           // The same without the debugging line: safe off the main thread and with no keyboard
void ProcessTovarick(int slot);   // One tick of the controller every character uses
void MoveTovarick(int slot);      // The same tick without the debugging line, which reads the keyboard and waits on it
void ProcessTovarick2(int slot);  // One tick of free movement in four directions, without gravity
