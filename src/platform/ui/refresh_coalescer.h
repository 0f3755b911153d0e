#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>

#include "platform/core/main_queue.h"

namespace wrenloft::platform {

// Gathers the refreshes views ask for during one turn of the main queue and runs each view's
// once on the next turn, however many of its inputs changed. A view destroyed before then is
// skipped; a refresh asked for while the refreshes run waits for the turn after.
class RefreshCoalescer {
 public:
  explicit RefreshCoalescer(MainQueue& queue);
  ~RefreshCoalescer();
  RefreshCoalescer(const RefreshCoalescer&) = delete;
  RefreshCoalescer& operator=(const RefreshCoalescer&) = delete;

  // Asks for `refresh` of `view` on the next turn. Asked again before then, the view still
  // refreshes once, with the latest function.
  void request(QObject* view, std::function<void()> refresh);
  bool isPending(const QObject* view) const;

 private:
  struct Pending {
    QPointer<QObject> view;
    std::function<void()> refresh;
  };
  void flush();

  MainQueue& queue_;
  std::vector<Pending> pending_;
  bool flushQueued_ = false;
  std::shared_ptr<RefreshCoalescer*> self_;
};

}  // namespace wrenloft::platform
