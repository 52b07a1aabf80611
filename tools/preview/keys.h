// The keys of the preview alone, beside the game's, pressed once to act.
#pragma once

// What each key of the tool does.
enum {
   TOOL_RESTART,   // put the player back at the start position
   TOOL_SOLID,     // show or hide the solid cells
   TOOL_RECORD,    // start or stop recording the keys into a replay
   TOOL_REACH,     // show or hide the area the player can reach
   TOOL_KEYS
};

// One key of the tool: the library's key code, its name and what it does.
struct ToolKey {
   int code;           // index into the library's key array
   const char *name;   // as --help and the README name it
   const char *what;   // what a press does
};

extern const ToolKey ToolKeys[TOOL_KEYS];   // by the actions above; none is a key the game reads

void SampleToolKeys(bool pressed[TOOL_KEYS]);   // Which tool keys went down since the last sampling
