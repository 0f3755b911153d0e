// Views re-render from the model once per turn, on the properties their last render read.

#include "platform/ui/store_qt_bridge.h"

#include <memory>

#include <QWidget>
#include <gtest/gtest.h>

#include "platform/core/testing/manual_queue.h"
#include "platform/ui/refresh_coalescer.h"
#include "view_model.h"

namespace wrenloft::platform {
namespace {

using testing::ViewModel;

// A render callback runs at once when it is tracked, and again on a later turn after a property it
// read has changed. Reads made during the render decide what the view depends on; a change marks
// the view in the coalescer, and the queue's next turn renders it. The tests run turns by hand, so
// they can check the state between a change and its render.
struct BridgeFixture : ::testing::Test {
  void SetUp() override { testing::ensureApplication(); }
  ViewModel model;
  ManualQueue queue;
  RefreshCoalescer coalescer{queue};
  StoreQtBridge bridge{model.registrar, coalescer};
};

TEST_F(BridgeFixture, ManyChangesInOneTurnRenderOnceOnTheNext) {
  QWidget view;
  int renders = 0;
  int64_t shown = -1;
  bridge.track(&view, [&] {
    ++renders;
    shown = model.count.get() + model.other.get();
  });
  EXPECT_EQ(renders, 1) << "tracking renders at once";

  // The single render sees the final values, 3 + 2 = 5. Rendering on each change would have shown
  // 1, 3 and 5 and left the count at 4.
  model.count.set(1);
  model.other.set(2);
  model.count.set(3);
  EXPECT_EQ(renders, 1) << "nothing renders inside the changes";
  queue.runOneTurn();
  EXPECT_EQ(renders, 2);
  EXPECT_EQ(shown, 5);
  queue.runUntilIdle();
  EXPECT_EQ(renders, 2);

  model.fraction.set(0.75);
  queue.runUntilIdle();
  EXPECT_EQ(renders, 2) << "a property the render never read asks for nothing";
}

TEST_F(BridgeFixture, DependenciesFollowTheLastRender) {
  QWidget view;
  int renders = 0;
  bridge.track(&view, [&] {
    ++renders;
    // The text is read only while the flag is true, so the first render depends on the flag alone
    // and the second on both.
    if (model.flag.get()) (void)model.text.get();
  });
  model.text.set(u"unread");
  queue.runUntilIdle();
  EXPECT_EQ(renders, 1);

  model.flag.set(true);
  queue.runUntilIdle();
  EXPECT_EQ(renders, 2);
  EXPECT_EQ(bridge.dependencies(&view), (std::set<PropertyId>{"flag", "text"}));
  model.text.set(u"read now");
  queue.runUntilIdle();
  EXPECT_EQ(renders, 3);
}

TEST_F(BridgeFixture, GoneViewsAndBridgesRenderNothing) {
  int renders = 0;
  auto view = std::make_unique<QWidget>();
  bridge.track(view.get(), [&] { ++renders, (void)model.count.get(); });
  model.count.set(1);
  // The view goes while its refresh is still waiting in the queue.
  view.reset();
  queue.runUntilIdle();
  EXPECT_EQ(renders, 1) << "a view destroyed before its turn is skipped";
  model.count.set(2);
  queue.runUntilIdle();
  EXPECT_EQ(renders, 1) << "and forgotten";

  QWidget kept;
  // A second bridge on the same registrar and coalescer can be destroyed without touching the
  // fixture's own.
  auto ownBridge = std::make_unique<StoreQtBridge>(model.registrar, coalescer);
  ownBridge->track(&kept, [&] { ++renders, (void)model.count.get(); });
  model.count.set(3);
  ownBridge.reset();
  queue.runUntilIdle();
  // The count went from 1 to 2 when the view was tracked; the change to 3 added nothing.
  EXPECT_EQ(renders, 2) << "a bridge gone before the turn renders nothing";
}

TEST_F(BridgeFixture, AChangeMadeWhileRenderingRendersOnTheFollowingTurn) {
  QWidget view;
  QWidget writer;
  int renders = 0;
  bridge.track(&view, [&] { ++renders, (void)model.count.get(); });
  // A render that writes what another view reads.
  bridge.track(&writer, [&] {
    // Using get() here would make the writer depend on the count it changes, and each render would
    // ask for another.
    if (model.flag.get()) model.count.set(model.count.peek() + 1);
  });
  model.flag.set(true);
  // Only the writer read the flag, so this turn renders it alone. It moves the count from 0 to 1,
  // which leaves the other view pending for the next turn.
  EXPECT_EQ(queue.runOneTurn(), 1);
  EXPECT_EQ(renders, 1);
  EXPECT_TRUE(coalescer.isPending(&view));
  queue.runOneTurn();
  EXPECT_EQ(renders, 2);
}

}  // namespace
}  // namespace wrenloft::platform
