// The settings sheet and its General and Advanced pages over a real store: captions, which
// controls are enabled, what the controls store, and the sheet's own page switching.

#include <cmath>
#include <limits>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "app/settings_captions.h"
#include "app/settings_view.h"
#include "platform/fs/file_system.h"
#include "app/pixel_contrast.h"
#include "platform/ui/appearance.h"
#include "platform/ui/calm_wheel.h"
#include "platform/ui/icons.h"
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
  // Percentages have to absorb binary error: 0.29 × 100 comes out just under 29, and simply
  // cutting it down would show 28%. Point sizes and pixels lose their fraction towards zero
  // instead, so 13.5 reads 13 and -35.9 reads -35. With full width on, the 760 is not shown, and a
  // NaN margin reads 0.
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
  // With transparency on, 0.999 is the boundary: 0.998 does not count as solid and 0.999 does.
  // With transparency off the opacity does not matter, as 0.8 shows above.
  EXPECT_FALSE(showsSolidWindowCaption(true, 0.998));
  EXPECT_TRUE(showsSolidWindowCaption(true, 0.999));
}

class SettingsViewTest : public testing::SettingsFixture {
 protected:
  SettingsView* open() { return showInSheet(new SettingsView(store(), {&dialogs})); }
  // Searches the current page only. Changing pages can replace its widgets, so pointers from
  // before a selectPage() call must be fetched again.
  template <class T = QWidget>
  T* find(SettingsView* view, const char* name) {
    return view->pageContent()->findChild<T*>(name);
  }
  // The caption just below a control in its section.
  bool hasText(SettingsView* view, const QString& text) {
    // The whole text must match, and a caption that is hidden within the view does not count, so a
    // false result can mean either absent or hidden.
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
  // Set first, so that Done has something to turn off.
  store().isShowingSettings.set(true);
  view->doneButton()->click();
  EXPECT_FALSE(store().isShowingSettings.peek());
  // A new presentation starts on General again.
  EXPECT_EQ(open()->selectedPage(), SettingsPage::general);
}

TEST_F(SettingsViewTest, TheHeadingIsASecondLevelTitleAndEverySidebarRowShowsItsSymbol) {
  SettingsView* view = open();
  QLabel* heading = nullptr;
  for (QLabel* label : view->findChildren<QLabel*>()) {
    if (label->text() == "Settings") heading = label;
  }
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->font().pixelSize(), 17);
  EXPECT_EQ(heading->font().weight(), QFont::DemiBold);

  const platform::Icons icons;
  const QImage image = view->window()->grab().toImage();
  for (SettingsPage page : kAllSettingsPages) {
    const std::string symbol(systemImage(page));
    EXPECT_TRUE(icons.file(symbol).has_value()) << symbol;
    // The symbol sits at the row's leading edge, inside its 12-point padding, before the title.
    QAbstractButton* row = view->sidebarRow(page);
    const QRect area(row->mapTo(view->window(), QPoint(12, 0)), QSize(15, row->height()));
    // Three pixels in is still inside the row's padding, so this is the bare background, whether
    // or not the row is selected.
    const QColor fill = image.pixelColor(row->mapTo(view->window(), QPoint(3, row->height() / 2)));
    EXPECT_GE(testing::strongestContrast(image, area, fill), 3.0) << symbol << ": no symbol drawn";
    // The symbol's area covers 12 to 26 and the gap runs from 28 to 32. A title that starts too
    // early, or a symbol drawn too wide, would raise the contrast there.
    const QRect gap(row->mapTo(view->window(), QPoint(12 + 15 + 1, 0)), QSize(5, row->height()));
    EXPECT_LT(testing::strongestContrast(image, gap, fill), 1.5) << symbol << ": the title starts after the symbol";
  }
}

TEST_F(SettingsViewTest, ALongBackgroundNameIsShortenedInTheMiddleAndWidensNothing) {
  // At 132 characters the name is too long for its caption, and its distinct start and end show
  // which part was cut.
  const std::string name = std::string(120, 'b') + "-the-end.png";
  const std::string path = folder.child(name);
  platform::writeWholeFile(path, "png");
  store().editorBackgroundImagePath.set(path);
  SettingsView* view = open();
  view->selectPage(SettingsPage::advanced);
  settle();
  // The shortening depends on the caption's final width, so pending layout work is run before the
  // text is read.
  QApplication::processEvents();
  auto* caption = find<QLabel>(view, "backgroundFileName");
  ASSERT_NE(caption, nullptr);
  EXPECT_TRUE(caption->text().startsWith("bbbb")) << caption->text().toStdString();
  EXPECT_TRUE(caption->text().endsWith("-the-end.png")) << caption->text().toStdString();
  EXPECT_TRUE(caption->text().contains(QChar(0x2026)));
  EXPECT_TRUE(caption->toolTip().contains(QString::fromStdString(name)));

  // Every control of the page stays inside the page area, the steppers and "Center" included.
  QWidget* viewport = view->findChild<QScrollArea*>()->viewport();
  const QRect shown(QPoint(0, 0), viewport->size());
  for (QAbstractButton* button : view->pageContent()->findChildren<QAbstractButton*>()) {
    // QRect::right() is the last pixel inside, one less than left plus width, which is why the
    // steppers below map width - 1.
    const QRect area(button->mapTo(viewport, QPoint(0, 0)), button->size());
    EXPECT_LE(area.right(), shown.right()) << button->text().toStdString();
  }
  for (platform::Stepper* stepper : view->pageContent()->findChildren<platform::Stepper*>()) {
    EXPECT_LE(stepper->mapTo(viewport, QPoint(stepper->width() - 1, 0)).x(), shown.right());
  }
}

TEST_F(SettingsViewTest, AWheelOverAControlWithoutTheFocusScrollsThePageAndChangesNothing) {
  SettingsView* view = open();
  EXPECT_EQ(view->windowTitle(), "Settings");
  auto* scroll = view->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  std::vector<QWidget*> controls;
  for (QWidget* widget : view->pageContent()->findChildren<QWidget*>()) {
    if (platform::CalmWheel::isValueControl(widget) && widget->isVisibleTo(view)) controls.push_back(widget);
  }
  ASSERT_GE(controls.size(), 5u) << "the General page's sliders, steppers and pop-ups";
  // Sends one event of 120 units per notch, the usual unit of a wheel; negative steps scroll down.
  // The event goes straight to the target, so the real cursor's position plays no part.
  const auto wheel = [](QWidget* target, int steps) {
    const QPointF inside(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(inside, target->mapToGlobal(inside), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  };
  // The snapshot takes the stored defaults together, so a change that one control makes to
  // another's setting would show as well.
  const nlohmann::json before = defaults.snapshot();
  for (QWidget* control : controls) {
    // Three down and two up do not cancel out, so a control that took the wheel would as a rule
    // end on another value and show in the snapshot.
    wheel(control, -3);
    wheel(control, 2);
    settle();
    EXPECT_FALSE(control->hasFocus()) << control->objectName().toStdString() << ": the wheel gave it the focus";
  }
  EXPECT_EQ(defaults.snapshot(), before) << "no setting changed under the wheel";

  // Back to the top, since the wheeling above may have moved the page and a downward wheel at the
  // bottom would change nothing.
  scroll->verticalScrollBar()->setValue(0);
  wheel(controls.front(), -3);
  EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << "the page scrolled instead";

  // A control the writer has chosen takes the wheel as usual.
  auto* opacity = find<platform::StepSlider>(view, "windowOpacity");
  ASSERT_NE(opacity, nullptr);
  // Qt gives the focus only within the active window, so the window is activated first.
  QApplication::setActiveWindow(view->window());
  opacity->setFocus();
  ASSERT_TRUE(opacity->hasFocus());
  const int unwheeled = opacity->value();
  wheel(opacity, -1);
  settle();
  EXPECT_NE(opacity->value(), unwheeled);
}

TEST_F(SettingsViewTest, TheDarkSheetsCheckBoxesSegmentsAndButtonsStandOutFromItsPaper) {
  // The palette belongs to the whole application, so it is kept here and put back at the end for
  // the tests that follow. The dark one is in place before the view is built, so that the view
  // starts out with its colours.
  const QPalette saved = QApplication::palette();
  QApplication::setPalette(platform::Appearance::darkPalette());
  SettingsView* view = showInSheet(new SettingsView(store(), {&dialogs, {}, true}));
  QWidget* window = view->window();
  const QColor paper = view->findChild<QScrollArea*>()->viewport()->palette().color(QPalette::Window);
  // Guards the checks below, which would say little about the dark sheet if its paper were light.
  ASSERT_LT(paper.lightness(), 60);
  const QImage image = window->grab().toImage();
  const auto rectIn = [window](QWidget* widget) { return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()); };

  const QRect shown = rectIn(view->findChild<QScrollArea*>()->viewport());
  int boxes = 0;
  for (QCheckBox* box : view->pageContent()->findChildren<QCheckBox*>()) {
    // Only empty boxes are measured, where the outline alone has to stand out; a box outside the
    // viewport is not in the picture.
    if (!box->isVisibleTo(view) || box->isChecked() || !shown.contains(rectIn(box))) continue;
    ++boxes;
    // The indicator sits at the box's leading edge.
    const QRect area = rectIn(box);
    // At most as wide as the box is tall, so that the title to the right does not add contrast of
    // its own.
    const QRect indicator(area.left(), area.top(), std::min(area.width(), area.height()), area.height());
    EXPECT_GE(testing::strongestContrast(image, indicator, paper), 3.0) << box->text().toStdString();
  }
  // Without this, a page whose boxes were all skipped would pass unmeasured.
  EXPECT_GT(boxes, 0) << "the General page has unchecked boxes";

  auto* appearance = view->pageContent()->findChild<platform::SegmentedPicker*>();
  ASSERT_NE(appearance, nullptr);
  ASSERT_GE(appearance->selectedIndex(), 0);
  const QRect selected = rectIn(appearance->segment(appearance->selectedIndex()));
  // Beside the title, where only the segment's fill shows.
  const QColor fill = image.pixelColor(selected.left() + 3, selected.center().y());
  EXPECT_GE(testing::contrastRatio(fill, paper), 3.0);
  const QRect other = rectIn(appearance->segment(appearance->selectedIndex() == 0 ? 1 : 0));
  EXPECT_GE(testing::contrastRatio(fill, image.pixelColor(other.left() + 3, other.center().y())), 3.0)
      << "the selected segment differs from the others";

  // The Keyboard and Advanced pages' buttons sit on the dark paper as dark buttons.
  for (SettingsPage page : {SettingsPage::keyboard, SettingsPage::advanced}) {
    view->selectPage(page);
    // The picture taken earlier shows the General page, so each page needs a new one.
    const QImage shownPage = window->grab().toImage();
    testing::keepPicture(shownPage, QStringLiteral("dark-settings-page-%1").arg(static_cast<int>(page)));
    int buttons = 0;
    for (auto* button : view->pageContent()->findChildren<QAbstractButton*>()) {
      // Check boxes are buttons to Qt too and were measured above; a button without text has no
      // title whose contrast could be judged.
      if (qobject_cast<QCheckBox*>(button) || !button->isVisibleTo(view) || button->text().isEmpty()) continue;
      const QRect area = rectIn(button);
      if (!shown.contains(area)) continue;
      ++buttons;
      // Inside the border, left of the title.
      const QColor face = shownPage.pixelColor(area.left() + 3, area.center().y());
      EXPECT_LT(face.lightness(), 90) << button->text().toStdString();
      // A disabled button ("Remove" without a background) is dimmed on purpose.
      EXPECT_GE(testing::strongestContrast(shownPage, area.adjusted(4, 4, -4, -4), face), button->isEnabled() ? 4.5 : 2.0)
          << button->text().toStdString();
    }
    EXPECT_GT(buttons, 0) << static_cast<int>(page);
  }
  QApplication::setPalette(saved);
}

TEST_F(SettingsViewTest, WindowAndLineWidthCaptionsFollowTheirSettings) {
  SettingsView* view = open();
  auto* opacity = find<platform::StepSlider>(view, "windowOpacity");
  ASSERT_NE(opacity, nullptr);
  // Position 9 is to be stored as 0.9, the 0.72 + 9 × 0.02 of the captions test. Doubles are
  // compared exactly here, so even an error in the last bit would fail.
  opacity->setValue(9);  // the writer drags to the tenth step
  settle();
  EXPECT_EQ(store().windowOpacity.peek(), 0.9);
  EXPECT_TRUE(hasText(view, "Opacity 90%"));

  store().usesWindowTransparency.set(false);
  settle();
  EXPECT_FALSE(opacity->isEnabled());
  // The 90% is still the stored opacity: turning transparency off disables the slider without
  // overwriting its value.
  EXPECT_TRUE(hasText(view, "Opacity 90%")) << "the opacity shows while the slider is off";
  EXPECT_TRUE(hasText(view, "100% uses the fastest solid window path."));
  store().usesWindowTransparency.set(true);
  // The two values lie on either side of the boundary, so the page must draw it where
  // showsSolidWindowCaption() does.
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
  // The width from before comes back, so switching to full width must not overwrite it.
  EXPECT_TRUE(hasText(view, "760 px"));
}

TEST_F(SettingsViewTest, TheFontMenuNamesChoicesAndStoresPresetsByTheirWords) {
  SettingsView* view = open();
  auto* menu = find<platform::MenuPicker>(view, "fontMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->text(), "System Font");
  EXPECT_EQ(menu->count(), 5);

  // A custom choice holds a PostScript name. With no such font installed, the menu shows that raw
  // name and the page warns about it; the installed DejaVuSans-Bold further down is shown by
  // family and style instead.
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
  // The title and the stored word differ: System Font is stored as newYork. The custom entry
  // leaves the list together with the choice, so the count falls back to five.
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
  // Three letters are enough and no real picture is needed: for Remove to be enabled the file only
  // has to exist.
  platform::writeWholeFile(path, "png");
  store().editorBackgroundImagePath.set(path);
  settle();
  EXPECT_TRUE(remove->isEnabled());
  EXPECT_EQ(name->text(), "editor-background-one.png");
  // Deleting the file changes no setting, so the test leaves the page and returns to make it look
  // at the disk again. The path is still stored, which is why the name stays while Remove is
  // disabled.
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
    // Clicks every button with this title, so that both offsets are centred by the time the two
    // rows are read.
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
  // The stored value must be exactly 1.15, with no rounding error left over from the steps, and
  // the slider's grid must land on the same number.
  EXPECT_EQ(store().editorBackgroundScale.peek(), 1.15);
  EXPECT_EQ(scale->findChild<QLabel*>("value")->text(), "115%");
  EXPECT_EQ(scale->findChild<platform::StepSlider*>()->gridValue(), 1.15);
}

}  // namespace
}  // namespace wrenloft
