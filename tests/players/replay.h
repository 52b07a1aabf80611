// Replaying keys tick by tick against tables of the player's expected state,
// and the small maps the replays run on.
#pragma once

#include <climits>
#include <string>
#include <vector>

enum { ANY = INT_MIN };   // a Tick field left unchecked
enum { FLOOR_Y = 255 };   // standing y on the floor of Room, Shaft and Low

typedef std::vector<std::string> Rows;   // a map as UseMap takes it, '#' solid

// -------------------------
// Fixture maps.
extern const Rows Room;    // 20 x 10 cells, floor from y 256
extern const Rows Shaft;   // Room with walls at x 96 ... 127 and 512 ... 543: flush at x 144 and 496
extern const Rows Low;     // Room under a ceiling at y 128 ... 159
extern const Rows Ledge;   // 30 x 12 cells: a ledge to x 479 standing at y 191, a floor standing at y 351

// One logic tick: the keys held during it and slot 0 as it must be afterwards.
struct Tick {
   const char *keys;       // held keys: L R U D arrows, J jump, C dash; "" for none
   int x;                  // x after the tick, pixels
   int y;                  // y after the tick, pixels
   int action;             // action code after the tick, or ANY
   int jumpcount = ANY;    // jumpcount after the tick
   int direction = ANY;    // facing after the tick
   int dashcount = ANY;    // dashcount after the tick
};

void StartPlayer(int x, int y, int action);     // Fresh Tovarick in slot 0 at (x, y) doing action; other fields 0, no keys
void HoldKeys(const char *keys);                // Set Controls to exactly the keys named by letter
void Replay(const std::vector<Tick> &ticks);    // ProcessPlayers once per row; fails at the first row that differs
