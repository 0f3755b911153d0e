/*
 * Keeps at most one pending refresh per view and runs the batch from one task posted to the main
 * queue. The task reaches the coalescer through a shared cell that the destructor nulls, so a task
 * left in the queue afterwards does nothing.
 */
#include "platform/ui/refresh_coalescer.h"

#include <algorithm>

namespace wrenloft::platform {

RefreshCoalescer::RefreshCoalescer(MainQueue& queue)
    : queue_(queue), self_(std::make_shared<RefreshCoalescer*>(this)) {}

RefreshCoalescer::~RefreshCoalescer() { *self_ = nullptr; }

void RefreshCoalescer::request(QObject* view, std::function<void()> refresh) {
  if (view == nullptr) return;
  auto found = std::find_if(pending_.begin(), pending_.end(), [view](const Pending& p) { return p.view == view; });
  if (found != pending_.end()) {
    // The view keeps its place in the order; only the function is replaced.
    found->refresh = std::move(refresh);
  } else {
    pending_.push_back({view, std::move(refresh)});
  }
  if (flushQueued_) return;
  flushQueued_ = true;
  std::weak_ptr<RefreshCoalescer*> weak = self_;
  queue_.post([weak] {
    auto self = weak.lock();
    if (self && *self) (*self)->flush();
  });
}

bool RefreshCoalescer::isPending(const QObject* view) const {
  return std::any_of(pending_.begin(), pending_.end(), [view](const Pending& p) { return p.view == view; });
}

void RefreshCoalescer::flush() {
  flushQueued_ = false;
  // Flag and list are reset before anything runs, so a refresh that calls request fills a new list
  // and posts another flush.
  std::vector<Pending> due = std::exchange(pending_, {});
  std::weak_ptr<RefreshCoalescer*> weak = self_;
  for (Pending& p : due) {
    // A refresh may take down other views, or the owner of this coalescer.
    if (auto self = weak.lock(); !self || !*self) return;
    if (p.view && p.refresh) p.refresh();
  }
}

}  // namespace wrenloft::platform
