// The settings sheet and its General and Advanced pages over a real store: captions, which
// controls are enabled, what the controls store, and the sheet's own page switching.

#include <cmath>
#include <limits>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include "app/settings_captions.h"
#include "app/settings_view.h"
#include "platform/fs/file_system.h"
#include "platform/ui/kit/controls.h"
#include "settings_test_support.h"

namespace wrenloft {
namespace {

TEST(SettingsCaptionsTest, WholeNumbersReadAsTheStepsTheyStandFor) {
  struct Case {
    std::u16string caption;
    std::u16string expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {opacityCaption(0.72), u"Opacity 72%"},
      {opacityCaption(0.72 + 9 * 0.02), u"Opacity 90%"},
      {percentValueText(1.15), u"115%"},  // 114.999… in binary
      {percentValueText(0.1), u"10%"},
      {percentValueText(0.29), u"29%"},
      {fontSizeCaption(13.5), u"13 pt"},
      {pixelValueText(-35.9), u"-35 px"},
      {pixelValueText(0), u"0 px"},
      {lineWidthCaption(true, 760), u"Full window width"},
      {lineWidthCaption(false, 760), u"760 px"},
      {horizontalMarginCaption(48), u"Horizontal 48 px"},
      {verticalMarginCaption(nan), u"Vertical 0 px"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.caption, c.expected);

  EXPECT_TRUE(showsSolidWindowCaption(false, 0.8)) << "transparency off";
  EXPECT_FALSE(showsSolidWindowCaption(true, 0.998));
  EXPECT_TRUE(showsSolidWindowCaption(true, 0.999));
}

class SettingsViewTest : public testing::SettingsFixture {
 protected:
  SettingsView* open() { return showInSheet(new SettingsView(store(), {&dialogs})); }
  template <class T = QWidget>
  T* find(SettingsView* view, const char* name) {
    return view->pageContent()->findChild<T*>(name);
  }
  // The caption just below a control in its section.
  bool hasText(SettingsView* view, const QString& text) {
    for (QLabel* label : view->pageContent()->findChildren<QLabel*>()) {
      if (label->text() == text && label->isVisibleTo(view)) return true;
    }
    return false;
  }
};

TEST_F(SettingsViewTest, OpensOnGeneralAndSwitchesPagesFromTheSidebar) {
  SettingsView* view = open();
  EXPECT_EQ(view->size(), QSize(760, 680));
  EXPECT_EQ(view->selectedPage(), SettingsPage::general);
  EXPECT_TRUE(view->doneButton()->isDefault());
  view->sidebarRow(SettingsPage::advanced)->click();
  EXPECT_EQ(view->selectedPage(), SettingsPage::advanced);
  for (SettingsPage page : kAllSettingsPages) {
    EXPECT_EQ(view->sidebarRow(page)->isChecked(), page == SettingsPage::advanced);
  }
  store().isShowingSettings.set(true);
  view->doneButton()->click();
  EXPECT_FALSE(store().isShowingSettings.peek());
  // A new presentation starts on General again.
  EXPECT_EQ(open()->selectedPage(), SettingsPage::general);
}

TEST_F(SettingsViewTest, WindowAndLineWidthCaptionsFollowTheirSettings) {
  SettingsView* view = open();
  auto* opacity = find<platform::StepSlider>(view, "windowOpacity");
  ASSERT_NE(opacity, nullptr);
  opacity->setValue(9);  // the writer drags to the tenth step
  settle();
  EXPECT_EQ(store().windowOpacity.peek(), 0.9);
  EXPECT_TRUE(hasText(view, "Opacity 90%"));

  store().usesWindowTransparency.set(false);
  settle();
  EXPECT_FALSE(opacity->isEnabled());
  EXPECT_TRUE(hasText(view, "Opacity 90%")) << "the opacity shows while the slider is off";
  EXPECT_TRUE(hasText(view, "100% uses the fastest solid window path."));
  store().usesWindowTransparency.set(true);
  for (double value : {0.998, 0.999}) {
    store().windowOpacity.set(value);
    settle();
    EXPECT_EQ(hasText(view, "100% uses the fastest solid window path."), value >= 0.999) << value;
  }

  auto* width = find<platform::StepSlider>(view, "editorLineWidth");
  store().editorUsesFullWidth.set(true);
  settle();
  EXPECT_FALSE(width->isEnabled());
  EXPECT_TRUE(hasText(view, "Full window width"));
  store().editorUsesFullWidth.set(false);
  settle();
  EXPECT_TRUE(hasText(view, "760 px"));
}

TEST_F(SettingsViewTest, TheFontMenuNamesChoicesAndStoresPresetsByTheirWords) {
  SettingsView* view = open();
  auto* menu = find<platform::MenuPicker>(view, "fontMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->text(), "System Font");
  EXPECT_EQ(menu->count(), 5);

  store().editorFontChoice.set(EditorFontChoice::custom(u"NoSuchFont-Regular"));
  settle();
  EXPECT_EQ(menu->text(), "NoSuchFont-Regular");
  EXPECT_EQ(menu->count(), 6) << "the custom choice is listed below the presets";
  EXPECT_TRUE(hasText(view, QString::fromUtf8("This font isn\u2019t installed. Using System Font until you choose "
                                              "another font.")));

  store().editorFontChoice.set(EditorFontChoice::custom(u"DejaVuSans-Bold"));
  settle();
  EXPECT_EQ(menu->text(), "DejaVu Sans Bold");

  menu->pickerMenu()->actions().at(0)->trigger();  // "System Font"
  settle();
  EXPECT_EQ(store().editorFontChoice.peek().text(), u"newYork");
  EXPECT_EQ(menu->count(), 5);
}

TEST_F(SettingsViewTest, TheBackgroundPageFollowsTheFileAndCentres) {
  SettingsView* view = open();
  view->selectPage(SettingsPage::advanced);
  auto* remove = find<QAbstractButton>(view, "removeBackground");
  auto* name = find<QLabel>(view, "backgroundFileName");
  EXPECT_EQ(name->text(), "No editor background selected.");
  EXPECT_FALSE(remove->isEnabled());

  const std::string path = folder.child("editor-background-one.png");
  platform::writeWholeFile(path, "png");
  store().editorBackgroundImagePath.set(path);
  settle();
  EXPECT_TRUE(remove->isEnabled());
  EXPECT_EQ(name->text(), "editor-background-one.png");
  files->remove(path);
  view->selectPage(SettingsPage::general);
  view->selectPage(SettingsPage::advanced);
  remove = find<QAbstractButton>(view, "removeBackground");
  EXPECT_FALSE(remove->isEnabled()) << "a deleted copy disables Remove";
  EXPECT_EQ(find<QLabel>(view, "backgroundFileName")->text(), "editor-background-one.png");

  store().editorBackgroundOffsetX.set(35);
  store().editorBackgroundOffsetY.set(-120);
  settle();
  for (QAbstractButton* button : view->pageContent()->findChildren<QAbstractButton*>()) {
    if (button->text() == "Center") button->click();
  }
  settle();
  for (const char* row : {"backgroundOffsetX", "backgroundOffsetY"}) {
    EXPECT_EQ(find<QWidget>(view, row)->findChild<QLabel*>("value")->text(), "0 px") << row;
  }
  EXPECT_EQ(store().editorBackgroundOffsetX.peek(), 0);

  // The slider and the stepper of a row move together on the row's grid.
  QWidget* scale = find<QWidget>(view, "backgroundScale");
  scale->findChild<platform::Stepper*>()->stepBy(3);
  settle();
  EXPECT_EQ(store().editorBackgroundScale.peek(), 1.15);
  EXPECT_EQ(scale->findChild<QLabel*>("value")->text(), "115%");
  EXPECT_EQ(scale->findChild<platform::StepSlider*>()->gridValue(), 1.15);
}

}  // namespace
}  // namespace wrenloft
