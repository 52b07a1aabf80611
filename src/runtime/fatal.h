// Fatal errors: the one way the program reports bad data or a failed start-up,
// and the escaping that keeps every fault line of the game and its tools one
// printable line.
#pragma once

#include <string>

enum { QUOTE_BYTES = 40 };   // bytes of a piece of input a message quotes

[[noreturn]] void FatalError(const std::string &message);  // Leave the graphics mode, print "ledge: message" (or SetFaultProgram's name) on stderr as one printable line, exit 1
void SetFaultProgram(const char *name);                     // Name the program FatalError's line starts with in place of "ledge": a tool that starts the engine
std::string EscapeText(const std::string &text);            // text with control characters and broken UTF-8 as \xNN, so it prints as one line; a backslash doubled, but kept single where it separates folders (Windows)
std::string EscapeName(const std::string &text);            // EscapeText with every backslash doubled on every system: names in files that move between systems
std::string ExcerptText(const std::string &text);           // text's first QUOTE_BYTES bytes, cut where a character starts, "..." marking the cut
std::string QuoteText(const std::string &text);             // ExcerptText in double quotes: a piece of input quoted in a message
