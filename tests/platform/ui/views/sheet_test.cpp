// A sheet opens and closes with its flag; closing it by any means writes the flag back.

#include "platform/ui/sheet.h"

#include <QDialog>
#include <QLabel>
#include <gtest/gtest.h>

#include "platform/core/testing/manual_queue.h"
#include "view_model.h"

namespace wrenloft::platform {
namespace {

using testing::ViewModel;

// A dialog is made when a bound flag turns true and goes away when it turns false, and closing the
// dialog sets the flag to false. Changes to the flag act when the queue runs, but a close updates
// the flag and drops the dialog before the call returns. Members are built in order: the
// application before the widget, the queue and coalescer before the bridge.
struct SheetFixture : ::testing::Test {
  // Before the window below.
  bool hasApplication = (testing::ensureApplication(), true);
  ViewModel model;
  ManualQueue queue;
  RefreshCoalescer coalescer{queue};
  StoreQtBridge bridge{model.registrar, coalescer};
  QWidget window;
  int made = 0;
  // The label becomes a child of the widget passed in, which then owns it; the count shows how
  // often content was built.
  Sheet::ContentFactory content = [this](QWidget* parent) {
    ++made;
    return new QLabel("content", parent);
  };
};

TEST_F(SheetFixture, FollowsItsFlagAtItsFixedSize) {
  Sheet sheet(&window, bridge, Binding<bool>::to(model.flag), content, QSize(760, 520));
  EXPECT_EQ(sheet.dialog(), nullptr);

  model.flag.set(true);
  queue.runUntilIdle();
  ASSERT_NE(sheet.dialog(), nullptr);
  EXPECT_TRUE(sheet.dialog()->isVisible());
  EXPECT_EQ(sheet.dialog()->windowModality(), Qt::WindowModal);
  EXPECT_EQ(sheet.dialog()->size(), QSize(760, 520));
  EXPECT_EQ(sheet.dialog()->parentWidget(), &window);
  EXPECT_EQ(made, 1);

  model.flag.set(false);
  queue.runUntilIdle();
  EXPECT_EQ(sheet.dialog(), nullptr);
  EXPECT_FALSE(model.flag.peek());

  model.flag.set(true);
  queue.runUntilIdle();
  EXPECT_EQ(made, 2) << "the content is made afresh for each opening";
}

TEST_F(SheetFixture, ClosingTheSheetWritesTheFlagBack) {
  Sheet sheet(&window, bridge, Binding<bool>::to(model.flag), content);
  // The lambdas capture nothing, so they convert to plain function pointers.
  const struct {
    const char* name;
    void (*close)(QDialog*);
  } closings[] = {
      {"rejected (Escape)", [](QDialog* d) { d->reject(); }},
      {"accepted", [](QDialog* d) { d->accept(); }},
      {"closed by the window manager", [](QDialog* d) { d->close(); }},
  };
  for (const auto& c : closings) {
    model.flag.set(true);
    queue.runUntilIdle();
    ASSERT_NE(sheet.dialog(), nullptr) << c.name;
    // The dialog is fetched anew in each round, since the previous one is gone after its close.
    c.close(sheet.dialog());
    EXPECT_FALSE(model.flag.peek()) << c.name;
    EXPECT_EQ(sheet.dialog(), nullptr) << c.name;
    // The write back is itself a change of the flag. Running the queue shows that it does not
    // reopen the sheet, and leaves nothing pending for the next round.
    queue.runUntilIdle();
    EXPECT_EQ(sheet.dialog(), nullptr) << c.name << ": stays closed";
  }
}

}  // namespace
}  // namespace wrenloft::platform
