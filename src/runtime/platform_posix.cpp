// Linux and other POSIX desktops: the X11 drivers, files through open().
#ifndef _WIN32
#include "runtime/platform.h"

#include <allegro.h>
#include <fcntl.h>
#include <signal.h>
#include <limits.h>
#include <malloc.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// What a file that is not a regular file is, in words.
static const char *FileKind(mode_t mode)
{
   if (S_ISDIR(mode))
      return "a directory";
   if (S_ISFIFO(mode))
      return "a FIFO";
   if (S_ISCHR(mode))
      return "a character device";
   if (S_ISBLK(mode))
      return "a block device";
   if (S_ISSOCK(mode))
      return "a socket";
   return "not a plain file";
}

// ---------------------------------------------------------------------------
// OpenRegularFile
// The open never blocks: a FIFO opened for reading without O_NONBLOCK waits
// for a writer for good. Only then is the file looked at, and anything but a
// regular file (a FIFO, a directory, a device such as /dev/zero behind a
// link) is refused before a byte is read.
// ---------------------------------------------------------------------------
int OpenRegularFile(const char *path, int64_t &size, std::string &fault)
{
   size = 0;
   int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
   if (descriptor < 0) {
      fault = std::string("cannot open: ") + std::strerror(errno);
      return -1;
   }
   struct stat status;
   if (fstat(descriptor, &status) != 0) {
      fault = std::string("cannot read: ") + std::strerror(errno);
      close(descriptor);
      return -1;
   }
   if (!S_ISREG(status.st_mode)) {
      fault = std::string("cannot read: it is ") + FileKind(status.st_mode) +
              ", not a regular file";
      close(descriptor);
      return -1;
   }
   size = int64_t(status.st_size);
   return descriptor;
}

// X's drivers have nothing to choose.
void ChooseDrawing(void)
{
}

// A full-screen 640x480 mode, else the same in a window: a desktop that
// cannot change mode still plays the game.
void ScreenDrivers(int windowfirst, int drivers[2])
{
   drivers[0] = windowfirst ? GFX_AUTODETECT_WINDOWED : GFX_AUTODETECT_FULLSCREEN;
   drivers[1] = windowfirst ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED;
}

// The library names no reason when no system driver starts; on a desktop
// that means the X display, so the line says which one it could not open.
std::string NoScreenReason(void)
{
   const char *display = std::getenv("DISPLAY");
   if (!display || !*display)
      return "no X display to draw on: DISPLAY is not set";
   return std::string("cannot open the X display \"") + display +
          "\" (no X server there, or this user may not use it)";
}

int IsDirectory(const char *path)
{
   struct stat status;
   return stat(path, &status) == 0 && S_ISDIR(status.st_mode) ? -1 : 0;
}

// A save that puts a new file in place of the old one gives it a new inode
// number, even when its size and time are the old file's.
int StatFile(const char *path, int64_t &mtime, int64_t &size, uint64_t &identity)
{
   struct stat status;
   if (stat(path, &status) != 0)
      return 0;
   mtime = int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
   size = int64_t(status.st_size);
   identity = uint64_t(status.st_ino);
   return -1;
}

std::string WorkingDirectory(void)
{
   char here[PATH_MAX];
   return getcwd(here, sizeof here) ? here : "the working directory";
}

// The kernel's link names the program itself even when it was started
// through a symbolic link or from PATH; argv0 stands in where there is none.
std::string ProgramFile(const char *argv0)
{
   char self[PATH_MAX];
   ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
   if (length > 0)
      return std::string(self, size_t(length));
   std::string name = argv0 ? argv0 : "";
   if (name.empty() || name[0] == '/')
      return name;
   return WorkingDirectory() + "/" + name;
}

// A program started from a terminal or a desktop launcher has stderr.
void ShowFaultLine(const std::string &)
{
}

bool FlushToDisk(FILE *file)
{
   return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

FILE *CreateNewFile(const char *path)
{
   int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
   if (descriptor < 0)
      return nullptr;
   FILE *file = fdopen(descriptor, "w");
   if (!file)
      close(descriptor);
   return file;
}

// The C library's heap otherwise raises its threshold for blocks of their
// own mapping as large blocks come and go, and then keeps freed ones: a
// search that grows thousands of tables would hold a fifth more than it uses.
void GiveBackLargeBlocks(void)
{
   mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

FILE *OpenFile(const char *path, const char *mode)
{
   return std::fopen(path, mode);
}

// The system's argv is the command line's bytes, UTF-8 on a desktop.
void ReadArguments(int &, char **&)
{
}

void PrintText(FILE *stream, const std::string &text)
{
   std::fwrite(text.data(), 1, text.size(), stream);
   std::fflush(stream);
}

// A backslash is a letter of a file's name, so fault lines double it.
int BackslashSeparates(void)
{
   return 0;
}

std::string MissingDataAdvice(void)
{
   return "the game reads its data from ./data/ in the directory it is started from, and "
          "the installed launcher bin/ledge starts it from the right place";
}

// X copies a frame cheaply, so every frame is copied, as it always was.
int SkipsUnchangedFrames(void)
{
   return 0;
}

// X's vsync() waits for the retrace (under Xvfb about 1/60 s, sleeping).
void WaitForRetrace(const std::atomic<unsigned> &)
{
   vsync();
}

// The processors this process may run on, which a launcher or taskset may
// have made fewer than the machine's.
int UsableProcessors(void)
{
   cpu_set_t set;
   if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
      return CPU_COUNT(&set);
   long online = sysconf(_SC_NPROCESSORS_ONLN);
   return online > 0 ? int(online) : 1;
}

uint64_t MachineMemory(void)
{
   long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
   return pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : uint64_t(1) << 32;
}
// ---------------------------------------------------------------------------
// Stop signals
// The library's X driver installs a handler of its own for SIGTERM and SIGINT
// that shuts the library down from inside the signal: while the library holds
// its X lock it aborts, and inside malloc it waits for ever. So the signals
// are held back from before the library starts its threads (which inherit the
// mask) until our handler, which only notes the signal, has replaced the
// library's; the loops then end the program between ticks.
// ---------------------------------------------------------------------------
static const int StopSignals[] = {SIGTERM, SIGINT, SIGHUP};
static bool IgnoredAtStart[3];             // each of StopSignals ignored when the program started; HoldStopSignals writes it
static std::atomic<int> CaughtSignal{0};   // the stop signal caught, 0 none; written by NoteStopSignal

static void NoteStopSignal(int signal)
{
   CaughtSignal.store(signal, std::memory_order_relaxed);
}

static void StopSignalMask(sigset_t &set)
{
   sigemptyset(&set);
   for (int signal : StopSignals)
      sigaddset(&set, signal);
}

// A signal the program was started with ignored (SIGINT for a shell's job in
// the background, SIGHUP under nohup) stays ignored, as the starter asked.
void HoldStopSignals(void)
{
   sigset_t set;
   StopSignalMask(set);
   pthread_sigmask(SIG_BLOCK, &set, nullptr);
   for (size_t i = 0; i < sizeof StopSignals / sizeof StopSignals[0]; i++) {
      struct sigaction old;
      IgnoredAtStart[i] = sigaction(StopSignals[i], nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
   }
}

void CatchStopSignals(void)
{
   for (size_t i = 0; i < sizeof StopSignals / sizeof StopSignals[0]; i++) {
      struct sigaction action = {};
      action.sa_handler = IgnoredAtStart[i] ? SIG_IGN : NoteStopSignal;
      action.sa_flags = SA_RESTART;
      sigemptyset(&action.sa_mask);
      sigaction(StopSignals[i], &action, nullptr);
   }
   sigset_t set;
   StopSignalMask(set);
   pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

int StopSignal(void)
{
   return CaughtSignal.load(std::memory_order_relaxed);
}

// The signal is raised again with its default action, so whoever waits for
// the program sees it ended by that signal: the shell's status 128 + signal.
void EndOnStopSignal(void)
{
   int signal = StopSignal();
   if (signal == 0)
      return;
   allegro_exit();
   std::fflush(nullptr);
   struct sigaction action = {};
   action.sa_handler = SIG_DFL;
   sigemptyset(&action.sa_mask);
   sigaction(signal, &action, nullptr);
   sigset_t set;
   sigemptyset(&set);
   sigaddset(&set, signal);
   pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
   raise(signal);
   _exit(128 + signal);   // only if the signal was held back elsewhere
}
#endif
