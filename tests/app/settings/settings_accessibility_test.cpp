// What a screen reader finds in the settings sheet: the sidebar as page tabs, every control of
// every page named, the appearance segments as exclusive choices, sliders read and set in their
// own units, and each shortcut row's field and switches named after its command.

#include <QAbstractButton>
#include <QAccessibleValueInterface>

#include <gtest/gtest.h>

#include "app/settings_view.h"
#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/ui/kit/controls.h"
#include "platform/ui/testing/accessibility_audit.h"
#include "settings_test_support.h"

namespace wrenloft {
namespace {

class SettingsAccessibility : public testing::SettingsFixture {
 protected:
  SettingsView* open() { return showInSheet(new SettingsView(store(), {&dialogs})); }
  platform::FakeDialogs dialogs;
};

// The interface belongs to Qt's accessibility cache, so callers must not delete it.
QAccessibleInterface* accessible(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

TEST_F(SettingsAccessibility, EveryPageNamesEveryControl) {
  SettingsView* view = open();
  // Pages are opened through their sidebar rows, so each audit runs on that page's controls while
  // its own tab is the selected one.
  for (SettingsPage page : kAllSettingsPages) {
    view->sidebarRow(page)->click();
    settle();
    const platform::AccessibilityAudit audit = platform::auditAccessibility(view);
    // Joined into one string, so that a failure prints every problem of the page at once.
    std::string problems;
    for (const std::string& p : audit.problems) problems += p + "\n";
    EXPECT_EQ(problems, "") << "page " << int(page);
    QAccessibleInterface* tab = accessible(view->sidebarRow(page));
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_TRUE(tab->state().selected);
    EXPECT_EQ(tab->parent()->role(), QAccessible::PageTabList);
  }
  // The loop leaves the last of kAllSettingsPages open, so the keyboard page is selected again
  // before its field names are read.
  view->sidebarRow(SettingsPage::keyboard)->click();
  settle();
  const platform::AccessibilityAudit keys = platform::auditAccessibility(view);
  EXPECT_EQ(keys.named("Bold Key").size(), 1u) << "a shortcut's field is named after its command";
}

TEST_F(SettingsAccessibility, SegmentsAreChoicesAndSlidersSpeakTheirSettingsUnits) {
  SettingsView* view = open();
  auto* appearance = view->pageContent()->findChild<platform::SegmentedPicker*>("appearance");
  ASSERT_NE(appearance, nullptr);
  for (int i = 0; i < appearance->count(); ++i) {
    QAccessibleInterface* segment = accessible(appearance->segment(i));
    EXPECT_EQ(segment->role(), QAccessible::RadioButton);
    // Compared with the selected index, so the chosen segment must report itself as checked and
    // the others must not.
    EXPECT_EQ(segment->state().checked, i == appearance->selectedIndex());
  }
  // The segments' accessible parent carries the name of the setting they choose.
  EXPECT_EQ(accessible(appearance->segment(0))->parent()->text(QAccessible::Name), "Appearance");

  auto* size = view->pageContent()->findChild<platform::StepSlider*>("editorFontSize");
  ASSERT_NE(size, nullptr);
  QAccessibleInterface* slider = accessible(size);
  EXPECT_EQ(slider->role(), QAccessible::Slider);
  EXPECT_EQ(slider->text(QAccessible::Name), "Editor Text Size");
  QAccessibleValueInterface* value = slider->valueInterface();
  ASSERT_NE(value, nullptr);
  // The interface has to give the text size itself, from 12 to 72, and not a count of the slider's
  // steps.
  EXPECT_EQ(value->currentValue().toDouble(), store().editorFontSize.peek());
  EXPECT_EQ(value->minimumValue().toDouble(), 12);
  EXPECT_EQ(value->maximumValue().toDouble(), 72);
  // Takes the route of a screen reader's own change: through the interface to the slider, and by
  // the end of settle() to the store.
  value->setCurrentValue(20);
  settle();
  EXPECT_EQ(store().editorFontSize.peek(), 20) << "a reader's value reaches the setting";
}

}  // namespace
}  // namespace wrenloft
