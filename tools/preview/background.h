// A reach search on a thread of its own, for the preview: started, looked
// at between frames, and stopped before anything replaces the map it reads.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "reach/reach.h"

struct BackgroundSearch {
   std::unique_ptr<ReachSearch> search;   // the search started last; none before or after Stop

   std::string Start(const std::vector<Player> &starts, const ReachOptions &options);  // Stop, then search from starts on a thread; "" or why it cannot start (the search kept, no thread)
   bool Finished(void);    // The thread has ended the search, and is joined
   void Stop(void);        // Cancel and join a search still running, and drop it
   ~BackgroundSearch();    // stops a search still running

private:
   std::thread runner;              // the search's thread while it runs
   std::atomic<bool> ended{false};  // the runner has finished the search
};
