// Windows: the DirectX drivers, files through CreateFile, faults in a
// message box as well, since a program started from the desktop has no
// console to print them on. Every path and every text the system is given
// goes through its UTF-16 ("wide") calls: the narrow ones take the ANSI code
// page, which cannot name a folder such as レベル, and garble one such as
// José on a machine of another language.
#ifdef _WIN32
#include "runtime/platform.h"

#include <allegro.h>
#include <winalleg.h>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <signal.h>
#include <sys/stat.h>

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// UTF-8 to UTF-16; a broken sequence becomes U+FFFD.
static std::wstring Wide(const char *text)
{
   int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
   if (length <= 1)
      return std::wstring();
   std::wstring wide(size_t(length), L'\0');
   MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], length);
   wide.resize(size_t(length) - 1);
   return wide;
}

// UTF-16 to UTF-8.
static std::string Narrow(const wchar_t *text)
{
   int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
   if (length <= 1)
      return std::string();
   std::string narrow(size_t(length), '\0');
   WideCharToMultiByte(CP_UTF8, 0, text, -1, &narrow[0], length, nullptr, nullptr);
   narrow.resize(size_t(length) - 1);
   return narrow;
}

// The system's own words for an error code, without the closing full stop.
static std::string SystemMessage(DWORD code)
{
   wchar_t text[256];
   DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                 code, 0, text, sizeof text / sizeof text[0], nullptr);
   text[length < 256 ? length : 255] = L'\0';
   std::string message = Narrow(text);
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
   HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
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

// Whether the user chose Wine's Direct3D renderer in Wine's registry, for
// every program or for this one.
static bool RendererChosen(void)
{
   std::wstring keys[2] = {L"Software\\Wine\\Direct3D", L"Software\\Wine\\AppDefaults\\"};
   wchar_t self[MAX_PATH];
   DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
   if (length == 0 || length >= MAX_PATH)
      return false;
   std::wstring name(self, length);
   keys[1] += name.substr(name.find_last_of(L"\\/") + 1) + L"\\Direct3D";
   for (const std::wstring &key : keys)
      if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"renderer", RRF_RT_REG_SZ, nullptr, nullptr, nullptr) ==
          ERROR_SUCCESS)
         return true;
   return false;
}

// ---------------------------------------------------------------------------
// ChooseDrawing
// Wine's Direct3D, under its DirectDraw, draws through OpenGL by default, and
// its command thread then spins for a while after every copy to the screen:
// at idle a busy core. Drawn without OpenGL ("renderer=gdi") it costs next
// to nothing and shows the same pixels. It reads WINE_D3D_CONFIG, which
// comes before Wine's registry, as it is loaded with ddraw.dll; the program
// loads that not at its start but when the library first asks for
// DirectDraw (as it starts, for the DirectX version), so the variable is
// set here, before that. Direct3D reads it through the C runtime
// ucrtbase.dll, which keeps its own copy of the environment, loaded with the
// system's libraries and updated only by its own _wputenv: the variable is
// set there as well as in the process. A user's own choice, the variable or
// a renderer in Wine's registry, is kept. Windows itself reads neither.
// ---------------------------------------------------------------------------
void ChooseDrawing(void)
{
   if (GetEnvironmentVariableW(L"WINE_D3D_CONFIG", nullptr, 0) != 0 || RendererChosen())
      return;
   SetEnvironmentVariableW(L"WINE_D3D_CONFIG", L"renderer=gdi");
   HMODULE runtime = GetModuleHandleW(L"ucrtbase.dll");
   FARPROC found = runtime ? GetProcAddress(runtime, "_wputenv") : nullptr;
   if (found)
      reinterpret_cast<int(__cdecl *)(const wchar_t *)>(reinterpret_cast<void (*)(void)>(found))(
         L"WINE_D3D_CONFIG=renderer=gdi");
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
   DWORD attributes = GetFileAttributesW(Wide(path).c_str());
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
   HANDLE handle = CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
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
   wchar_t *here = _wgetcwd(nullptr, 0);
   std::string name = here ? Narrow(here) : "the working directory";
   std::free(here);
   return name;
}

// The system names the program's file, wherever it was started from; argv0
// (which a command prompt gives as typed) only where it cannot.
std::string ProgramFile(const char *argv0)
{
   wchar_t self[32768];
   DWORD length = GetModuleFileNameW(nullptr, self, sizeof self / sizeof self[0]);
   if (length > 0 && length < sizeof self / sizeof self[0])
      return Narrow(self);
   return argv0 ? argv0 : "";
}

// A program with a console (started from a command prompt) has printed the
// line already; one started from the desktop shows it in a box.
void ShowFaultLine(const std::string &line)
{
   if (!GetConsoleWindow())
      MessageBoxW(nullptr, Wide(line.c_str()).c_str(), L"ledge", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

bool FlushToDisk(FILE *file)
{
   return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

FILE *CreateNewFile(const char *path)
{
   int descriptor = _wopen(Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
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

// The processors this process may run on.
int UsableProcessors(void)
{
   DWORD_PTR process = 0, system = 0;
   int count = 0;
   if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
      for (; process; process &= process - 1)
         count++;
   return count > 0 ? count : 1;
}

uint64_t MachineMemory(void)
{
   MEMORYSTATUSEX status;
   status.dwLength = sizeof status;
   return GlobalMemoryStatusEx(&status) ? uint64_t(status.ullTotalPhys) : uint64_t(1) << 32;
}

FILE *OpenFile(const char *path, const char *mode)
{
   return _wfopen(Wide(path).c_str(), Wide(mode).c_str());
}

// ---------------------------------------------------------------------------
// ReadArguments
// The C runtime's argv holds the command line in the ANSI code page, where
// a name outside it is already lost; the system's UTF-16 command line is
// split as the runtime splits it and kept as UTF-8 for the program's life.
// ---------------------------------------------------------------------------
void ReadArguments(int &argc, char **&argv)
{
   static std::vector<std::string> words;   // the arguments as UTF-8; written here once
   static std::vector<char *> pointers;     // argv's pointers into words, null-terminated
   int count = 0;
   wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
   if (!wide)
      return;
   words.clear();
   for (int i = 0; i < count; i++)
      words.push_back(Narrow(wide[i]));
   LocalFree(wide);
   pointers.clear();
   for (std::string &word : words)
      pointers.push_back(&word[0]);
   pointers.push_back(nullptr);
   argc = count;
   argv = pointers.data();
}

// ---------------------------------------------------------------------------
// PrintText
// A console shows UTF-8 bytes in its own code page (Ä as two letters, レ as
// three question marks), so it is given the text in UTF-16; a file or a pipe
// gets the UTF-8 bytes, as on every other system.
// ---------------------------------------------------------------------------
void PrintText(FILE *stream, const std::string &text)
{
   HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
   DWORD mode, written;
   if (handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
      std::fflush(stream);
      std::wstring wide = Wide(text.c_str());
      WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr);
      return;
   }
   std::fwrite(text.data(), 1, text.size(), stream);
   std::fflush(stream);
}

int BackslashSeparates(void)
{
   return -1;
}

std::string MissingDataAdvice(void)
{
   return "the game reads its data from the folder data beside it, in the folder it is started "
          "from: start ledge.exe from its own folder (a double-click on it does)";
}

// Under Wine each copy to a DirectDraw surface wakes Direct3D's command
// thread, which then spins for some milliseconds before it sleeps again: a
// copy of every frame kept it, and a core, busy. A real display loses
// nothing when an unchanged frame is not copied again.
int SkipsUnchangedFrames(void)
{
   return -1;
}

// ---------------------------------------------------------------------------
// WaitForRetrace
// Under Wine's DirectDraw vsync() returns at once, and a loop that counts on
// it to wait would keep a whole core busy. A wait of under half a
// millisecond is taken as none: then the wait is for the timer's next tick,
// which comes as often as a retrace at 60 Hz, sleeping meanwhile; at most a
// fiftieth of a second, should the timer have stopped. Where vsync() waits
// (DirectX on a real display) that wait alone paces the frames.
// ---------------------------------------------------------------------------
void WaitForRetrace(const std::atomic<unsigned> &ticks)
{
   unsigned start = ticks.load(std::memory_order_relaxed);
   LARGE_INTEGER rate, before, now;
   QueryPerformanceFrequency(&rate);
   QueryPerformanceCounter(&before);
   vsync();
   QueryPerformanceCounter(&now);
   if ((now.QuadPart - before.QuadPart) * 2000 >= rate.QuadPart)
      return;   // a retrace was waited for
   while (ticks.load(std::memory_order_relaxed) == start &&
          (now.QuadPart - before.QuadPart) * 50 < rate.QuadPart) {
      Sleep(1);
      QueryPerformanceCounter(&now);
   }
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
