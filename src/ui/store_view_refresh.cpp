#include "ui/store_view_refresh.h"

namespace wrenloft {

namespace {
// The view evaluating right now: a view made inside another's evaluation records its own reads,
// not its parent's, so the parent does not wake for what only the child shows.
thread_local const StoreViewRefresh* evaluatingView = nullptr;
}  // namespace

StoreViewRefresh::StoreViewRefresh(platform::ObservationRegistrar& registrar, platform::MainQueue& queue,
                                   std::function<void()> evaluate, std::function<void()> apply)
    : registrar_(registrar), queue_(queue), evaluate_(std::move(evaluate)), apply_(std::move(apply)) {
  changes_ = registrar_.observeChanges([this](platform::ObservationPhase phase, platform::PropertyId id) {
    if (phase != platform::ObservationPhase::didChange || evaluating_) return;
    if (dependencies_.count(id) != 0) scheduleEvaluation();
  });
}

StoreViewRefresh::~StoreViewRefresh() {
  *alive_ = false;
  changes_.cancel();
}

void StoreViewRefresh::evaluateNow() {
  queued_ = false;
  std::set<std::string_view> read;
  {
    auto tracking = registrar_.trackAccess([this, &read](platform::PropertyId id) {
      if (evaluatingView == this) read.insert(id);
    });
    const StoreViewRefresh* outer = evaluatingView;
    evaluatingView = this;
    evaluating_ = true;
    evaluate_();
    evaluating_ = false;
    evaluatingView = outer;
  }
  dependencies_ = std::move(read);
  ++evaluations_;
  if (apply_) apply_();
}

void StoreViewRefresh::scheduleEvaluation() {
  if (queued_) return;
  queued_ = true;
  std::weak_ptr<bool> alive = alive_;
  queue_.post([this, alive] {
    if (auto flag = alive.lock(); !flag || !*flag) return;
    if (queued_) evaluateNow();
  });
}

}  // namespace wrenloft
