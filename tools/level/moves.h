// Moves scripts: what ledge-record plays through the real controller, one
// command a line ('#' starts a comment):
//    section NAME              the next tick starts the section NAME
//    shot                      the last tick played is the one to picture
//    hold KEYS for N           hold KEYS (as in a replay line) for N ticks
//    hold KEYS until COND      hold KEYS until the tick after which COND holds
// where COND is one of "x >= N", "x <= N", "y >= N", "y <= N" (pixels),
// "ground", "air", or "action NAME" (walking, jumping, falling, dashing,
// ducking, sliding, standing, slidejumping).
#pragma once

#include <cstdio>
#include <string>

#include "replay_file.h"

enum {
   MOVES_FILE_LIMIT = 1 << 20,   // bytes a moves script may hold
   UNTIL_LIMIT = 3000            // ticks an "until" may take before the script is called wrong
};

std::string ReadMovesFile(const char *path, std::string &text);   // A moves script: a regular file of at most MOVES_FILE_LIMIT bytes; "" or the fault naming path
std::string PlayMoves(const char *path, const std::string &text, Replay &replay, FILE *progress);  // Play every line on the installed level from slot 0 as it stands, ticks into replay, each command's place to progress (may be null); "" or the fault "path:line: ...", one printable line
