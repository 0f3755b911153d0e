/*
 * Checks how NotificationBus chooses observers, when it calls them and how tokens end an
 * observation. A post from the test's own thread is delivered before post() returns, while one
 * from another thread waits for a turn of the ManualQueue. Observers stay registered through their
 * tokens, so the tests keep these in locals.
 */
#include "platform/core/notification_bus.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/testing/manual_queue.h"

namespace wrenloft::platform {
namespace {

constexpr const char* kShortcutsChanged = "wrenLoftKeyboardShortcutsChanged";

class NotificationBusTest : public ::testing::Test {
 protected:
  NotificationBus::Observer record(std::string label) {
    return [this, label](const Notification&) { heard.push_back(label); };
  }
  ManualQueue queue;
  // Built from queue, so it has to be declared after it.
  NotificationBus bus{queue};
  std::vector<std::string> heard;
  // Only the addresses of these two matter; they serve as distinct senders.
  int storeA = 0;
  int storeB = 0;
};

TEST_F(NotificationBusTest, DeliversSynchronouslyFilteredByNameAndSender) {
  auto any = bus.observe(kShortcutsChanged, nullptr, record("any"));
  auto onlyA = bus.observe(kShortcutsChanged, &storeA, record("onlyA"));
  auto other = bus.observe("otherName", nullptr, record("other"));

  bus.post(kShortcutsChanged, &storeB);
  // A null sender filter matches every sender, so "any" hears storeB while "onlyA" does not.
  EXPECT_EQ(heard, (std::vector<std::string>{"any"}));
  bus.post(kShortcutsChanged, &storeA);
  EXPECT_EQ(heard, (std::vector<std::string>{"any", "any", "onlyA"}));
  EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST_F(NotificationBusTest, PassesSenderAndUserInfo) {
  const void* sender = nullptr;
  int value = 0;
  auto token = bus.observe("n", nullptr, [&](const Notification& n) {
    sender = n.sender;
    value = std::any_cast<int>(n.userInfo);
  });
  bus.post("n", &storeA, 7);
  EXPECT_EQ(sender, &storeA);
  EXPECT_EQ(value, 7);
}

TEST_F(NotificationBusTest, TokensRemoveTheirObserver) {
  auto kept = bus.observe("n", nullptr, record("kept"));
  {
    auto scoped = bus.observe("n", nullptr, record("scoped"));
    // Moving hands over the registration: there is still one observer, and it is removed when
    // moved leaves the scope.
    NotificationToken moved = std::move(scoped);
    EXPECT_TRUE(moved.isActive());
    EXPECT_FALSE(scoped.isActive());
    bus.post("n");
  }
  auto reset = bus.observe("n", nullptr, record("reset"));
  reset.reset();
  bus.post("n");
  EXPECT_EQ(heard, (std::vector<std::string>{"kept", "scoped", "kept"}));
}

TEST_F(NotificationBusTest, ObserversRegisteredAtPostTimeOnly) {
  NotificationToken second;
  NotificationToken added;
  auto first = bus.observe("n", nullptr, [&](const Notification&) {
    heard.push_back("first");
    second.reset();  // removed during delivery: not called any more
    // The guard registers the extra observer once. It is not called for the post in progress, only
    // from the next one on.
    if (!added.isActive()) added = bus.observe("n", nullptr, record("added"));
  });
  // Registered after first, so first runs earlier and can remove it before its turn.
  second = bus.observe("n", nullptr, record("second"));
  bus.post("n");
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  bus.post("n");
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "added"}));
}

TEST_F(NotificationBusTest, PostFromAnotherThreadIsDeliveredOnTheMainQueue) {
  std::thread::id deliveredOn;
  auto token = bus.observe("n", nullptr, [&](const Notification&) { deliveredOn = std::this_thread::get_id(); });
  std::thread([this] { bus.post("n"); }).join();
  // A default thread id stands for no thread, which shows that the observer has not run yet.
  EXPECT_EQ(deliveredOn, std::thread::id());
  queue.runOneTurn();
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST_F(NotificationBusTest, TokenMayOutliveTheBus) {
  NotificationToken token;
  {
    ManualQueue local;
    NotificationBus shortLived(local);
    token = shortLived.observe("n", nullptr, record("x"));
  }
  // Destroying the bus deactivates the token, so the later reset() has nothing left to remove.
  EXPECT_FALSE(token.isActive());
  token.reset();
}

}  // namespace
}  // namespace wrenloft::platform
