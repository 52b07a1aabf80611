// Animations: sprite sets with their timing and anchor box, and their stepping.
#pragma once

#include <string>

#include "sprites/spriteset.h"

// A sprite set with its frame timing and its drawing anchor box.
struct Animation {
   SpriteSet sprites;      // the frame bitmaps
   const char *filename;   // the path the sprites were loaded from
   int lastframe;          // highest frame index of the sequence
   int loopframe;          // frame the sequence goes on from after lastframe
   int delay;              // a step advances only when it finds animcount >= delay
   int drawwidth;          // anchor box width, pixels
   int drawheight;         // anchor box height, pixels
};

// One row of the character's animation table: which file, with what timing.
struct AnimationFile {
   Animation *animation;   // the global it fills
   const char *path;       // the .set file
   int lastframe, loopframe, delay, drawwidth, drawheight;
};

enum { ACTION_CODES = 9, TOVARICK_ANIMATIONS = 8 };

// -------------------------
// Animation globals: the Tovarick eight are filled by LoadAnimations, the rest stay empty.
extern Animation TovarickWalking, TovarickJumping, TovarickFalling, TovarickDashing;
extern Animation TovarickDucking, TovarickSliding, TovarickStanding, TovarickSlideJumping;
extern Animation YuvoWalking, YuvoJumping, YuvoFalling, YuvoDashing;
extern Animation YuvoDucking, YuvoSliding, YuvoStanding, YuvoSlideJumping;
extern Animation BrontlexWalking, BrontlexJumping, BrontlexFalling, BrontlexDashing;
extern Animation BrontlexDucking, BrontlexSliding, BrontlexStanding, BrontlexSlideJumping;
extern Animation TestGuy;   // drawn for character 99 whatever its action

extern const AnimationFile TovarickFiles[TOVARICK_ANIMATIONS];   // what LoadAnimations loads, in order
extern Animation *const TovarickActions[ACTION_CODES];           // action code -> animation; null for 7
extern Animation *const YuvoActions[ACTION_CODES];
extern Animation *const BrontlexActions[ACTION_CODES];

Animation *AnimationForAction(Animation *const table[ACTION_CODES], int action);  // The table's animation for action; null for 7 and unknown codes
std::string CheckFramesUsed(const char *path, int setlastframe, int lastframe);  // "" when the set holds frames 0 ... lastframe, else the fault
Animation LoadAnimation(const char *path, int lastframe, int loopframe, int delay, int drawwidth, int drawheight);  // Load a set and attach its timing and box
std::string MakeAnimation(const char *path, const AnimationFile &row, const SpriteSetFile &file, Animation &anim);  // The row's animation from the set read from path; "" or the fault
void LoadAnimations(void);                       // Load the character's eight animations; exits on bad data or a set with too few frames
void UpdateAnim(Animation anim, int slot);       // Step the slot's frame and animcount by anim's timing
void UpdateTovarickAnimation(int slot);          // Step slot's animation for its action, Tovarick's column
void UpdateYuvoAnimation(int slot);              // The same, Yuvo's column
void UpdateBrontlexAnimation(int slot);          // The same, Brontlex's column
void UpdateAnimations(void);                     // Step slot 0 by its character
