/*
 * Runs the search on a worker thread that raises an atomic flag when done, so the owner can poll
 * without blocking.
 */
#include "preview/background.h"

std::string BackgroundSearch::Start(const std::vector<Player> &starts, const ReachOptions &options)
{
   // Assigning to a runner still joinable would terminate the program.
   Stop();
   search.reset(new ReachSearch());
   std::string fault = StartReachSearch(*search, starts, options);
   if (fault.empty())
      runner = std::thread([this] {
         RunReachSearch(*search);
         ended = true;
      });
   return fault;
}

bool BackgroundSearch::Finished(void)
{
   if (!ended)
      return false;
   if (runner.joinable())
      runner.join();
   return true;
}

void BackgroundSearch::Stop(void)
{
   if (runner.joinable()) {
      CancelReachSearch(*search);
      runner.join();
   }
   search.reset();
   // Cleared after the join, as the runner could still set it until then.
   ended = false;
}

BackgroundSearch::~BackgroundSearch()
{
   Stop();
}
