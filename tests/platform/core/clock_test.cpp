/*
 * Checks that a later SteadyClock reading is never smaller; equal readings are allowed.
 */
#include "platform/core/clock.h"

#include <gtest/gtest.h>

namespace wrenloft::platform {
namespace {

TEST(SteadyClock, NeverRunsBackwards) {
  SteadyClock clock;
  Seconds first = clock.now();
  EXPECT_GE(clock.now(), first);
}

}  // namespace
}  // namespace wrenloft::platform
