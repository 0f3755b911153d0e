/*
 * Checks that exit barriers run in reverse order of registration, once each, and that new ones can
 * be added after a run.
 */
#include "platform/core/exit_barrier.h"

#include <gtest/gtest.h>

#include <string>

namespace wrenloft::platform {
namespace {

TEST(ExitBarrierTest, BarriersRunNewestFirstAndOnlyOnce) {
  runExitBarriers();  // whatever the process registered before this test
  std::string order;
  addExitBarrier([&order] { order += "a"; });
  addExitBarrier([&order] { order += "b"; });
  // A null barrier must be skipped; calling an empty std::function would throw.
  addExitBarrier(nullptr);
  runExitBarriers();
  EXPECT_EQ(order, "ba");
  runExitBarriers();
  EXPECT_EQ(order, "ba") << "a barrier that ran is gone";
  addExitBarrier([&order] { order += "c"; });
  runExitBarriers();
  EXPECT_EQ(order, "bac");
}

}  // namespace
}  // namespace wrenloft::platform
