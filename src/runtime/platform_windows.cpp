// Windows: the DirectX drivers, files through CreateFile, faults in a
// message box as well, since a program started from the desktop has no
// console to print them on.
#ifdef _WIN32
#include "runtime/platform.h"

#include <allegro.h>
#include <winalleg.h>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>


// The system's own words for an error code, without the closing full stop.
static std::string SystemMessage(DWORD code)
{
   char text[256];
   DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                 code, 0, text, sizeof text, nullptr);
   std::string message(text, length);
   while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                               message.back() == '.' || message.back() == ' '))
      message.pop_back();
   return message.empty() ? "error " + std::to_string(code) : message;
}

// ---------------------------------------------------------------------------
// OpenRegularFile
// A directory opens too (backup semantics), so that it is named as one; a
// device (CON, NUL, a serial port) or a pipe is told by its file type and
// refused before a byte is read. The handle becomes a C descriptor in binary
// mode, read with read() as on every platform.
// ---------------------------------------------------------------------------
int OpenRegularFile(const char *path, int64_t &size, std::string &fault)
{
   size = 0;
   HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
   if (handle == INVALID_HANDLE_VALUE) {
      fault = "cannot open: " + SystemMessage(GetLastError());
      return -1;
   }
   const char *kind = nullptr;
   DWORD type = GetFileType(handle);
   BY_HANDLE_FILE_INFORMATION information;
   if (type == FILE_TYPE_CHAR)
      kind = "a character device";
   else if (type == FILE_TYPE_PIPE)
      kind = "a pipe";
   else if (type != FILE_TYPE_DISK)
      kind = "not a plain file";
   else if (!GetFileInformationByHandle(handle, &information)) {
      fault = "cannot read: " + SystemMessage(GetLastError());
      CloseHandle(handle);
      return -1;
   } else if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      kind = "a directory";
   if (kind) {
      fault = std::string("cannot read: it is ") + kind + ", not a regular file";
      CloseHandle(handle);
      return -1;
   }
   size = int64_t(uint64_t(information.nFileSizeHigh) << 32 | information.nFileSizeLow);
   int descriptor = _open_osfhandle(intptr_t(handle), _O_RDONLY | _O_BINARY);
   if (descriptor < 0) {
      fault = "cannot open: no file descriptor left";
      CloseHandle(handle);
      return -1;
   }
   return descriptor;
}

// DirectX full screen (the accelerated driver), else a DirectX window.
void ScreenDrivers(int windowfirst, int drivers[2])
{
   drivers[0] = windowfirst ? GFX_DIRECTX_WIN : GFX_DIRECTX_ACCEL;
   drivers[1] = windowfirst ? GFX_DIRECTX_ACCEL : GFX_DIRECTX_WIN;
}

std::string NoScreenReason(void)
{
   return "DirectX offers no 640x480 mode at 16 or 15 bits, full screen or in a window";
}

int IsDirectory(const char *path)
{
   DWORD attributes = GetFileAttributesA(path);
   return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? -1 : 0;
}

// ---------------------------------------------------------------------------
// StatFile
// The file is opened for its attributes alone, sharing everything, so that
// an editor saving it meanwhile is never refused. An editor that saves by
// writing a new file and moving it over the old one (Tiled does) leaves the
// size and time as they may have been, but the new file has a file index of
// its own: NTFS numbers a reused record anew.
// ---------------------------------------------------------------------------
int StatFile(const char *path, int64_t &mtime, int64_t &size, uint64_t &identity)
{
   HANDLE handle = CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
   if (handle == INVALID_HANDLE_VALUE)
      return 0;
   BY_HANDLE_FILE_INFORMATION information;
   BOOL known = GetFileInformationByHandle(handle, &information);
   CloseHandle(handle);
   if (!known)
      return 0;
   const int64_t EPOCH = 116444736000000000;   // 1970 in 100-nanosecond steps since 1601
   int64_t written = int64_t(uint64_t(information.ftLastWriteTime.dwHighDateTime) << 32 |
                             information.ftLastWriteTime.dwLowDateTime);
   mtime = (written - EPOCH) * 100;
   size = int64_t(uint64_t(information.nFileSizeHigh) << 32 | information.nFileSizeLow);
   identity = uint64_t(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
   return -1;
}

std::string WorkingDirectory(void)
{
   char here[MAX_PATH];
   return _getcwd(here, sizeof here) ? here : "the working directory";
}

// The system names the program's file, wherever it was started from; argv0
// (which a command prompt gives as typed) only where it cannot.
std::string ProgramFile(const char *argv0)
{
   char self[MAX_PATH];
   DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
   if (length > 0 && length < sizeof self)
      return std::string(self, length);
   return argv0 ? argv0 : "";
}

// A program with a console (started from a command prompt) has printed the
// line already; one started from the desktop shows it in a box.
void ShowFaultLine(const std::string &line)
{
   if (!GetConsoleWindow())
      MessageBoxA(nullptr, line.c_str(), "ledge", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

bool FlushToDisk(FILE *file)
{
   return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

FILE *CreateNewFile(const char *path)
{
   int descriptor = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
   if (descriptor < 0)
      return nullptr;
   FILE *file = _fdopen(descriptor, "w");
   if (!file)
      _close(descriptor);
   return file;
}

// The system's heap already takes large blocks from the system and gives
// them back when they are freed.
void GiveBackLargeBlocks(void)
{
}

uint64_t MachineMemory(void)
{
   MEMORYSTATUSEX status;
   status.dwLength = sizeof status;
   return GlobalMemoryStatusEx(&status) ? uint64_t(status.ullTotalPhys) : uint64_t(1) << 32;
}
// ---------------------------------------------------------------------------
// Stop signals
// Windows has no signal masks: the C library raises SIGINT for Ctrl+C and
// SIGBREAK for Ctrl+Break in a thread of its own, and SIGTERM only by
// raise(). The handler only notes the signal, as on POSIX desktops.
// ---------------------------------------------------------------------------
static const int StopSignals[] = {SIGTERM, SIGINT, SIGBREAK};
static volatile LONG CaughtSignal = 0;   // the stop signal caught, 0 none; written by NoteStopSignal

static void NoteStopSignal(int number)
{
   InterlockedExchange(&CaughtSignal, number);
   signal(number, NoteStopSignal);   // the C library puts the default back before each call
}

void HoldStopSignals(void)
{
}

void CatchStopSignals(void)
{
   for (int number : StopSignals)
      signal(number, NoteStopSignal);
}

int StopSignal(void)
{
   return int(InterlockedCompareExchange(&CaughtSignal, 0, 0));
}

void EndOnStopSignal(void)
{
   int number = StopSignal();
   if (number == 0)
      return;
   allegro_exit();
   std::fflush(nullptr);
   _exit(128 + number);
}
#endif
