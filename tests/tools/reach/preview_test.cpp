// The preview's two searches of the built-in level, run at once as the
// preview runs them, each with its share of the processors and memory: the
// clear check reaches the flag and the reachable area is found whole.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "reach/marks.h"
#include "players/player.h"
#include "preview/clearcheck.h"
#include "preview/reachable.h"
#include "support/headless.h"

namespace {

TEST(ReachPreview, BothSearchesOfTheBuiltInLevelComeToTheirEnd)
{
   StartHeadless();
   ReachMarks marks;
   ASSERT_EQ(InstallReachMap(SourcePath("assets/level1.tmx").c_str(), marks), "");
   ASSERT_TRUE(marks.hasgoal);
   SetupPlayerInfo();
   Players[0] = Player();
   SetCharacter(0, 0);
   StartClearCheck({true, marks.goal, ""}, PreviewSearchOptions());
   StartReachOverlay();
   bool checked = false, reached = false;
   while (!checked || !reached) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      checked = StepClearCheck();
      reached = StepReachOverlay();
   }
   EXPECT_EQ(DescribeClearCheck().rfind("can be finished: ", 0), 0u) << DescribeClearCheck();
   std::string line = DescribeReach();
   EXPECT_EQ(line.substr(line.size() - 11), ", all found") << line;
   EXPECT_GT(Reach.background.search->positions, 1000000u) << line;   // the whole level, not the start room
   StopClearCheck();
   StopReachOverlay();
}

}  // namespace
