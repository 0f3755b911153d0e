#pragma once

#include <atomic>
#include <memory>

namespace wrenloft::platform {

// A cancellable piece of delayed work. Once cancel() returns, the body never runs.
class WorkItem {
 public:
  virtual ~WorkItem() = default;
  virtual void cancel() = 0;
  virtual bool isCancelled() const = 0;
  // True once the body has run (or was cancelled); a finished item is inert.
  virtual bool isFinished() const = 0;
};

using WorkItemHandle = std::shared_ptr<WorkItem>;

// The state every queue backend keeps for one scheduled body. The queue calls begin() right
// before running the body; it fails once the item was cancelled, which is what makes cancel()
// a guarantee rather than a hint.
class ScheduledWorkItem : public WorkItem {
 public:
  explicit ScheduledWorkItem(bool repeats) : repeats_(repeats) {}

  void cancel() override;
  bool isCancelled() const override { return state_.load() == kCancelled; }
  bool isFinished() const override { return state_.load() != kPending; }
  bool repeats() const { return repeats_; }

  // Returns false when the body must not run. A one-shot item is finished from here on.
  bool begin();

 private:
  static constexpr int kPending = 0;
  static constexpr int kRan = 1;
  static constexpr int kCancelled = 2;
  std::atomic<int> state_{kPending};
  const bool repeats_;
};

}  // namespace wrenloft::platform
