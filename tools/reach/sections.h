// The check of a level's stretches: every section that names the move it
// needs is searched from every state the player enters it by, and must let
// a way out by its exit edge with every move and none without that move.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "reach/reach.h"
#include "reach/marks.h"
#include "asset/reachrun.h"

// How the check of one section came out.
enum SectionOutcome {
   SECTION_HOLDS,         // a way through, and none without the move
   SECTION_NOT_ENTERED,   // no state from the game's start enters it
   SECTION_NO_WAY,        // from the states it is entered by, no way leaves by its exit edge
   SECTION_NOT_NEEDED,    // a way leaves by its exit edge without the move
   SECTION_GAVE_UP,       // a search stopped at its limit before its answer
   SECTION_FAULT          // a search met a state the packing cannot hold
};

// The check of one section.
struct SectionVerdict {
   SectionOutcome outcome = SECTION_FAULT;
   size_t entries = 0;        // states the player enters it by
   int ticks = -1;            // the fewest ticks through it with every move
   int withoutticks = -1;     // the fewest ticks out by its exit edge without the move, when there is a way
   ReachPoint leaves = {};    // where that way ends, past the exit edge
   std::string why;           // the search's limit or fault, for SECTION_GAVE_UP and SECTION_FAULT
};

ReachRect ExitRect(const ReachMark &section);        // Where the feet are once past the section's exit edge: beyond it, as wide or tall as the section
SectionVerdict CheckSection(const ReachMark &section, const std::vector<Player> &entries,
                            const ReachOptions &limits);   // Search through one section from its entering states (the map installed)
std::string SectionLine(const ReachMark &section, const SectionVerdict &verdict);  // The report's line for it, without a line break
int RunReachSections(const ReachRequest &request, std::ostream &out, std::ostream &err);  // The whole check of MAP; 0 every section holds, 1 one fails or a fault, 3 a search gave up
