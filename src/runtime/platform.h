// What differs between the desktops the game and its tools run on: opening a
// data file, looking at a file for changes, the screen drivers asked for, the
// words for a missing display, where a fault is shown, and how much memory
// the machine has, the retrace wait, the command line and the text on
// stdout and stderr, and the signals that ask a program to stop. One source
// file a platform; the rest of the engine is the same everywhere.
//
// Paths are UTF-8 everywhere inside the programs; on Windows they become
// UTF-16 at the system's calls, so a folder of any name works.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

int  OpenRegularFile(const char *path, int64_t &size, std::string &fault);  // Open path for reading without blocking; its descriptor and size, or -1 and the fault ("cannot open: ...", "cannot read: it is a directory, ...")
void ChooseDrawing(void);                             // Before the library starts: how the screen drivers draw, where a system lets the program choose (Wine's Direct3D without OpenGL, unless the user chose); else nothing
void ScreenDrivers(int windowfirst, int drivers[2]);  // The library's full-screen and windowed drivers, in the order to ask for them (the window first when windowfirst is -1)
std::string NoScreenReason(void);                     // Why no graphics mode could be set when the library names no reason
int  IsDirectory(const char *path);                   // -1 when path is a directory, else 0
int  StatFile(const char *path, int64_t &mtime, int64_t &size, uint64_t &identity);  // -1 with the file's last change (nanoseconds since 1970), size (bytes) and identity (inode number; on Windows the file index), or 0 when it cannot be looked at
std::string WorkingDirectory(void);                   // The working directory, for faults
std::string ProgramFile(const char *argv0);           // The running program's own file (argv0 made absolute where the system cannot tell)
void ShowFaultLine(const std::string &line);          // Show a fault line where the user sees it, besides stderr (a message box on Windows)
int UsableProcessors(void);                           // The processors this process may run on, at least 1
uint64_t MachineMemory(void);                         // Bytes of the machine's physical memory (4 GiB when it cannot be told)
bool  FlushToDisk(FILE *file);                         // Hand what file holds to the system and have it on the disk; false with errno on failure
FILE *CreateNewFile(const char *path);                 // Open path for writing only if nothing is there yet, not even a link; null with errno EEXIST when something is
void GiveBackLargeBlocks(void);                       // From now on every large block freed goes back to the system, not to a heap that keeps it
FILE *OpenFile(const char *path, const char *mode);   // fopen of a UTF-8 path
void ReadArguments(int &argc, char **&argv);          // The command line as UTF-8 (on Windows from the system's UTF-16 one; elsewhere as given)
void PrintText(FILE *stream, const std::string &text);  // Write UTF-8 text to stdout or stderr: a Windows console is given it in UTF-16, so it shows its letters; a file or pipe gets the bytes
int  BackslashSeparates(void);                        // -1 where a backslash separates a path's folders (Windows): fault lines keep it single; else 0
std::string MissingDataAdvice(void);                  // How a player starts the game so that it finds its ./data/
int  SkipsUnchangedFrames(void);                      // -1 where copying a frame the screen already shows costs a core (Wine's DirectDraw wakes a thread that then spins), so only changed frames are copied; else 0
void WaitForRetrace(const std::atomic<unsigned> &ticks);  // vsync(); where that returns at once (Wine's DirectDraw), sleep until the timer's ticks count on, as a retrace would have waited

// -------------------------
// Stop signals (SIGTERM, SIGINT, SIGHUP): the library's own handler would end
// the program from inside whatever it was doing, so ours only notes the
// signal and the loops end the program between ticks.
void HoldStopSignals(void);   // Hold the stop signals back in this thread and every thread it starts, until CatchStopSignals
void CatchStopSignals(void);  // Put our handler in place of the library's and let the held signals in
int  StopSignal(void);        // 0, or the stop signal caught
void EndOnStopSignal(void);   // When one was caught: leave the screen mode and end as the signal ends a program (status 128 + the signal)
