// Start-up and the fixed-tick engine loop.
#pragma once

#include <atomic>

enum { TICKS_PER_SECOND = 60 };   // logic ticks a second: the timer's rate, and the game's pace

// -------------------------
// Tick counters.
extern std::atomic<unsigned> aspeed;     // timer ticks since start-up; frame_control (timer thread) counts it
extern unsigned gspeed;                  // logic ticks run since start-up; RunOwedTicks counts it

void StartGame(void);     // Find ./data/, SystemInit, then the player constants, map, tile set, animations and slot 0
void SystemInit(void);    // StartSystem, then the background
void StartSystem(int windowfirst);  // Library, keyboard, timer, screen mode, Buffer, tick counters; -1 asks for a window first
void EngineLoop(void);    // Run every owed logic tick, then compose and show one frame
void RunOwedTicks(void);  // Run logic ticks back to back while the timer is ahead of the logic
void RunLogicTick(void);  // One logic tick: sample the keys, then StepGame
void StepGame(void);      // The rest of a tick on the keys in Controls: players, camera, animation, count the tick
int  TickOwed(void);      // -1 while aspeed is ahead of gspeed, else 0; right across the 2^31 wrap
void frame_control(void); // Timer callback, 60 times a second: count one timer tick
