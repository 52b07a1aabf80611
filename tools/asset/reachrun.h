// The reach command: search a level from the game's start, report what the
// player can reach, and write the shortest way to the goal and a picture.
#pragma once

#include <ostream>
#include <string>

#include "reach/reach.h"

// What the command line asks for.
struct ReachRequest {
   std::string map;             // a .tmx or .map
   bool hasgoal = false;        // --goal was given
   ReachRect goal = {};         // its rectangle, world pixels
   std::string replay;          // --replay FILE, or empty
   std::string picture;         // --picture FILE, or empty
   uint64_t limit = 0;          // --max-states, the most states found; 0 none but memory
   int jobs = 0;                // --jobs, threads; 0 one a processor
   uint64_t memory = 0;         // --memory, bytes; 0 a quarter of the machine's
   unsigned without = 0;        // --without, the REACH_ moves the search is denied
};

int RunReach(const ReachRequest &request, std::ostream &out, std::ostream &err);  // Search and report; 0 goal reached (or none asked), 1 not reachable or a fault, 3 gave up at the limit
