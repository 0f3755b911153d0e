#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string_view>

#include "platform/core/main_queue.h"
#include "platform/core/observation_registrar.h"

namespace wrenloft {

// How a view of the store stays current: it evaluates itself with its reads recorded, and a
// change of anything it read asks for one evaluation on the next main-queue turn, however many
// changes that turn brings. A change of something it did not read wakes nothing.
//
// Its owner must be a view that never outlives the store (a widget under the root view, which
// holds the store until its views are gone); a queued evaluation is dropped with the refresh.
class StoreViewRefresh {
 public:
  // `evaluate` reads the store with its reads recorded; `apply`, when given, runs after it
  // untracked, so widgets it makes or updates add nothing to what wakes this view.
  StoreViewRefresh(platform::ObservationRegistrar& registrar, platform::MainQueue& queue,
                   std::function<void()> evaluate, std::function<void()> apply = nullptr);
  ~StoreViewRefresh();
  StoreViewRefresh(const StoreViewRefresh&) = delete;
  StoreViewRefresh& operator=(const StoreViewRefresh&) = delete;

  // Evaluates now, recording what is read.
  void evaluateNow();
  // How many evaluations ran (for tests of what wakes a view).
  int evaluations() const { return evaluations_; }

 private:
  void scheduleEvaluation();

  platform::ObservationRegistrar& registrar_;
  platform::MainQueue& queue_;
  std::function<void()> evaluate_;
  std::function<void()> apply_;
  platform::ObservationRegistrar::Subscription changes_;
  std::set<std::string_view> dependencies_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool queued_ = false;
  bool evaluating_ = false;
  int evaluations_ = 0;
};

}  // namespace wrenloft
