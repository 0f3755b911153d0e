// Animations run on the main queue's clock: their progress per pass, eased and reversed, and a
// value that moves from wherever it stands to its new target.

#include "platform/ui/kit/animate.h"

#include <gtest/gtest.h>

#include "platform/core/testing/manual_queue.h"

namespace wrenloft::platform {
namespace {

TEST(AnimateTest, ProgressOverPassesThatReverse) {
  const AnimationSpec linear{1.0, AnimationCurve::linear, 1, false};
  const AnimationSpec swing{0.5, AnimationCurve::linear, 4, true};
  const struct {
    AnimationSpec spec;
    double elapsed;
    double expected;
  } cases[] = {
      {linear, 0, 0},      {linear, 0.25, 0.25}, {linear, 1, 1},     {linear, 7, 1},
      {swing, 0.25, 0.5},  {swing, 0.75, 0.5},   {swing, 0.6, 0.8},  {swing, 1.1, 0.2},
      {swing, 2.0, 0.0},  // an even count of reversing passes ends where it started
      {{0.2, AnimationCurve::easeOut}, 0.1, 0.75},
      {{0.2, AnimationCurve::easeInOut}, 0.05, 0.125},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.spec.progressAt(c.elapsed), c.expected, 1e-9) << c.elapsed;
  }
}

TEST(AnimateTest, AValueStepsOnTheQueueClockAndStopsAtItsTarget) {
  ManualQueue queue;
  std::vector<double> seen;
  AnimatedValue value(queue, 0, [&](double v) { seen.push_back(v); });
  value.animateTo(10, {1.0, AnimationCurve::linear});
  EXPECT_EQ(seen.front(), 0);
  queue.advance(0.5);
  EXPECT_NEAR(value.value(), 5, 0.2);
  queue.advance(1);
  EXPECT_EQ(value.value(), 10);
  EXPECT_FALSE(queue.nextDeadline()) << "no frames once it arrived";

  // A new target starts from where the value stands.
  value.animateTo(0, {1.0, AnimationCurve::linear});
  queue.advance(0.25);
  EXPECT_NEAR(value.value(), 7.5, 0.2);
}

}  // namespace
}  // namespace wrenloft::platform
