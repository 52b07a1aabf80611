// Another program takes the focus from a window and gives it back, as a
// player does by clicking another window and then the game's button on the
// taskbar; run under Wine by test_focus.sh:
//
//    focus-check TITLE
//
// The window named TITLE is looked for; a window of this program's own then
// takes the focus and keeps it for a second and a half, and when it closes
// the window named TITLE is restored and brought to the front. Status 0 when
// that window was found, lost the focus to ours and had it back; else a line
// on stderr and status 1.
#include <windows.h>

#include <cstdio>

// Hand the messages to their windows for the given milliseconds.
static void PumpMessages(DWORD milliseconds)
{
   DWORD start = GetTickCount();
   while (GetTickCount() - start < milliseconds) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
         TranslateMessage(&message);
         DispatchMessageW(&message);
      }
      Sleep(10);
   }
}

static int Fail(const char *what)
{
   std::fprintf(stderr, "focus-check: %s\n", what);
   return 1;
}

int main(int argc, char **argv)
{
   if (argc != 2) {
      std::fprintf(stderr, "usage: focus-check TITLE\n");
      return 2;
   }
   HWND target = FindWindowA(nullptr, argv[1]);
   if (!target)
      return Fail("no window of that name");
   HWND mine = CreateWindowExW(0, L"STATIC", L"focus-check", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                               320, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
   if (!mine)
      return Fail("cannot open a window");
   SetForegroundWindow(mine);
   PumpMessages(1500);
   if (GetForegroundWindow() == target)
      return Fail("the window kept the focus");
   DestroyWindow(mine);
   ShowWindow(target, SW_RESTORE);
   SetForegroundWindow(target);
   PumpMessages(500);
   if (GetForegroundWindow() != target)
      return Fail("the window did not get the focus back");
   return 0;
}
