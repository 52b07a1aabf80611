// ledge-bench: the engine's speed in one table. Every benchmark runs headless
// on 16-bit memory bitmaps; the running game's processor time is measured
// under a private X server next to the smallest program of the same pace.
//    ledge-bench [--cpu-seconds=N] [Google Benchmark flags]
// --cpu-seconds=0 leaves the measurements under an X server out (the game's
// processor time, the preview's verdicts).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench.h"

std::map<std::string, double> Medians;
std::map<std::string, double> Figures;

namespace {

// Keeps the median of each benchmark's repetitions (or its one run), in
// processor seconds an iteration (steadier than wall time on a busy
// machine), and shows one line a benchmark on the error stream.
class MedianReporter : public benchmark::BenchmarkReporter {
public:
   bool ReportContext(const Context &) override { return true; }
   void ReportRuns(const std::vector<Run> &runs) override
   {
      for (const Run &run : runs) {
         if (run.error_occurred) {
            std::fprintf(stderr, "%s: %s\n", run.run_name.str().c_str(), run.error_message.c_str());
            continue;
         }
         bool single = run.repetitions <= 1 && run.run_type == Run::RT_Iteration;
         bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
         if (!single && !median)
            continue;
         double seconds = run.cpu_accumulated_time / double(run.iterations);
         Medians[run.run_name.function_name] = seconds;
         for (const auto &counter : run.counters)
            Figures[run.run_name.function_name + " " + counter.first] = counter.second.value;
         Figures["repetitions"] = double(run.repetitions);
         std::fprintf(stderr, "  %-40s %12.3f us\n", run.run_name.function_name.c_str(), seconds * 1e6);
      }
   }
};

}  // namespace

int main(int argc, char **argv)
{
   double cpuseconds = 10;
   std::vector<char *> args = {argv[0]};
   std::string repetitions = "--benchmark_repetitions=9", mintime = "--benchmark_min_time=0.15",
               interleaving = "--benchmark_enable_random_interleaving=true";
   args.push_back(&repetitions[0]);
   args.push_back(&mintime[0]);
   args.push_back(&interleaving[0]);
   for (int i = 1; i < argc; i++) {
      if (std::strncmp(argv[i], "--cpu-seconds=", 14) == 0)
         cpuseconds = std::atof(argv[i] + 14);
      else
         args.push_back(argv[i]);
   }
   int count = int(args.size());
   benchmark::Initialize(&count, args.data());
   if (benchmark::ReportUnrecognizedArguments(count, args.data()))
      return 2;
   StartBenchmarks(LEDGE_BINARY_DIR);
   MedianReporter reporter;
   std::fprintf(stderr, "medians of each benchmark:\n");
   // The repetitions of different benchmarks take turns in a random order,
   // so that the machine's changing load weighs on each alike; the loaders,
   // which replace the data the others use, take their turns among themselves.
   RegisterBenchmarkGroups(0, RANK_LOADS);
   benchmark::RunSpecifiedBenchmarks(&reporter);
   benchmark::ClearRegisteredBenchmarks();
   RegisterBenchmarkGroups(RANK_LOADS, RANK_LOADS + 100);
   benchmark::RunSpecifiedBenchmarks(&reporter);
   if (cpuseconds > 0) {
      MeasureGameCpu(cpuseconds);
      MeasurePreviewVerdicts();
   }
   PrintSummary();
   return 0;
}
