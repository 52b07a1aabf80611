// Reachability: every state the game's own controller can reach from a start,
// one logic tick at a time, over every combination of held keys. Two states
// are one when no later tick can tell them apart (SettleReachState): the
// animation's frame and tick count, for one, never split a state. A tick is
// passed over where the same tick with fewer keys held leads to a state that
// can do all it can (ClearReachLatches), so a state found is one of the
// states a way can pass, and every way's positions and ticks are kept.
//
// With a goal the search is best first: it takes states in the order of the
// ticks already spent plus a lower bound of the ticks still needed, so the
// first way it finds to the goal has the fewest ticks, as a breadth-first
// search's would, while states that cannot be on so short a way stay
// unexplored. Without a goal every reachable state is found. The work of one
// round is spread over threads and gives the same answer for any number of
// them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "players/player.h"
#include "runtime/input.h"

enum {
   REACH_KEY_COMBINATIONS = 32,   // combinations of the five keys the controller reads
   REACH_NO_STATE = -1            // no such state (no goal reached, no nearest point)
};

// A rectangle of world pixels: columns x ... x + w - 1, rows y ... y + h - 1.
struct ReachRect {
   int x;   // left column, pixels
   int y;   // top row, pixels
   int w;   // width, pixels
   int h;   // height, pixels
};

// A body position: the reference point of the player (centre column, feet row).
struct ReachPoint {
   int x;   // pixels
   int y;   // pixels
};

// The moves a search can be denied, one bit each; moves.cpp says what
// tick counts as each.
enum {
   REACH_FULLJUMP = 1,    // a jump kept rising past half its rise
   REACH_WALLJUMP = 2,    // a jump started off a wall
   REACH_WALLSLIDE = 4,   // a tick that ends sliding down a wall
   REACH_DASH = 8,        // a dash step on the ground
   REACH_DASHJUMP = 16,   // a jump started with the dash key held and the dash not spent
   REACH_DUCK = 32,       // a tick that ends ducking
   REACH_MOVES = 6        // how many moves there are
};

// A rectangle whose entering states a search keeps: every state a tick
// brings the feet into it by, from outside it, unless the tick starts in
// beyond (for a stretch, past the edge it is left by: a player who comes
// back from there has been through it already).
struct ReachWatch {
   ReachRect rect = {};         // world pixels
   bool hasbeyond = false;      // ticks from beyond enter nothing
   ReachRect beyond = {};       // world pixels
};

// What a search is asked: where it stops, what it may not do, what it may use.
struct ReachOptions {
   bool hasgoal = false;             // search toward goal and stop at the first way there
   ReachRect goal = {};              // the feet inside it, world pixels
   bool haswithin = false;           // states whose feet leave within are found but not explored
   ReachRect within = {};            // world pixels
   unsigned without = 0;             // REACH_ moves that never happen
   std::vector<ReachWatch> watch;    // rectangles whose entering states are kept (exhaustive searches)
   int ticks = 0;                    // the longest way explored, ticks; 0 no limit
   int jobs = 0;                     // threads; 0 one for each processor
   uint64_t memory = 0;              // the most bytes the search's tables may take; 0 a quarter of the machine's memory
   uint64_t maxstates = 0;           // the most states found; 0 no limit but memory
};

// How a search stands or ended.
enum ReachOutcome {
   REACH_SEARCHING,    // not yet run to its end
   REACH_REACHED,      // the goal was reached
   REACH_EXHAUSTED,    // every reachable state (within the limit of ticks) explored, the goal not among them
   REACH_GAVE_UP,      // stopped at its limit of memory or states before either of those
   REACH_CANCELLED,    // stopped by CancelReachSearch
   REACH_FAULT         // a state the packing cannot hold; see error
};

// What a running search knows so far.
enum ReachStage {
   REACH_STARTING,   // not yet running
   REACH_BOUNDING,   // making the bound of the ticks to the goal, before the first state is explored
   REACH_TOWARD,     // toward the goal: no way to it is shorter than bound ticks
   REACH_RULED_OUT,  // the goal cannot be reached: every state a way to it could pass is explored; the rest are explored for the nearest point
   REACH_EVERYWHERE  // no goal: every reachable state, breadth first
};

// What a running search has done so far, readable from any thread.
struct ReachProgress {
   std::atomic<int> stage{REACH_STARTING};   // a ReachStage
   std::atomic<uint64_t> found{0};        // states found
   std::atomic<uint64_t> explored{0};     // states explored
   std::atomic<uint64_t> bytes{0};        // bytes the tables take
   std::atomic<int> bound{0};             // the fewest ticks any way to the goal still unfound can take (REACH_TOWARD)
   std::atomic<int64_t> nearestsquare{-1};  // squared distance of the state nearest the goal, -1 while none
   std::atomic<int> furthestx{0};         // largest x found, pixels
};

struct ReachStore;   // the states found: reach.cpp

// One search: StartReachSearch, RunReachSearch, then the results.
struct ReachSearch {
   Player start;                            // the first start: constants, character and untracked fields
   ReachOptions options;                    // as asked, memory and jobs settled
   std::unique_ptr<ReachStore> store;       // the states
   ReachProgress progress;                  // as it goes
   std::atomic<bool> cancel{false};         // set to stop the search at the end of its round
   ReachOutcome outcome = REACH_SEARCHING;  // set once RunReachSearch returns
   std::string error;                       // a state the packing cannot hold; "" while none
   std::string limit;                       // the limit it gave up at: "memory (N bytes)" or "N states"
   int ticks = -1;                          // the fewest ticks to the goal, once reached
   int64_t reached = REACH_NO_STATE;        // the state in the goal its way ends at
   int64_t nearest = REACH_NO_STATE;        // the state found nearest the goal
   int64_t nearestsquare = 0;               // its squared distance to the goal, pixels squared
   int furthestx = 0;                       // largest x found, pixels
   uint64_t found = 0, explored = 0;        // states found and explored
   uint64_t positions = 0;                  // distinct body positions found
   std::vector<std::vector<Player>> entries;  // for each watched rectangle, every state a tick enters it by (the starts inside it too)

   ReachSearch();
   ~ReachSearch();
   ReachSearch(const ReachSearch &) = delete;
   ReachSearch &operator=(const ReachSearch &) = delete;
};

std::string StartReachSearch(ReachSearch &search, const std::vector<Player> &starts, const ReachOptions &options);  // Set up from the starts (the same character); "" or why not
void RunReachSearch(ReachSearch &search);                   // Search to the end; outcome and the results set (on the map installed)
void CancelReachSearch(ReachSearch &search);                // Ask a running search to stop soon; safe from any thread
std::vector<ReachPoint> ReachWayPoints(const ReachSearch &search, int64_t state);  // The body positions of the way from its start to state, both included
std::vector<ControlState> ReachWayKeys(const ReachSearch &search, int64_t state);  // The held keys of each tick of that way
ReachPoint ReachStatePoint(const ReachSearch &search, int64_t state);            // The body position of a found state
std::vector<ReachPoint> ListReachPositions(const ReachSearch &search);           // Every distinct body position found, in no order
void ForEachReachState(const ReachSearch &search, void (*visit)(const Player &state, int ticks, void *data), void *data);  // Every state found with the fewest ticks it was found at
bool InsideRect(const ReachRect &rect, int x, int y);      // The pixel (x, y) lies in rect
int64_t SquareDistanceToRect(const ReachRect &rect, int x, int y);  // Squared distance of pixel (x, y) to rect, 0 inside
const char *ReachMoveName(unsigned move);                   // "fulljump" ... for one REACH_ bit
bool ParseReachMove(const std::string &name, unsigned &move);  // The REACH_ bit of a move's name
