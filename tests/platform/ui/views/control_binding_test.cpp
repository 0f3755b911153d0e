// Controls show their property, follow its changes and write the writer's edits back.

#include "platform/ui/control_binding.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "platform/core/testing/manual_queue.h"
#include "view_model.h"

namespace wrenloft::platform {
namespace {

using testing::ViewModel;

// Qt controls are bound to the properties of one model through bindings that count each write, so
// a test can tell a value being shown from an edit. A change in the model reaches a control only
// when the queue runs, while an edit in a control reaches the model before the call that made it
// returns. Member order matters: the coalescer takes the queue, and the bridge takes the model's
// registrar and the coalescer.
struct ControlFixture : ::testing::Test {
  void SetUp() override { testing::ensureApplication(); }
  // Counts the writes that reach the model.
  template <class T>
  Binding<T> counted(Observable<T>& property) {
    // Both functions hold the property by reference and the setter also holds the fixture, so the
    // binding must not outlive either.
    return {[&property] { return property.get(); },
            [this, &property](T value) {
              ++writes;
              property.set(std::move(value));
            }};
  }
  ViewModel model;
  ManualQueue queue;
  RefreshCoalescer coalescer{queue};
  StoreQtBridge bridge{model.registrar, coalescer};
  int writes = 0;
};

TEST_F(ControlFixture, ControlsFollowTheModelWithoutWritingBack) {
  QCheckBox box;
  QLineEdit field;
  QSpinBox spin;
  spin.setRange(0, 100);
  QSlider slider;
  slider.setRange(0, 10);
  QDoubleSpinBox fraction;
  // A double spin box rounds to its decimals, two by default, so 0.5 and 0.25 are held exactly.
  fraction.setRange(0, 1);
  bindChecked(bridge, &box, counted(model.flag));
  bindText(bridge, &field, counted(model.text));
  bindValue(bridge, &spin, counted(model.count));
  bindValue(bridge, &slider, counted(model.other));
  bindValue(bridge, &fraction, counted(model.fraction));
  EXPECT_DOUBLE_EQ(fraction.value(), 0.5) << "shown at once";

  model.flag.set(true);
  model.text.set(u"Chapter <b>one</b>");
  model.count.set(42);
  model.other.set(7);
  model.fraction.set(0.25);
  queue.runUntilIdle();
  EXPECT_TRUE(box.isChecked());
  EXPECT_EQ(field.text(), "Chapter <b>one</b>");
  EXPECT_EQ(spin.value(), 42);
  EXPECT_EQ(slider.value(), 7);
  EXPECT_DOUBLE_EQ(fraction.value(), 0.25);
  EXPECT_EQ(writes, 0) << "showing the model's value is not the writer's edit";
}

TEST_F(ControlFixture, TheWritersEditsWriteThrough) {
  QCheckBox box;
  QLineEdit field;
  QSpinBox spin;
  spin.setRange(0, 100);
  bindChecked(bridge, &box, counted(model.flag));
  bindText(bridge, &field, counted(model.text));
  bindValue(bridge, &spin, counted(model.count));

  box.click();
  EXPECT_TRUE(model.flag.peek());
  field.setFocus();
  field.insert("abc");
  EXPECT_EQ(model.text.peek(), u"abc");
  // The spin box emits valueChanged for setValue as it does for typing, so this call stands in for
  // an edit.
  spin.setValue(12);
  EXPECT_EQ(model.count.peek(), 12);
  // One write each from the click, the insert and the new value; "abc" goes in as a single change,
  // not three.
  EXPECT_EQ(writes, 3);
  queue.runUntilIdle();
  EXPECT_EQ(field.text(), "abc");
  EXPECT_EQ(writes, 3) << "the echo of an edit writes nothing again";
}

TEST_F(ControlFixture, AControlGoneBeforeItsTurnIsLeftAlone) {
  auto box = std::make_unique<QCheckBox>();
  bindChecked(bridge, box.get(), counted(model.flag));
  model.flag.set(true);
  // The refresh is already queued when the box is deleted, so the turn below must not reach
  // through the old pointer.
  box.reset();
  queue.runUntilIdle();
  EXPECT_EQ(writes, 0);
}

}  // namespace
}  // namespace wrenloft::platform
