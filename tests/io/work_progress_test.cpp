/*
 * Checks how nested stages scale reported progress and how a watched loop notices a cancel
 * request, both through scoped objects that act until their block ends.
 */
#include "io/work_progress.h"

#include <gtest/gtest.h>

#include <vector>

#include "io/cancel_flag.h"

namespace {

TEST(WorkProgress, StagesFillTheirShareOfTheBarAndNest) {
  reportProgress(0.5);  // nobody listens: nothing happens
  std::vector<double> seen;
  {
    const ScopedProgressListener listener([&](double share) { seen.push_back(share); });
    {
      const ProgressStage first(0.0, 0.5);
      reportProgress(1.0);
      // Nested in 0 to 0.5, this stage covers 0.25 to 0.5, so reporting 0.5 arrives as 0.375 and
      // 7.0 as 0.5.
      const ProgressStage inner(0.5, 1.0);  // the second half of the first half
      reportProgress(0.5);
      reportProgress(7.0);  // out of range: the stage's end
    }
    const ProgressStage second(0.5, 1.0);
    reportProgress(0.0);
  }
  reportProgress(0.5);
  EXPECT_EQ(seen, (std::vector<double>{0.5, 0.375, 0.5, 0.5}));
}

TEST(WorkProgress, ALoopStopsAtTheNextLookOnceCancelled) {
  CancelFlag flag;
  const ScopedCancelFlag current(flag);
  std::vector<double> seen;
  const ScopedProgressListener listener([&](double share) { seen.push_back(share); });
  LoopWatch watch(1000);  // looks every 64 steps
  std::size_t done = 0;
  try {
    for (std::size_t i = 0; i < 1000; ++i) {
      watch.step(i);
      if (i == 100) flag.requestCancel();
      ++done;
    }
  } catch (const WorkCancelled&) {
  }
  // Cancelled at 100, the loop runs on to the look at 128, which throws before done is raised.
  EXPECT_EQ(done, 128u);
  EXPECT_EQ(seen, (std::vector<double>{0.0, 0.064}));
}

}  // namespace
