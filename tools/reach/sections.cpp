#include "reach/sections.h"

#include "asset/check.h"
#include "asset/commands.h"
#include "asset/tiled.h"
#include "asset/units.h"
#include "players/player.h"

enum { EXIT_REACH = 1 << 22 };   // how far past its exit edge the goal of a section reaches, pixels: past any map

ReachRect ExitRect(const ReachMark &section)
{
   const ReachRect &r = section.rect;
   switch (section.exit) {
   case REACH_EXIT_LEFT: return {r.x - EXIT_REACH, r.y, EXIT_REACH, r.h};
   case REACH_EXIT_TOP: return {r.x, r.y - EXIT_REACH, r.w, EXIT_REACH};
   case REACH_EXIT_BOTTOM: return {r.x, r.y + r.h, r.w, EXIT_REACH};
   default: return {r.x + r.w, r.y, EXIT_REACH, r.h};
   }
}

// ---------------------------------------------------------------------------
// SearchOut
// in:  a section, the states it is entered by, the moves denied, the limits
// out: the search from all of them toward its exit, never further than the
//      section (a state whose feet leave it is found, and is the way out when
//      it is past the exit edge, but goes no further), run to its end
// ---------------------------------------------------------------------------
static void SearchOut(ReachSearch &search, const ReachMark &section, const std::vector<Player> &entries,
                      unsigned without, const ReachOptions &limits)
{
   ReachOptions options = limits;
   options.hasgoal = true;
   options.goal = ExitRect(section);
   options.haswithin = true;
   options.within = section.rect;
   options.without = without;
   options.watch.clear();
   search.error = StartReachSearch(search, entries, options);
   if (search.error.empty())
      RunReachSearch(search);
   else
      search.outcome = REACH_FAULT;
}

// A search that ended without its answer as a verdict; false when it had one.
static bool Unanswered(const ReachSearch &search, SectionVerdict &verdict)
{
   if (search.outcome == REACH_GAVE_UP) {
      verdict.outcome = SECTION_GAVE_UP;
      verdict.why = search.limit;
      return true;
   }
   if (search.outcome != REACH_REACHED && search.outcome != REACH_EXHAUSTED) {
      verdict.outcome = SECTION_FAULT;
      verdict.why = search.error;
      return true;
   }
   return false;
}

// ---------------------------------------------------------------------------
// CheckSection
// With every move, a way must lead from one of the entering states out by
// the exit edge; denied the move the section needs, none may.
// ---------------------------------------------------------------------------
SectionVerdict CheckSection(const ReachMark &section, const std::vector<Player> &entries, const ReachOptions &limits)
{
   SectionVerdict verdict;
   verdict.entries = entries.size();
   if (entries.empty()) {
      verdict.outcome = SECTION_NOT_ENTERED;
      return verdict;
   }
   {
      ReachSearch through;
      SearchOut(through, section, entries, 0, limits);
      if (Unanswered(through, verdict))
         return verdict;
      if (through.outcome == REACH_EXHAUSTED) {
         verdict.outcome = SECTION_NO_WAY;
         return verdict;
      }
      verdict.ticks = through.ticks;
   }
   ReachSearch denied;
   SearchOut(denied, section, entries, section.needs, limits);
   if (Unanswered(denied, verdict))
      return verdict;
   if (denied.outcome == REACH_EXHAUSTED) {
      verdict.outcome = SECTION_HOLDS;
      return verdict;
   }
   verdict.outcome = SECTION_NOT_NEEDED;
   verdict.withoutticks = denied.ticks;
   verdict.leaves = ReachStatePoint(denied, denied.reached);
   return verdict;
}

static std::string Ticks(int ticks)
{
   return std::to_string(ticks) + (ticks == 1 ? " tick" : " ticks");
}

std::string SectionLine(const ReachMark &section, const SectionVerdict &verdict)
{
   std::string move = ReachMoveName(section.needs);
   std::string edge = std::string("its ") + ReachExitName(section.exit) + " edge";
   std::string line = "section " + EscapeText(QuoteText(section.label)) + " needs " + move + ": ";
   switch (verdict.outcome) {
   case SECTION_HOLDS:
      return line + "holds: through in " + Ticks(verdict.ticks) + " from " +
             std::to_string(verdict.entries) + (verdict.entries == 1 ? " entering state" : " entering states") + "; without " + move + " none leaves by " + edge;
   case SECTION_NOT_ENTERED:
      return line + "FAILS: the player never enters it";
   case SECTION_NO_WAY:
      return line + "FAILS: no way through it";
   case SECTION_NOT_NEEDED:
      return line + "FAILS: without " + move + " a way leaves by " + edge + " in " +
             Ticks(verdict.withoutticks) + ", at " + FormatPosition(verdict.leaves.x, verdict.leaves.y);
   case SECTION_GAVE_UP:
      return line + "gave up at the limit of " + verdict.why + " before its answer";
   default:
      return line + "fault: " + EscapeText(verdict.why);
   }
}

// ---------------------------------------------------------------------------
// EnteringStates
// in:  the sections to watch, the limits
// out: "" and, for each section, every state by which a tick from the game's
//      start enters it (the start itself when it lies inside), found by one
//      search of every state reachable from the start with every move; or
//      the fault, or the limit it gave up at with gaveup set. A tick that
//      comes back in from past the exit edge is not an entry: that player
//      has been through the stretch already, and would only leave it again.
// ---------------------------------------------------------------------------
static std::string EnteringStates(const std::vector<ReachMark> &sections, const ReachOptions &limits,
                                  std::vector<std::vector<Player>> &entries, bool &gaveup)
{
   ReachOptions options = limits;
   for (const ReachMark &section : sections) {
      ReachWatch watch;
      watch.rect = section.rect;
      watch.hasbeyond = true;
      watch.beyond = ExitRect(section);
      options.watch.push_back(watch);
   }
   SetupPlayerInfo();
   Players[0] = Player();
   SetCharacter(0, 0);
   ReachSearch search;
   std::string error = StartReachSearch(search, {Players[0]}, options);
   if (!error.empty())
      return error;
   RunReachSearch(search);
   gaveup = search.outcome == REACH_GAVE_UP;
   if (gaveup)
      return "reach: the search from the game's start gave up at the limit of " + search.limit +
             " before it found every way into the sections";
   if (search.outcome != REACH_EXHAUSTED)
      return search.error;
   entries = std::move(search.entries);
   return "";
}

// ---------------------------------------------------------------------------
// RunReachSections
// The warnings check gives of the map's objects, then one line for each
// section that names the move it needs, in the map's order: whether it
// holds, or how it fails. Any failing line makes the
// status 1; else any search that gave up makes it 3.
// ---------------------------------------------------------------------------
int RunReachSections(const ReachRequest &request, std::ostream &out, std::ostream &err)
{
   ReachMarks marks;
   std::string error = StartLibrary();
   if (error.empty())
      error = InstallReachMap(request.map.c_str(), marks);
   if (!error.empty()) {
      err << error << "\n";
      return EXIT_FAULT;
   }
   std::vector<std::string> warnings = WarnObjects(request.map, marks.notes);
   warnings.insert(warnings.end(), marks.ground.begin(), marks.ground.end());
   for (const std::string &warning : LimitWarnings(warnings))
      err << warning << "\n";
   std::vector<ReachMark> sections;
   for (const ReachMark &mark : marks.sections)
      if (mark.needs)
         sections.push_back(mark);
   if (sections.empty()) {
      out << "reach: no section of " << EscapeText(request.map) << " names a move it needs\n";
      return EXIT_OK;
   }
   ReachOptions limits;
   limits.jobs = request.jobs;
   limits.memory = request.memory;
   limits.maxstates = request.limit;
   std::vector<std::vector<Player>> entries;
   bool gaveup = false;
   error = EnteringStates(sections, limits, entries, gaveup);
   if (!error.empty()) {
      err << (gaveup ? error : ListFaults(request.map, {error})) << "\n";
      return gaveup ? EXIT_GAVE_UP : EXIT_FAULT;
   }
   bool failed = false;
   for (size_t k = 0; k < sections.size(); k++) {
      SectionVerdict verdict = CheckSection(sections[k], entries[k], limits);
      out << SectionLine(sections[k], verdict) << "\n" << std::flush;
      failed = failed || (verdict.outcome != SECTION_HOLDS && verdict.outcome != SECTION_GAVE_UP);
      gaveup = gaveup || verdict.outcome == SECTION_GAVE_UP;
   }
   return failed ? EXIT_FAULT : gaveup ? EXIT_GAVE_UP : EXIT_OK;
}
