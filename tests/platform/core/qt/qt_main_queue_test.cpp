/*
 * Drives QtMainQueue with a real Qt event loop. Each test queues its work first and then calls
 * runUntilDone, which blocks in a local loop until a queued item calls done. The bodies run inside
 * that loop on the main thread, so they share order without a lock.
 */
#include "platform/core/qt/qt_main_queue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <string>
#include <thread>
#include <vector>

namespace wrenloft::platform {
namespace {

class QtMainQueueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt keeps references to argc and argv, so both must live as long as the application object,
    // of which a process may have only one.
    static int argc = 1;
    static char name[] = "wl_platform_core_qt_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
  }

  // Runs the event loop until `done` is posted, with a generous guard so a broken queue fails
  // the test instead of hanging it.
  void runUntilDone() {
    QEventLoop loop;
    // Set only here, so queued bodies must call done through the fixture when they run; a copy
    // taken while posting would be empty.
    done = [&loop] { loop.quit(); };
    // With the loop as context object, an unfired guard is dropped when the loop is destroyed.
    QTimer::singleShot(10000, &loop, [&loop] {
      ADD_FAILURE() << "event loop guard expired";
      loop.quit();
    });
    loop.exec();
  }

  QtMainQueue queue;
  std::function<void()> done;
  std::vector<std::string> order;
};

TEST_F(QtMainQueueTest, PostRunsLaterInFifoOrder) {
  queue.post([this] { order.push_back("a"); });
  queue.post([this] { order.push_back("b"); });
  EXPECT_TRUE(order.empty());
  queue.post([this] { done(); });
  runUntilDone();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(QtMainQueueTest, CancelledItemNeverRunsAndDelaysRunInOrder) {
  auto cancelled = queue.postAfter(0.001, [this] { order.push_back("cancelled"); });
  queue.postAfter(0.002, [this] { order.push_back("short"); });
  queue.postAfter(0.02, [this] {
    order.push_back("long");
    done();
  });
  cancelled->cancel();
  runUntilDone();
  EXPECT_EQ(order, (std::vector<std::string>{"short", "long"}));
  EXPECT_TRUE(cancelled->isCancelled());
}

TEST_F(QtMainQueueTest, RepeatingStopsWhenItsBodyCancelsIt) {
  int ticks = 0;
  WorkItemHandle timer;
  timer = queue.repeating(0.001, [&] {
    if (++ticks == 3) {
      timer->cancel();
      // Ending 10 ms later gives a timer that wrongly kept its 1 ms rhythm time to push ticks past
      // 3.
      queue.postAfter(0.01, [this] { done(); });
    }
  });
  runUntilDone();
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(timer->isFinished());
}

TEST_F(QtMainQueueTest, WorkFromAnotherThreadRunsOnTheMainThread) {
  std::thread::id ranOn;
  // Joined before the loop starts, so the posting thread is gone by the time the items run.
  std::thread([&] {
    queue.post([&] { ranOn = std::this_thread::get_id(); });
    queue.postAfter(0.001, [this] { done(); });
  }).join();
  runUntilDone();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace wrenloft::platform
