// Text of the files quoted into faults, made printable so that every fault
// stays one line that a terminal shows as it stands.
#pragma once

#include <string>

std::string EscapeText(const std::string &text);  // text with control characters and broken UTF-8 as \xNN; escaping twice changes nothing
