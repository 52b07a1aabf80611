// The command line of ledge-asset: one subcommand per conversion.
#pragma once

#include <ostream>

enum {
   EXIT_OK = 0,          // done, or help shown
   EXIT_FAULT = 1,       // a file could not be read, converted or written
   EXIT_USAGE = 2,       // the command line is wrong
   EXIT_GAVE_UP = 3      // a search stopped at its limit before it had its answer
};

int RunAssetTool(int argc, char **argv, std::ostream &out, std::ostream &err);  // Run the command line; help on out, faults and usage on err; the exit status
