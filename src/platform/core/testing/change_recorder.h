#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/observation_registrar.h"

namespace wrenloft::platform {

// Records what a registrar announces, for tests: every bracket edge in order, and the
// properties whose change completed.
class ChangeRecorder {
 public:
  struct Event {
    ObservationPhase phase;
    std::string property;
    bool operator==(const Event&) const = default;
  };

  explicit ChangeRecorder(ObservationRegistrar& registrar)
      : subscription_(registrar.observeChanges([this](ObservationPhase phase, PropertyId id) {
          events_.push_back({phase, std::string(id)});
          depth_ += phase == ObservationPhase::willChange ? 1 : -1;
          maxDepth_ = std::max(maxDepth_, depth_);
          if (phase == ObservationPhase::didChange) changes_.emplace_back(id);
        })) {}

  const std::vector<Event>& events() const { return events_; }

  // Properties whose did-change was announced, in order.
  const std::vector<std::string>& changes() const { return changes_; }

  int count(std::string_view property) const {
    return static_cast<int>(std::count(changes_.begin(), changes_.end(), property));
  }

  bool changed(std::string_view property) const { return count(property) > 0; }

  // True when every will-change so far was closed by a did-change.
  bool isBalanced() const { return depth_ == 0; }
  int maxDepth() const { return maxDepth_; }

  void clear() {
    events_.clear();
    changes_.clear();
    maxDepth_ = depth_;
  }

 private:
  std::vector<Event> events_;
  std::vector<std::string> changes_;
  int depth_ = 0;
  int maxDepth_ = 0;
  ObservationRegistrar::Subscription subscription_;
};

}  // namespace wrenloft::platform
