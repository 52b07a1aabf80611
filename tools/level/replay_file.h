// Replay files: the held keys of every logic tick, one line a tick, with
// comment lines naming the section that starts at the next tick and marking
// the tick whose picture best shows a section.
//
//    # section: wall-jump shaft
//    rx
//    # shot
//    -
//
// A tick line holds the letters of its held keys in any order (u up, d down,
// l left, r right, x jump, c dash), or "-" when none is held. A section's
// name is written escaped as a fault line is (\\ and \xNN), so that it stays
// one line whatever it holds.
#pragma once

#include <string>
#include <vector>

#include "runtime/input.h"

enum {
   REPLAY_FILE_LIMIT = 16 << 20    // bytes a replay file may hold: over ten hours of ticks at 7 bytes a line
};

// A named stretch of a replay, from its first tick up to the next section's.
struct ReplaySection {
   std::string name;   // as written after "# section: ", its escapes undone
   int firsttick;      // index of the section's first tick
};

// A whole replay: the ticks from the first one after start-up, in order.
struct Replay {
   std::vector<ControlState> ticks;       // Controls of each tick
   std::vector<ReplaySection> sections;   // in order of their first tick
   std::vector<int> shots;                // ticks whose picture is taken once they have run
};

std::string FormatKeys(const ControlState &keys);                     // The tick line for keys: letters in the order udlrxc, or "-"
bool ParseKeys(const std::string &text, ControlState &keys);          // Keys of a tick line; false on anything but key letters or "-"
bool ReplayInOrder(const Replay &replay);                              // Sections in order of their first tick, none past the end, shots in order on ticks that are there
std::string ReadReplayFile(const char *path, Replay &replay);         // Read a replay (a regular file of at most REPLAY_FILE_LIMIT bytes); "" or the fault, one printable line naming path and line
std::string ReplayHeader(void);                                        // The comment lines a written replay starts with
std::string WriteReplayFile(const char *path, const Replay &replay);  // Write a replay with its header, which reads back as replay; "" or the fault
std::string WriteNewReplayFile(const char *path, const Replay &replay, bool &taken);  // WriteReplayFile where nothing is at path yet; taken true (and nothing written) when something is
