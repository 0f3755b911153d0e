// What a screen reader finds in the window's own controls: the bottom bar's buttons, each named
// and listed once in its full and its compact form; the find and timer popovers and the notes
// pane, the banner, the quick-capture panel and the zen-mode display, every control named; the column edges, sliders
// over the column's width that the keys move; and Tab, which goes through every pane in reading order.

#include <QAccessibleValueInterface>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "editor/editor_host.h"
#include "platform/dialogs/testing/fake_dialogs.h"
#include "platform/ui/icons.h"
#include "platform/ui/popover.h"
#include "platform/ui/testing/accessibility_audit.h"
#include "ui/bottom_bar_test_support.h"
#include "ui/button_styles.h"
#include "ui/find_popover.h"
#include "ui/handoff_sync_banner.h"
#include "ui/markdown_formatting_bar.h"
#include "ui/notes_pane.h"
#include "ui/pane_resize_handle.h"
#include "ui/quick_capture_panel.h"
#include "ui/surface_test_support.h"
#include "ui/writer_bottom_bar.h"
#include "ui/writing_stats_control.h"
#include "ui/writing_timer_control.h"
#include "ui/zen_mode_status_hud.h"

namespace wrenloft::testing {
namespace {

using platform::auditAccessibility;

// The bottom bar's controls in order, its notes button titled `notes`.
std::vector<std::string> bottomBarNames(const char* notes) {
  return {"Body",
          "List",
          "Quote",
          "Bold",
          "Italic",
          "Strikethrough",
          "Link",
          "Code",
          "Code Block",
          "Table",
          "Footnote",
          "Horizontal Rule",
          "Insert Marker (%%)",
          "Find",
          "Writing Timer",
          "Zen Mode",
          notes,
          "Repeats",
          "Show Preview",
          "Wrenloft Browser",
          "Ambient Focus",
          "Switch to Dark Mode",
          "Settings",
          "0 Words"};
}

std::vector<std::string> names(const platform::AccessibilityAudit& audit) {
  std::vector<std::string> all;
  for (const platform::AccessibleControl& c : audit.controls) all.push_back(c.name.toStdString());
  return all;
}

std::string problems(const platform::AccessibilityAudit& audit) {
  std::string all;
  for (const std::string& p : audit.problems) all += p + "\n";
  return all;
}

TEST(ControlsAccessibilityTest, TheBottomBarsButtonsAreNamedAndListedOnceInEitherForm) {
  BarFixture f;
  WriterBottomBar bar(*f.store, f.services());
  bar.show();
  const std::vector<std::string> expected = bottomBarNames("Notes");
  for (int width : {1300, 1000, 800}) {
    SCOPED_TRACE(width);
    bar.resize(width, WriterBottomBar::kHeight);
    f.settle();
    const platform::AccessibilityAudit audit = auditAccessibility(&bar);
    EXPECT_EQ(problems(audit), "");
    EXPECT_EQ(names(audit), expected) << (bar.formattingBar().isCompact() ? "compact" : "full");
    for (const platform::AccessibleControl& c : audit.controls)
      EXPECT_EQ(c.role, QAccessible::PushButton) << c.name.toStdString();
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&bar)->role(), QAccessible::ToolBar);
  // A pressed button through the interface does what a click does.
  QAccessibleInterface* notes = QAccessible::queryAccessibleInterface(&bar.button(WriterBottomBar::Button::notes));
  notes->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  f.settle();
  EXPECT_TRUE(f.store->isShowingNotes.peek());
  EXPECT_EQ(notes->text(QAccessible::Name), "Close Notes");
}

TEST(ControlsAccessibilityTest, PopoversPanesAndPanelsNameEveryControl) {
  BarFixture f;
  WriterBottomBar bar(*f.store, f.services());
  bar.resize(1300, WriterBottomBar::kHeight);
  bar.show();
  SurfaceFixture s;
  NotesPane notes(*s.store, s.harness.queue);
  notes.show();
  HandoffSyncBanner banner({[] {}, [] {}, [] {}, [] {}});
  WrenloftHandoffPrompt conflict;
  conflict.sidecar.deviceName = u"Studio";
  conflict.isConflict = true;
  banner.setPrompt(conflict);
  banner.show();
  platform::FakeDialogs dialogs;
  platform::Icons icons;
  QuickCapturePanelWindow capture{dialogs, icons};
  capture.resetContent({.submit = [](const std::u16string&, QuickCaptureDestination) { return true; }, .close = [] {}});
  capture.show();
  ZenModeStatusHUD zen(*f.store, f.services());
  zen.show();
  struct Case {
    const char* name;
    std::function<QWidget*()> open;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"find",
       [&] {
         f.store->showFind();
         f.settle();
         return static_cast<QWidget*>(bar.findPanel());
       },
       {"Clear Find", "Search document", "Replace", "Previous Match", "Next Match"}},
      {"timer",
       [&] {
         bar.timer().click();
         f.settle();
         return bar.timer().popover().content();
       },
       {"Start Timer", "Reset Timer", "Enable Alarm", "Start Alarm", "Reset Alarm", "5 minutes", "10 minutes",
        "15 minutes", "25 minutes", "30 minutes", "45 minutes", "60 minutes", "Custom"}},
      {"notes",
       [&] { return static_cast<QWidget*>(&notes); },
       {"Decrease notes text size", "Increase notes text size", "Close Notes", "Notes"}},
      {"banner",
       [&] { return static_cast<QWidget*>(&banner); },
       {"Details", "Save Local Copy", "Keep Current Draft", "Load Newer Draft"}},
      {"quick capture",
       [&] { return static_cast<QWidget*>(&capture); },
       {"Editor", "Notes", "Close", "Write Anywhere", "Send"}},
      {"zen mode", [&] { return static_cast<QWidget*>(&zen); }, {"Exit Zen Mode", "Writing Timer", "0 Words"}},
  };
  for (const Case& c : cases) {
    QWidget* root = c.open();
    ASSERT_NE(root, nullptr) << c.name;
    const platform::AccessibilityAudit audit = auditAccessibility(root);
    EXPECT_EQ(problems(audit), "") << c.name;
    EXPECT_EQ(names(audit), c.expected) << c.name;
  }
}

// The edge of a column on either side: a slider whose value is the column's width, set through
// the interface or the keys, always within its bounds.
TEST(ControlsAccessibilityTest, AColumnsEdgeIsASliderOverItsWidth) {
  surfaceTestApplication();
  struct Case {
    bool leftColumn;
    int key;
    double from, expected;
  };
  const std::vector<Case> cases = {
      {true, Qt::Key_Right, 400, 410},  {true, Qt::Key_Left, 400, 390}, {false, Qt::Key_Left, 400, 410},
      {false, Qt::Key_Right, 400, 390}, {true, Qt::Key_Up, 400, 410},   {false, Qt::Key_PageDown, 400, 350},
      {true, Qt::Key_Home, 400, 320},   {false, Qt::Key_End, 400, 720}, {true, Qt::Key_Left, 322, 320},
  };
  for (const Case& c : cases) {
    double width = c.from;
    PaneResizeHandle handle(
        c.leftColumn, 320, 720, [&] { return width; }, [&](double w) { width = w; },
        QStringLiteral("Drag to resize Notes"));
    handle.resize(PaneResizeHandle::kWidth, 400);
    handle.show();
    handle.setFocus();
    QTest::keyClick(&handle, Qt::Key(c.key));
    EXPECT_EQ(width, c.expected) << (c.leftColumn ? "left column, key " : "right column, key ") << c.key;
  }
  double width = 400;
  PaneResizeHandle handle(
      false, 280, 760, [&] { return width; }, [&](double w) { width = w; },
      QStringLiteral("Drag to resize Wrenloft Browser"));
  QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(&handle);
  EXPECT_EQ(slider->role(), QAccessible::Slider);
  EXPECT_EQ(slider->text(QAccessible::Name), "Drag to resize Wrenloft Browser");
  EXPECT_TRUE(slider->state().focusable);
  QAccessibleValueInterface* value = slider->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->currentValue().toDouble(), 400);
  EXPECT_EQ(value->minimumValue().toDouble(), 280);
  EXPECT_EQ(value->maximumValue().toDouble(), 760);
  value->setCurrentValue(900);
  EXPECT_EQ(width, 760);
}

// Tab from the first control of the left column reaches every pane's controls in reading order and
// comes round again; the editor, where Tab types, is left with Ctrl+Tab, for the next pane (past
// the edge between them). A control a pane makes after the window's first layout (a rebuilt card)
// keeps its place in its pane.
TEST(ControlsAccessibilityTest, TabGoesThroughEveryPaneInReadingOrder) {
  WriterSurface::PaneFactories panes;
  panes.bottomBar = [](WrenloftStore& store, QWidget* parent) -> QWidget* {
    return new WriterBottomBar(store, {store.environment().mainQueue, nullptr, {}}, parent);
  };
  QWidget* column = nullptr;
  panes.browser = [&](WrenloftStore&, QWidget* parent) {
    column = new QWidget(parent);
    for (const char* title : {"First in the column", "Second in the column"}) {
      (new QPushButton(title, column))->move(0, title[0] == 'F' ? 0 : 40);
    }
    return column;
  };
  SurfaceFixture s(true, panes);
  s.surface->setWindowTitle("Draft.md");
  s.store->isShowingNotes.set(true);
  s.store->isShowingWeb.set(true);
  s.settle();
  ASSERT_NE(column, nullptr);
  auto* late = new QPushButton("Made later in the column", column);
  late->move(0, 80);
  late->show();
  s.settle();

  QWidget* window = s.surface.get();
  auto focusName = [window] {
    QWidget* w = window->focusWidget();
    return w ? QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).toStdString() : std::string();
  };
  auto tab = [window] {
    QWidget* w = window->focusWidget();
    if (!w) return;
    // Tab types in a text; Ctrl+Tab leaves it.
    const bool text = QAccessible::queryAccessibleInterface(w)->role() == QAccessible::EditableText;
    QTest::keyClick(w, Qt::Key_Tab, text ? Qt::ControlModifier : Qt::NoModifier);
  };
  auto* left = dynamic_cast<NotesPane*>(s.surface->leftPane());
  ASSERT_NE(left, nullptr);
  ASSERT_NE(s.surface->leftHandle(), nullptr);
  std::vector<std::string> visited;
  s.surface->leftHandle()->setFocus(Qt::TabFocusReason);
  // Round until a control comes again: from the notes' own text, Ctrl+Tab goes on to the
  // manuscript, the next pane.
  std::vector<QWidget*> stops;
  for (int i = 0; i < 40 && std::find(stops.begin(), stops.end(), window->focusWidget()) == stops.end(); ++i) {
    stops.push_back(window->focusWidget());
    visited.push_back(focusName());
    tab();
  }
  EXPECT_EQ(focusName(), "Draft.md");
  std::vector<std::string> expected = {"Drag to resize Notes",
                                       "Draft.md",
                                       "First in the column",
                                       "Second in the column",
                                       "Made later in the column"};
  for (const std::string& name : bottomBarNames("Close Notes")) expected.push_back(name);
  for (const char* name : {"Decrease notes text size", "Increase notes text size", "Close Notes", "Notes"}) {
    expected.push_back(name);
  }
  EXPECT_EQ(visited, expected);
  // Shift+Tab goes back the same way, the column's edge included.
  s.surface->leftHandle()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(window->focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(focusName(), "Notes");
  column->findChild<QPushButton*>()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(window->focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(focusName(), "Drag to resize Wrenloft Browser");

  // Ctrl+Tab goes round the panes, from any control of one to the first of the next, and back
  // into the text; Ctrl+Shift+Tab goes round the other way.
  auto ring = [&](bool forward) {
    s.surface->editorHost()->textView()->setFocus(Qt::OtherFocusReason);
    std::vector<std::string> stops = {focusName()};
    for (int i = 0; i < 10 && (stops.size() < 2 || stops.back() != stops.front()); ++i) {
      QWidget* w = window->focusWidget();
      if (!w) break;
      QTest::keyClick(w, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                      forward ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
      stops.push_back(focusName());
    }
    return stops;
  };
  const std::string firstOfTheBar = bottomBarNames("Close Notes").front();
  EXPECT_EQ(ring(true), (std::vector<std::string>{"Draft.md", "First in the column", firstOfTheBar,
                                                  "Decrease notes text size", "Draft.md"}));
  EXPECT_EQ(ring(false), (std::vector<std::string>{"Draft.md", "Decrease notes text size", firstOfTheBar,
                                                   "First in the column", "Draft.md"}));
  // From the middle of a pane, the next pane's first control.
  late->setFocus(Qt::TabFocusReason);
  QTest::keyClick(late, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(focusName(), firstOfTheBar);
}

}  // namespace
}  // namespace wrenloft::testing
