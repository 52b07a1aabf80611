// What the game-step and frame fuzz targets and the soak share: the
// characters, the character's animation timing without its pictures, and
// the rules that hold after every tick.
#pragma once

#include <string>

enum { CHARACTERS = 4 };
extern const int Characters[CHARACTERS];  // the ids SetCharacter places, for an input byte to choose from

void UseAnimationTimings(void);           // Give the Tovarick animations the timing LoadAnimations gives them, no frames
void StartPlayer(int character);          // Clear slot 0, then SetupPlayerInfo and SetCharacter(0, character)
void PressKeys(unsigned bits);            // Controls from bits 0-5: up, down, left, right, jump, dash
std::string CheckPlayer(void);            // "" when slot 0's action is a code, its frame inside its animation and its body clear of solid cells
