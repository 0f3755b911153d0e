#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_periodic_thread.h"
#include "store/core/store_test_support.h"

// A store that runs its own find, statistics and timer, with background work and the stall
// monitor's thread under the test's control.
namespace wrenloft::testing {

// Telemetry that counts the undo depths it is told of and sums up samples by their count.
class RecordingTelemetry final : public StoreTelemetry {
 public:
  void undoDepthRecorded(WrenloftStore&, std::int64_t depth) override { undoDepths.push_back(depth); }
  LatencySummary makeLatencySummary(WrenloftStore&, const std::vector<LatencySample>& samples) override {
    LatencySummary summary;
    summary.totalSamples = static_cast<std::int64_t>(samples.size());
    return summary;
  }

  std::vector<std::int64_t> undoDepths;
};

struct CommandsHarness {
  StoreHarness base;
  platform::ManualExecutor executor;
  std::shared_ptr<platform::ManualPeriodicThread> stallThread =
      std::make_shared<platform::ManualPeriodicThread>(base.queue.clock());
  std::shared_ptr<RecordingTelemetry> telemetry = std::make_shared<RecordingTelemetry>();

  StoreEnvironment environment(platform::BackgroundExecutor* background = nullptr) {
    StoreEnvironment environment = base.environment();
    environment.operations = nullptr;
    environment.backgroundExecutor = background ? background : &executor;
    environment.stallMonitorThread = stallThread;
    environment.telemetry = telemetry;
    return environment;
  }

  std::shared_ptr<WrenloftStore> make(platform::BackgroundExecutor* background = nullptr) {
    return WrenloftStore::create(environment(background), platform::Uuid::random());
  }

  // Runs everything that is due: main-queue turns and the background jobs they start, until
  // neither has anything left.
  void settle() {
    do {
      base.queue.runUntilIdle();
    } while (executor.runAll() > 0);
  }

  // Moves the clock and delivers what falls due, background work included.
  void advance(double seconds) {
    base.advance(seconds);
    settle();
  }

  platform::ManualQueue& queue() { return base.queue; }
  RecordingDefaults& defaults() { return base.defaults; }
};

// A test with one such store, made afresh for each test.
class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { store = harness.make(); }

  CommandsHarness harness;
  std::shared_ptr<WrenloftStore> store;
};

// `text` with every range replaced by `replacement`, the last range first, as the editor
// applies a replace-all command.
inline std::u16string replacingRanges(std::u16string text, const std::vector<platform::Range16>& ranges,
                                      const std::u16string& replacement) {
  for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
    text.replace(static_cast<std::size_t>(range->location), static_cast<std::size_t>(range->length), replacement);
  }
  return text;
}

}  // namespace wrenloft::testing
