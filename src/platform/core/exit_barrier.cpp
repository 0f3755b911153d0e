#include "platform/core/exit_barrier.h"

#include <mutex>
#include <utility>
#include <vector>

namespace wrenloft::platform {

namespace {

// Never destroyed: a barrier may be added or run from an exit handler.
struct Barriers {
  std::mutex mutex;
  std::vector<std::function<void()>> waits;
};

Barriers& barriers() {
  static auto* all = new Barriers;
  return *all;
}

}  // namespace

void addExitBarrier(std::function<void()> wait) {
  if (!wait) return;
  std::lock_guard lock(barriers().mutex);
  barriers().waits.push_back(std::move(wait));
}

void runExitBarriers() {
  std::vector<std::function<void()>> waits;
  {
    std::lock_guard lock(barriers().mutex);
    waits.swap(barriers().waits);
  }
  for (auto it = waits.rbegin(); it != waits.rend(); ++it) (*it)();
}

}  // namespace wrenloft::platform
