// The player record and the characters.
#pragma once

// Action codes: what a player is doing; they select the animation. 7 has no meaning.
enum {
   ACTION_WALKING = 0,
   ACTION_JUMPING = 1,
   ACTION_FALLING = 2,
   ACTION_DASHING = 3,
   ACTION_DUCKING = 4,
   ACTION_SLIDING = 5,
   ACTION_STANDING = 6,
   ACTION_SLIDEJUMPING = 8
};

// Character ids as SetCharacter places them.
enum { CHAR_TOVARICK = 0, CHAR_YUVO = 1, CHAR_BRONTLEX = 98, CHAR_TESTGUY = 99 };

enum { PLAYER_SLOTS = 2 };

// Where SetCharacter places Tovarick, character 0, whom the game starts with:
// the feet's world pixel, whatever the map.
enum { TOVARICK_START_X = 320, TOVARICK_START_Y = 240 };

// The movement constants of one character; speeds in pixels a tick, times in ticks.
struct PlayerInfo {
   const char *name;    // the character's name
   int walkspeed;       // walking step; a dash moves twice this
   int fallspeed;       // falling step; a wall slide moves half this
   int jumpspeed;       // rising step
   int jumptime;        // airborne rising ticks after the take-off: 128 / jumpspeed
   int dashtime;        // highest dashcount at which a ground dash still moves
   int height;          // body height, pixels
   int width;           // body width, pixels
};

// One player's state. Flags hold -1 (true) or 0.
struct Player {
   signed char character;  // character id
   int action;             // action code
   int frame;              // frame shown in the current animation
   PlayerInfo info;        // copy of the character's constants
   int direction;          // facing: 0 left, 1 right
   int x;                  // world x of the body's centre column, pixels
   int y;                  // world y of the body's lowest row (the feet), pixels
   int jumplatch;          // flag: a jump started and the jump key has not been up since
   int dashlock;           // flag: a ground dash is spent and the dash key has not been up since
   int dashcount;          // moving ticks of the current ground dash
   int dashjump;           // flag: the last jump started as a dash jump (air steering doubled)
   int jumpcount;          // rising ticks of the current jump
   int animcount;          // ticks the current frame has been shown
};

// -------------------------
// Players and characters; SetupPlayerInfo and SetCharacter fill them, the controller runs them.
extern thread_local Player Players[PLAYER_SLOTS];   // only slot 0 takes part in the game; one set a thread, so a search can run the controller on several
extern PlayerInfo TovarickData;        // constants of Tovarick, Brontlex and TestGuy
extern PlayerInfo YuvoData;            // constants of Yuvo

void SetupPlayerInfo(void);                         // Fill TovarickData and YuvoData
void SetCharacter(int slot, int id);                // Place character id in slot at its start position; unknown ids change nothing
void ChangePlayerAction(int slot, int code, int reset);  // Set the action; a real change with reset -1 restarts the animation
const char *NameAction(int code);                   // "walking", "ducking", ... as the tools name an action code; null for a code of no action
