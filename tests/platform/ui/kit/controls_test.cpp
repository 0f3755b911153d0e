// Stepped controls land on exact grid values; every control follows its property without
// writing back and writes only the writer's own moves.

#include "platform/ui/kit/controls.h"

#include <cmath>
#include <limits>

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include "platform/core/testing/manual_queue.h"
#include "platform/ui/views/view_model.h"

namespace wrenloft::platform {
namespace {

using testing::ViewModel;

TEST(StepGridTest, StepsLandOnTheGridsOwnDecimals) {
  struct Case {
    const char* name;
    StepGrid grid;
    double value;       // asked for
    int index;          // nearest step
    double gridValue;   // exact value of that step
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The index is the rounded distance from the start in steps: (-35.9 + 1000) / 5 = 192.82 gives
  // 193, and -1000 + 193 * 5 = -35. In the last case only three whole steps of 3 fit below 10, so
  // the grid ends at 9.
  const Case cases[] = {
      {"opacity 0.9 is step 9, not 0.8999…", {0.72, 1, 0.02}, 0.9, 9, 0.9},
      {"the maximum is a whole step away despite binary rounding", {0.72, 1, 0.02}, 1, 14, 1},
      {"a scale step reads exactly", {0.1, 4, 0.05}, 1.15, 21, 1.15},
      {"between steps goes to the nearest", {12, 72, 1}, 13.4, 1, 13},
      {"below the grid clamps to its start", {12, 72, 1}, 8, 0, 12},
      {"above the grid clamps to its end", {12, 72, 1}, 96, 60, 72},
      {"a NaN shows the start", {12, 72, 1}, nan, 0, 12},
      {"negative offsets", {-1000, 1000, 5}, -35.9, 193, -35},
      {"a grid with a remainder stops before the maximum", {0, 10, 3}, 10, 3, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.grid.indexOf(c.value), c.index) << c.name;
    // The comparison is exact on purpose: a value that is off only by binary rounding, such as
    // 0.72 + 9 * 0.02, must fail.
    EXPECT_EQ(c.grid.valueAt(c.grid.indexOf(c.value)), c.gridValue) << c.name;
  }
  EXPECT_EQ((StepGrid{0.72, 1, 0.02}).decimals(), 2);
  EXPECT_EQ((StepGrid{360, 1800, 20}).decimals(), 0);
}

struct ControlsFixture : ::testing::Test {
  void SetUp() override { testing::ensureApplication(); }
  // Wraps a property in a binding whose setter counts. Tests that set the model directly bypass
  // the counter, so writes shows only what the controls wrote. The property is held by reference
  // and must outlive the binding.
  template <class T>
  Binding<T> counted(Observable<T>& property) {
    return {[&property] { return property.get(); },
            [this, &property](T value) {
              ++writes;
              property.set(std::move(value));
            }};
  }
  Binding<int> countedIndex() {
    return {[this] { return int(model.count.get()); },
            [this](int value) {
              ++writes;
              model.count.set(value);
            }};
  }
  ViewModel model;
  // The order matters: the coalescer takes the queue, and the bridge takes the model's registrar
  // and the coalescer, so each must be built after what it refers to and destroyed before it.
  ManualQueue queue;
  RefreshCoalescer coalescer{queue};
  StoreQtBridge bridge{model.registrar, coalescer};
  int writes = 0;
};

TEST_F(ControlsFixture, SliderAndStepperShareOneSettingOnItsGrid) {
  StepSlider slider({0, 1, 0.05});
  Stepper stepper({0, 1, 0.05});
  bindGridValue(bridge, &slider, counted(model.fraction));
  bindGridValue(bridge, &stepper, counted(model.fraction));
  // The slider holds a step index, not the setting: 0.50 / 0.05 = 10. Binding shows the current
  // value at once, before the queue runs.
  EXPECT_EQ(slider.value(), 10);
  EXPECT_EQ(stepper.text(), "0.50");

  model.fraction.set(0.33);  // off the grid: shown at the nearest step, never rewritten
  queue.runUntilIdle();
  // 0.33 / 0.05 = 6.6, which rounds to step 7.
  EXPECT_EQ(slider.value(), 7);
  EXPECT_EQ(writes, 0);

  slider.triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // One step on from the shown step 7 is step 8, so 0.4 is written, not 0.33 + 0.05. The write is
  // immediate, while the other control follows only once the queue has run.
  EXPECT_EQ(model.fraction.peek(), 0.4);
  queue.runUntilIdle();
  EXPECT_EQ(stepper.text(), "0.40") << "the stepper follows the slider";

  // From step 8, twenty more would be 28; the stepper stops at its last step, 20.
  stepper.stepBy(20);
  EXPECT_EQ(model.fraction.peek(), 1.0) << "the stepper cannot pass the top";
  stepper.stepUp();
  EXPECT_EQ(stepper.value(), stepper.maximum());
  queue.runUntilIdle();
  EXPECT_EQ(slider.value(), slider.maximum());
  // The slider's step and the jump to the top make two writes; stepping up at the maximum adds
  // none.
  EXPECT_EQ(writes, 2);
}

TEST_F(ControlsFixture, PickersAndTogglesWriteOnlyTheWritersChoice) {
  SegmentedPicker segments;
  segments.setLabel("Appearance");
  segments.setSegments({"System", "Light", "Dark"});
  MenuPicker menu;
  menu.setItems({"One", "Two"});
  menu.pickerMenu()->addSeparator();
  QAction* command = menu.pickerMenu()->addAction("Choose…");
  Toggle toggle("Window Transparency");
  // Both pickers are bound to the same count, so a choice made in one must show up in the other.
  bindSelection(bridge, &segments, countedIndex());
  bindSelection(bridge, &menu, countedIndex());
  bindToggle(bridge, &toggle, counted(model.flag));

  model.count.set(1);
  model.flag.set(true);
  queue.runUntilIdle();
  EXPECT_EQ(segments.selectedIndex(), 1);
  EXPECT_EQ(menu.text(), "Two");
  EXPECT_TRUE(toggle.isChecked());
  EXPECT_EQ(writes, 0);

  segments.segment(2)->click();
  EXPECT_EQ(model.count.peek(), 2);
  menu.setItems({"One", "Two", "Three"});  // a refill keeps the commands below the choices
  // The refill must replace only the choices: the command stays last, and action 0 is again "One".
  EXPECT_EQ(menu.pickerMenu()->actions().back(), command);
  menu.pickerMenu()->actions().at(0)->trigger();
  EXPECT_EQ(model.count.peek(), 0);
  queue.runUntilIdle();
  EXPECT_EQ(segments.selectedIndex(), 0);
  EXPECT_EQ(menu.text(), "One");
  toggle.click();
  EXPECT_FALSE(model.flag.peek());
  // One write each for the segment, the menu item and the toggle. Following the model, refilling
  // the menu and updating the other picker add none.
  EXPECT_EQ(writes, 3);

  segments.setSelectedIndex(-1);
  EXPECT_EQ(segments.selectedIndex(), -1) << "an unknown value selects no segment";
}

TEST_F(ControlsFixture, DisclosureShowsItsContentOnlyWhenOpenAndTheSpinnerTurnsOnlyWhenShown) {
  DisclosureGroup group("Details");
  auto* content = new QWidget;
  group.setContent(content);
  // A child widget counts as visible only when its ancestors are shown too, so without this the
  // closed and open states would look the same.
  group.show();
  EXPECT_FALSE(content->isVisible());
  int changes = 0;
  QObject::connect(&group, &DisclosureGroup::expandedChanged, [&changes](bool) { ++changes; });
  group.header()->click();
  EXPECT_TRUE(group.isExpanded());
  EXPECT_TRUE(content->isVisible());
  // The group is already open, so this must not signal again and the count stays at 1.
  group.setExpanded(true);
  EXPECT_EQ(changes, 1);

  Spinner spinner;
  EXPECT_FALSE(spinner.isAnimating());
  spinner.show();
  EXPECT_TRUE(spinner.isAnimating());
  spinner.hide();
  EXPECT_FALSE(spinner.isAnimating());
}

}  // namespace
}  // namespace wrenloft::platform
