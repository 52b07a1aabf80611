// The running game's processor time under a private X server, next to the
// smallest program of the same pace, measured by turns in the same run:
// user and system time of the process over a fixed wall time.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench.h"

namespace {

enum { WARM_UP_MS = 2000, STOP_WAIT_MS = 3000, ROUNDS = 2 };

// User plus system time of the whole process so far, in seconds; negative
// when it has gone.
double ProcessSeconds(pid_t pid)
{
   std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
   std::string text;
   if (!std::getline(stat, text))
      return -1;
   // The command name may hold spaces: the fields are counted after its ')'.
   std::istringstream fields(text.substr(text.rfind(')') + 2));
   std::string field;
   unsigned long long utime = 0, stime = 0;
   for (int i = 3; i <= 15 && fields >> field; i++) {
      if (i == 14)
         utime = std::stoull(field);
      if (i == 15)
         stime = std::stoull(field);
   }
   return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

pid_t Start(const std::string &program, const std::string &display)
{
   pid_t pid = fork();
   if (pid == 0) {
      setenv("DISPLAY", display.c_str(), 1);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execl(program.c_str(), program.c_str(), (char *)nullptr);
      _exit(127);
   }
   return pid;
}

void Stop(pid_t pid)
{
   kill(pid, SIGTERM);
   for (int waited = 0; waited < STOP_WAIT_MS; waited += 50) {
      if (waitpid(pid, nullptr, WNOHANG) == pid)
         return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
   }
   kill(pid, SIGKILL);
   waitpid(pid, nullptr, 0);
}

// The processor and wall seconds a program has used while measured.
struct Usage {
   double cpu = 0, wall = 0;
   bool failed = false;   // it did not start or did not keep running
};

// ---------------------------------------------------------------------------
// Measure
// Starts program, lets it settle, and adds its processor time over the next
// seconds, and those seconds, to usage.
// ---------------------------------------------------------------------------
void Measure(const std::string &program, const std::string &display, double seconds, Usage &usage)
{
   pid_t pid = Start(program, display);
   if (pid < 0) {
      usage.failed = true;
      return;
   }
   std::this_thread::sleep_for(std::chrono::milliseconds(WARM_UP_MS));
   auto from = std::chrono::steady_clock::now();
   double before = ProcessSeconds(pid);
   std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
   double after = ProcessSeconds(pid);
   double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
   bool running = waitpid(pid, nullptr, WNOHANG) == 0;
   Stop(pid);
   if (before < 0 || after < 0 || !running) {
      usage.failed = true;
      return;
   }
   usage.cpu += after - before;
   usage.wall += wall;
}

// command quoted for the shell
std::string Quoted(const std::string &command)
{
   return "'" + command + "'";
}

// The private X server's script of the screen tests, run with what and state.
int RunXvfbScript(const char *what, const std::string &state)
{
   return std::system((Quoted(SourcePath("tests/e2e/xvfb.sh")) + " " + what + " " + Quoted(state)).c_str());
}

}  // namespace

std::string StartXvfb(const std::string &state)
{
   if (RunXvfbScript("start", state) != 0)
      return "";
   std::string number;
   std::ifstream(state + "/display") >> number;
   return number.empty() ? "" : ":" + number;
}

void StopXvfb(const std::string &state)
{
   RunXvfbScript("stop", state);
}

void MeasureGameCpu(double seconds)
{
   std::string state = BuildPath("bench-xvfb");
   std::fprintf(stderr, "processor time under Xvfb, %.0f s each ...\n", seconds);
   std::string display = StartXvfb(state);
   if (display.empty()) {
      std::fprintf(stderr, "no X server: the processor time is left out\n");
      return;
   }
   // Two rounds, the game then the yardstick in each, so that a change in
   // the machine's load during the run weighs on both alike.
   Usage game, minimal;
   for (int round = 0; round < ROUNDS; round++) {
      Measure(BuildPath("ledge"), display, seconds / ROUNDS, game);
      Measure(BuildPath("bench/ledge-minimal"), display, seconds / ROUNDS, minimal);
   }
   Figures["cpu/game"] = game.failed ? -1 : game.cpu / game.wall;
   Figures["cpu/minimal"] = minimal.failed ? -1 : minimal.cpu / minimal.wall;
   StopXvfb(state);
}
