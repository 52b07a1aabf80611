// Fatal errors: the one way the program reports bad data or a failed start-up.
#pragma once

#include <string>

[[noreturn]] void FatalError(const std::string &message);  // Leave the graphics mode, print "ledge: message" on stderr as one printable line, exit 1
