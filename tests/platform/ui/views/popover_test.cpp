// Popovers: placed centred above their anchor and kept on the screen; closing by itself reports
// the dismissal and writes a bound flag back, taking it down from the model reports nothing.

#include "platform/ui/popover.h"

#include <QLabel>

#include <gtest/gtest.h>

#include "platform/core/testing/manual_queue.h"
#include "platform/ui/refresh_coalescer.h"
#include "platform/ui/store_qt_bridge.h"
#include "view_model.h"

namespace wrenloft::platform {
namespace {

TEST(PopoverTest, PlacementAboveTheAnchorWithinTheScreen) {
  const QRect screen(0, 0, 1000, 800);
  const QSize panel(300, 200);
  const struct {
    QRect anchor;
    QPoint expected;
    const char* why;
  } cases[] = {
      {QRect(485, 700, 30, 30), QPoint(350, 494), "centred above, six points clear"},
      {QRect(0, 700, 30, 30), QPoint(0, 494), "kept off the left edge"},
      {QRect(980, 700, 20, 30), QPoint(700, 494), "kept off the right edge"},
      {QRect(485, 100, 30, 30), QPoint(350, 136), "below when there is no room above"},
  };
  for (const auto& c : cases) EXPECT_EQ(Popover::placement(c.anchor, panel, screen).topLeft(), c.expected) << c.why;
}

TEST(PopoverTest, ClosingByItselfWritesTheFlagBackClosingFromTheModelDoesNot) {
  testing::ensureApplication();
  ManualQueue queue;
  RefreshCoalescer coalescer(queue);
  testing::ViewModel model;
  StoreQtBridge bridge(model.registrar, coalescer);
  QWidget host;
  host.resize(400, 300);
  host.show();
  int made = 0;
  Popover popover(
      &host,
      [&made](QWidget* parent) {
        ++made;
        return new QLabel("content", parent);
      },
      250);
  int writes = 0;
  bindPresented(bridge, popover,
                {[&] { return model.flag.get(); },
                 [&](bool value) {
                   ++writes;
                   model.flag.set(value);
                 }});
  EXPECT_FALSE(popover.isPresented());

  model.flag.set(true);
  queue.runUntilIdle();
  ASSERT_TRUE(popover.isPresented());
  EXPECT_EQ(popover.content()->width(), 250);
  EXPECT_TRUE(popover.panel()->isVisible());

  model.flag.set(false);
  queue.runUntilIdle();
  EXPECT_FALSE(popover.isPresented());
  EXPECT_EQ(writes, 0) << "taken down by the model: nothing written back";

  model.flag.set(true);
  queue.runUntilIdle();
  ASSERT_TRUE(popover.isPresented());
  EXPECT_EQ(made, 2) << "the content is made afresh each time";
  popover.panel()->close();  // as a click outside or Escape does
  EXPECT_FALSE(popover.isPresented());
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(model.flag.get());
}

}  // namespace
}  // namespace wrenloft::platform
