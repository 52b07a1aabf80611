// ledge-preview: the game on a map and its art sources, reloaded whenever one
// of them is saved.
//
//    ledge-preview [--fullscreen] [--replay FILE] [MAP]
//
// It runs the engine's own start-up, ticks and frames, on data converted in
// memory by the content build; the player, its action and the camera stay
// where they are across a reload.
#include <allegro.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "asset/build.h"
#include "game/loop.h"
#include "game/screen.h"
#include "players/player.h"
#include "preview/clearcheck.h"
#include "preview/defaultmap.h"
#include "preview/keys.h"
#include "preview/overlay.h"
#include "preview/reachable.h"
#include "preview/recording.h"
#include "preview/reload.h"
#include "runtime/buffer.h"
#include "runtime/fatal.h"
#include "runtime/input.h"
#include "runtime/platform.h"

enum {
   POLL_TICKS = 15,     // ticks between two looks at the source files: four a second
   NOTICE_TICKS = 180   // ticks a notice stays on the screen
};

static std::string DefaultMap;     // the map opened when none is named; set by ParseArguments

// The preview's own state beside the engine's.
static bool ShowSolid = false;     // the solid cells are tinted and the start marked; toggled by S
static bool FullScreen = false;    // full screen first, as the game; else a window beside the editor
static std::string ReplayPath;     // where P writes the recorded keys, or the first free name beside it
static bool ReachReported = false; // the reach search's end has been told on stderr
static bool CheckReported = false; // the clear check's verdict has been told on stdout
static bool KnownReported = false;   // so has what it knows before its search ends
static std::atomic<bool> CloseAsked{false};  // the window's close button was pressed; set on the library's thread
static std::string Notice;         // a line shown at the bottom for a while, or ""
static unsigned NoticeUntil = 0;   // gspeed at which Notice goes

// The window's close button quits, as Esc does.
static void AskToClose(void)
{
   CloseAsked = true;
}

static void PrintUsage(FILE *to)
{
   std::fprintf(to,
      "usage: ledge-preview [--fullscreen] [--replay FILE] [MAP]\n"
      "Plays MAP with the art beside it (tiles.png,\n"
      "background.png, tovarick/*.png) as the game would, and reloads it within a\n"
      "second whenever one of those files is saved, keeping the player and camera.\n"
      "After every load it checks, on threads of its own, whether the level can be\n"
      "finished from the start: a line at the bottom and one on stdout tell.\n"
      "\n"
      "  MAP             default: %s\n"
      "  --fullscreen    full screen, as the game (default: a 640x480 window)\n"
      "  --replay FILE   where P writes the recorded keys (default: MAP with .replay);\n"
      "                  never over a file: when FILE is there, to its name with -2, -3, ...\n"
      "  --help          show this\n"
      "\n"
      "Keys of the game: arrows walk and duck, X jumps, C dashes, D shows the\n"
      "walking speed (in world pixels a tick, two to a Tiled pixel), Esc (or the\n"
      "window's close button) quits. Keys of the preview:\n", DefaultMap.c_str());
   for (const ToolKey &tool : ToolKeys)
      std::fprintf(to, "  %-14s  %s\n", tool.name, tool.what);
}

// Each line of message after the tool's name, at once: an editor that runs
// the preview shows its lines as they come.
static void Tell(FILE *to, const std::string &message)
{
   size_t start = 0;
   while (start < message.size()) {
      size_t end = message.find('\n', start);
      if (end == std::string::npos)
         end = message.size();
      PrintText(to, "ledge-preview: " + message.substr(start, end - start) + "\n");
      start = end + 1;
   }
}

// What the preview does goes to stdout, its faults alone to stderr: Tiled
// lists every line a command writes on stderr as an error.
static void Say(const std::string &message)
{
   Tell(stdout, message);
}

static void SayFault(const std::string &message)
{
   Tell(stderr, message);
}

[[noreturn]] static void Fail(const std::string &message, int status)
{
   if (system_driver)
      allegro_exit();
   SayFault(message);
   std::exit(status);
}

// What check would warn of the level just loaded, each on stdout as its
// own line: the level plays, so none of it is a fault.
static void SayWarnings(void)
{
   for (const std::string &warning : Preview.warnings)
      PrintText(stdout, "ledge-preview: " + warning + "\n");
}

static void ShowNotice(const std::string &line, bool fault)
{
   if (fault)
      SayFault(line);
   else
      Say(line);
   Notice = line;
   NoticeUntil = gspeed + NOTICE_TICKS;
}

// The map named on the command line, and the replay path.
static std::string ParseArguments(int argc, char **argv)
{
   std::string map;
   DefaultMap = DefaultMapPath(argv[0]);
   for (int i = 1; i < argc; i++) {
      std::string arg = argv[i];
      if (arg == "--help" || arg == "-h") {
         PrintUsage(stdout);
         std::exit(0);
      } else if (arg == "--fullscreen") {
         FullScreen = true;
      } else if (arg == "--replay" && i + 1 < argc) {
         ReplayPath = argv[++i];
      } else if (arg.empty() || arg[0] == '-' || !map.empty()) {
         PrintUsage(stderr);
         std::exit(2);
      } else {
         map = arg;
      }
   }
   if (map.empty())
      map = DefaultMap;
   if (ReplayPath.empty())
      ReplayPath = std::filesystem::u8path(map).replace_extension(".replay").u8string();
   return map;
}

// Start the recording from the start position, as ledge-replay plays it.
static void ToggleRecording(void)
{
   if (!Recorder.on) {
      SetCharacter(0, 0);
      StartRecording(ReplayPath, std::filesystem::u8path(Preview.map).stem().u8string());
      ShowNotice("recording from the start position to " + Recorder.path, false);
      return;
   }
   size_t ticks = Recorder.replay.ticks.size();
   std::string fault = StopRecording();
   if (fault.empty())
      ShowNotice("recorded " + std::to_string(ticks) + " ticks to " + Recorder.path, false);
   else
      ShowNotice(fault, true);
}

// A search of the reachable area from where the player stands now.
static void StartReach(void)
{
   StartReachOverlay();
   ReachReported = false;
   Say("reach: searching from " + DescribeState());
}

static void ActOnToolKeys(void)
{
   bool pressed[TOOL_KEYS];
   SampleToolKeys(pressed);
   if (pressed[TOOL_RESTART]) {
      SetCharacter(0, 0);
      Say("restarted: " + DescribeState());
      if (Recorder.on)   // a replay starts at the start position: begin it again, to the same file
         StartRecording(Recorder.path, Recorder.replay.sections[0].name);
      if (Reach.on)
         StartReach();
   }
   if (pressed[TOOL_SOLID])
      ShowSolid = !ShowSolid;
   if (pressed[TOOL_RECORD])
      ToggleRecording();
   if (pressed[TOOL_REACH]) {
      if (Reach.on)
         StopReachOverlay();
      else
         StartReach();
   }
}

// The reach search goes on between frames; its end is told once.
static void StepReach(void)
{
   if (!Reach.on || ReachReported)
      return;
   if (StepReachOverlay()) {
      Say("reach: " + DescribeReach());
      ReachReported = true;
   }
}

// The clear check of the level installed, from the game's start toward the
// goal its map marks.
static void StartCheck(void)
{
   StartClearCheck(Preview.goal, PreviewSearchOptions());
   CheckReported = KnownReported = false;
}

// The clear check goes on between frames; its verdict is told once.
static void StepCheck(void)
{
   if (!Check.on || CheckReported)
      return;
   if (StepClearCheck()) {
      Say(ReportClearCheck());
      CheckReported = true;
   } else if (!KnownReported && ClearCheckKnows()) {
      Say(DescribeClearCheck());   // the verdict, before the fewest ticks or the nearest point
      KnownReported = true;
   }
}

// A reload reports what it left: every fault, or the state it kept; then
// the level it left, the new one or the last good one, is checked again.
static void ReloadAfterSave(void)
{
   if (!SavedSinceLoad())
      return;
   bool searching = Reach.on;
   StopReachOverlay();   // its threads read the map that the load replaces
   StopClearCheck();     // as do the check's
   Reach.on = searching;
   LoadSources();
   if (Preview.fault.empty()) {
      Say("reloaded: " + DescribeState());
      SayWarnings();
   } else {
      SayFault(Preview.fault);
      Say("kept the last good level: " + DescribeState());
   }
   if (Reach.on)   // the level may have changed: search it again
      StartReach();
   StartCheck();
}

// ---------------------------------------------------------------------------
// RunPreviewTicks
// The engine loop's ticks, with the tool's keys sampled beside the game's and
// the keys of each tick recorded; the sources are looked at between ticks.
// ---------------------------------------------------------------------------
static void RunPreviewTicks(unsigned &lastpoll)
{
   while (TickOwed()) {
      GetInput();           // keys into Controls
      ActOnToolKeys();      // restart, solid cells, recording
      RecordTick(Controls);
      StepGame();           // players, camera, animation, count the tick
   }
   if (gspeed - lastpoll >= POLL_TICKS) {
      lastpoll = gspeed;
      ReloadAfterSave();
   }
   StepReach();
   StepCheck();
}

// ---------------------------------------------------------------------------
// DrawOverlays
// The tool's overlays over the frame on Buffer; whether any was drawn. The
// fault's lines take the top of the screen and the recording mark its
// top-right corner; the lowest line holds a notice or the reachable area's
// line, and the clear check's line stands right above it (or above a notice
// of more lines), so that none covers another.
// ---------------------------------------------------------------------------
static bool DrawOverlays(void)
{
   bool drawn = ShowSolid || !Preview.fault.empty() || Recorder.on || Reach.on || Check.on;
   if (ShowSolid) {
      DrawSolidCells();
      DrawStartMarks(Preview.starts);
   }
   if (Reach.on)
      DrawReachOverlay();
   if (!Preview.fault.empty())
      DrawMessageLines(ScreenLines(Preview.fault, Preview.artdir, LINE_COLUMNS, MESSAGE_ROWS), 0);
   else if (Recorder.on)
      DrawRecordingMark();
   int bottom = SCREEN_H_PIXELS;   // the top row of the lines drawn at the bottom so far
   if (!Notice.empty() && int(NoticeUntil - gspeed) > 0) {
      std::vector<std::string> lines = ScreenLines(Notice, Preview.artdir, LINE_COLUMNS, MESSAGE_ROWS);
      bottom -= LINE_HEIGHT * int(lines.size());
      DrawMessageLines(lines, bottom);
      drawn = true;
   } else if (Reach.on) {
      bottom -= LINE_HEIGHT;
      DrawMessageLines({"reachable: " + DescribeReach()}, bottom);
   }
   if (Check.on)   // over the lowest line, which stays the notice's and the reachable area's
      DrawMessageLines(ScreenLines(DescribeClearCheck(), Preview.artdir, LINE_COLUMNS, 1),
                       std::min(bottom, SCREEN_H_PIXELS - LINE_HEIGHT) - LINE_HEIGHT);
   return drawn;
}

// The game's frame, composed as the game composes it, with the tool's
// overlays; a frame drawn over is not the game's, so the next is composed
// afresh.
static void ShowPreviewFrame(void)
{
   ComposeChangedFrame();
   if (DrawOverlays())
      ForgetBufferFrame();
   ShowFrame();
}

// ---------------------------------------------------------------------------
// main
// The sources are converted before the screen is set, so bad data at start-up
// ends with one line a fault and status 1; afterwards a bad save only shows
// its faults.
// ---------------------------------------------------------------------------
int main(int argc, char **argv)
{
   ReadArguments(argc, argv);
   SetFaultProgram("ledge-preview");   // a screen that cannot be set names the preview
   OpenSources(ParseArguments(argc, argv));
   BuiltData data;
   std::vector<std::string> faults = ConvertOpenSources(data);
   if (!faults.empty())
      Fail(FaultLines(faults), 1);
   StartSystem(FullScreen ? 0 : -1);
   SetupPlayerInfo();
   faults = InstallSources(data, faults);
   if (!faults.empty())
      Fail(FaultLines(faults), 1);
   SetCharacter(0, 0);
   set_close_button_callback(AskToClose);
   Say("started: " + DescribeState());
   SayWarnings();
   StartCheck();

   unsigned lastpoll = gspeed;
   while (ExitSystem == 0 && !CloseAsked && !StopSignal()) {
      RunPreviewTicks(lastpoll);
      ShowPreviewFrame();
      ShowPreviewFrame();   // two frames a pass, as the game shows
   }
   if (Recorder.on)
      ToggleRecording();
   StopClearCheck();     // their threads read the map: they end before anything does at exit
   StopReachOverlay();
   EndOnStopSignal();
   return 0;
}
END_OF_MAIN()
