#include "game/progression/tutorial_manager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(TutorialManager, TakesAReportOnlyAsTheNextStepStepZeroOrWhenForced) {
  struct Report {
    int index;
    int load;
    int stepAfter;
  };
  TutorialManager tutorial;
  const Report reports[] = {
      {2, 0, -1},                        // ahead of step 0
      {0, 0, 0},  {1, 0, 1}, {3, 0, 1},  // one step at a time
      {1, 0, 1},  {0, 0, 1},             // already reached
      {6, 1, 6},                         // forced
      {7, 0, 7},
  };
  for (const Report& report : reports) {
    tutorial.NextStep(report.index, report.load);
    EXPECT_EQ(tutorial.GetStepID(), report.stepAfter)
        << "NextStep(" << report.index << ", " << report.load << ")";
  }
}

}  // namespace
}  // namespace game
