#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/testing/manual_queue.h"
#include "web/browser/web_companion_chrome_inset.h"

namespace wrenloft {
namespace {

TEST(ChromeInset, TheFirstMeasurementIsHandedOnLaterSmallChangesAreNot) {
  platform::ManualQueue queue;
  std::vector<double> handed;
  WebCompanionChromeInset reader(queue);
  reader.setOnInsetChange([&](double inset) { handed.push_back(inset); });
  const struct {
    std::optional<double> readerTop, freeTop;
    std::vector<double> expected;  // everything handed on so far
  } steps[] = {
      {std::nullopt, std::nullopt, {0}},  // no window: 0, handed on although it is the start
      {800, 800, {0}},                    // a window whose content is below the title bar
      {800, 799.5, {0}},                  // 0.5 point: not handed on
      {800, 772, {0, 28}},
      {800, 820, {0, 28, 0}},             // negative: 0
      {800, std::nan(""), {0, 28, 0}},    // not a number: 0, unchanged
  };
  for (const auto& step : steps) {
    reader.measure(step.readerTop, step.freeTop);
    queue.runUntilIdle();
    EXPECT_EQ(handed, step.expected);
  }
}

TEST(ChromeInset, AReaderGoneBeforeItsTurnHandsNothingOn) {
  platform::ManualQueue queue;
  int calls = 0;
  {
    WebCompanionChromeInset reader(queue);
    reader.setOnInsetChange([&](double) { ++calls; });
    reader.measure(10, 0);
    EXPECT_EQ(calls, 0) << "never inside the measurement";
  }
  queue.runUntilIdle();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace wrenloft
