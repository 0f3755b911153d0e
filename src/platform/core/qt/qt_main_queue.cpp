#include "platform/core/qt/qt_main_queue.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <climits>
#include <cmath>

namespace wrenloft::platform {

namespace {

int milliseconds(Seconds delay) {
  if (!(delay > 0)) return 0;
  double ms = std::ceil(delay * 1000.0);
  return ms >= INT_MAX ? INT_MAX : static_cast<int>(ms);
}

// A work item whose timer is stopped and freed as soon as it is cancelled, so a cancelled
// hourly timer does not hold its captures for an hour. The timer is touched only on the main
// thread.
class QtWorkItem final : public ScheduledWorkItem, public std::enable_shared_from_this<QtWorkItem> {
 public:
  QtWorkItem(bool repeats, QObject* context) : ScheduledWorkItem(repeats), context_(context) {}

  void cancel() override {
    ScheduledWorkItem::cancel();
    QPointer<QObject> context = context_;
    if (!context) return;
    if (QThread::currentThread() == context->thread()) {
      dispose();
    } else {
      // Keeps this item alive until the main thread has let go of its timer.
      auto self = shared_from_this();
      QMetaObject::invokeMethod(context, [self] { self->dispose(); }, Qt::QueuedConnection);
    }
  }

  void attach(QTimer* timer) { timer_ = timer; }

  void dispose() {
    if (timer_) {
      timer_->stop();
      timer_->deleteLater();
      timer_ = nullptr;
    }
  }

 private:
  QPointer<QObject> context_;
  QPointer<QTimer> timer_;
};

}  // namespace

QtMainQueue::QtMainQueue() : context_(std::make_unique<QObject>()) {}

QtMainQueue::~QtMainQueue() = default;

bool QtMainQueue::isMainThread() const { return QThread::currentThread() == context_->thread(); }

void QtMainQueue::post(std::function<void()> work) {
  QMetaObject::invokeMethod(context_.get(), std::move(work), Qt::QueuedConnection);
}

WorkItemHandle QtMainQueue::postAfter(Seconds delay, std::function<void()> work) {
  return schedule(delay, false, std::move(work));
}

WorkItemHandle QtMainQueue::repeating(Seconds interval, std::function<void()> work) {
  // A zero-interval repeat would fire on every turn of the event loop.
  if (!(interval >= 0.001)) interval = 0.001;
  return schedule(interval, true, std::move(work));
}

WorkItemHandle QtMainQueue::schedule(Seconds delay, bool repeats, std::function<void()> work) {
  QObject* context = context_.get();
  auto item = std::make_shared<QtWorkItem>(repeats, context);
  const int ms = milliseconds(delay);
  auto start = [context, item, ms, repeats, work = std::move(work)]() mutable {
    if (item->isCancelled()) return;
    auto* timer = new QTimer(context);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeats);
    item->attach(timer);
    QObject::connect(timer, &QTimer::timeout, timer, [item, work = std::move(work)]() {
      if (!item->begin()) {
        item->dispose();
        return;
      }
      if (!item->repeats()) item->dispose();
      work();
    });
    timer->start(ms);
  };
  if (isMainThread()) {
    start();
  } else {
    // Timers belong to the main thread; the delay counts from when it takes the request.
    QMetaObject::invokeMethod(context, std::move(start), Qt::QueuedConnection);
  }
  return item;
}

}  // namespace wrenloft::platform
