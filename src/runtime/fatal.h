// Fatal errors: the one way the program reports bad data or a failed start-up,
// and the escaping that keeps every fault line of the game and its tools one
// printable line.
#pragma once

#include <string>

[[noreturn]] void FatalError(const std::string &message);  // Leave the graphics mode, print "ledge: message" (or SetFaultProgram's name) on stderr as one printable line, exit 1
void SetFaultProgram(const char *name);                     // Name the program FatalError's line starts with in place of "ledge": a tool that starts the engine
std::string EscapeText(const std::string &text);            // text with control characters and broken UTF-8 as \xNN, so it prints as one line; a backslash doubled, but kept single where it separates folders (Windows)
std::string EscapeName(const std::string &text);            // EscapeText with every backslash doubled on every system: names in files that move between systems
