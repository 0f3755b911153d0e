// Popovers: placed centred above their anchor and kept on the screen, with an arrow that points
// at the anchor; closing by itself reports the dismissal and writes a bound flag back, taking it
// down from the model reports nothing; however it closes, the keyboard goes back where it was,
// or to the text when a menu bar held it.

#include "platform/ui/popover.h"

#include <memory>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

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

// The arrow's tip meets the anchor's edge on its centre line, on whichever side the panel opened,
// and the arrow is drawn in the body's own paper and hairline in both looks.
TEST(PopoverTest, TheArrowPointsAtTheAnchorInThePanelsPaperAndHairline) {
  testing::ensureApplication();
  const struct {
    QPoint anchorAt;
    bool dark;
    bool above;
  } cases[] = {
      {QPoint(300, 400), false, true},
      {QPoint(300, 400), true, true},
      {QPoint(20, 2), false, false},  // no room above; near the left edge too
  };
  for (const auto& c : cases) {
    QWidget anchor;
    anchor.setGeometry(QRect(c.anchorAt, QSize(40, 24)));
    anchor.show();
    Popover popover(&anchor, [](QWidget* parent) { return new QLabel("content", parent); }, 200);
    popover.setDark(c.dark);
    popover.setPresented(true);
    ASSERT_TRUE(popover.isPresented());
    const QRect anchorRect(anchor.mapToGlobal(QPoint(0, 0)), anchor.size());
    const QRect window = popover.panel()->geometry();
    const QPoint tip = *popover.arrowTip();
    SCOPED_TRACE(::testing::Message() << "anchor at " << c.anchorAt.x() << "," << c.anchorAt.y() << " dark " << c.dark);
    EXPECT_EQ(tip.x(), anchorRect.left() + anchorRect.width() / 2);
    EXPECT_EQ(tip.y(), c.above ? anchorRect.top() - 1 : anchorRect.bottom() + 1) << "the tip meets the anchor";
    EXPECT_EQ(c.above ? window.bottom() : window.top(), tip.y());

    // The window is cut to body and arrow: the tip is in, the strip beside the arrow is out.
    const QPoint local = tip - window.topLeft();
    const QRegion shape = popover.panel()->mask();
    EXPECT_TRUE(shape.contains(local));
    EXPECT_FALSE(shape.contains(QPoint(local.x() - Popover::kArrowWidth, local.y())));
    EXPECT_FALSE(shape.contains(QPoint(local.x() + Popover::kArrowWidth, local.y())));

    // Inside the arrow, the body's paper; the arrow's edge, the body's hairline on that paper.
    const QImage image = popover.panel()->grab().toImage();
    const int baseRow = c.above ? local.y() - Popover::kArrowGap + 1 : local.y() + Popover::kArrowGap - 1;
    const int bodyRow = c.above ? baseRow - 3 : baseRow + 3;
    const QColor paper = image.pixelColor(window.width() / 2, bodyRow);
    const QColor border = image.pixelColor(0, bodyRow);
    EXPECT_NE(paper, border);
    EXPECT_EQ(image.pixelColor(local.x(), baseRow), paper) << "the arrow opens into the body";
    EXPECT_EQ(image.pixelColor(local.x(), c.above ? baseRow + 2 : baseRow - 2), paper);
    EXPECT_EQ(image.pixelColor(local.x(), local.y()), border) << "the tip";
    int edge = local.x();
    while (shape.contains(QPoint(edge - 1, baseRow))) --edge;
    EXPECT_EQ(image.pixelColor(edge, baseRow), border) << "the arrow's side";
    EXPECT_EQ(image.pixelColor(edge - 1, c.above ? baseRow - 1 : baseRow + 1), border) << "the body's edge beside it";
  }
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

// The writer types in the window, opens the panel (its field takes the keyboard) and closes it
// by itself or from the model: the keys go to the text again without a click.
TEST(PopoverTest, TheKeyboardGoesBackToWhereItWasWhenThePanelCloses) {
  testing::ensureApplication();
  for (const bool byItself : {true, false}) {
    SCOPED_TRACE(byItself ? "closed by itself" : "closed from the model");
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* text = new QLineEdit(&window);
    auto* anchor = new QPushButton("Find", &window);
    column->addWidget(text);
    column->addWidget(anchor);
    window.show();
    window.activateWindow();
    text->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(text->hasFocus());

    QLineEdit* field = nullptr;
    Popover popover(
        anchor,
        [&field](QWidget* parent) {
          field = new QLineEdit(parent);
          return field;
        },
        250);
    popover.setPresented(true);
    // Clicking the anchor, or the panel's own field, took the keyboard.
    anchor->setFocus();
    field->setFocus();
    QApplication::processEvents();
    if (byItself) {
      popover.panel()->close();
    } else {
      popover.setPresented(false);
    }
    QApplication::processEvents();
    EXPECT_TRUE(text->hasFocus()) << "focus is on " << (QApplication::focusWidget() ? "another widget" : "nothing");
  }
}

// A window as a writer has it: a menu bar, a button that only Tab reaches, the text, a notes
// field, and the button the panel belongs to.
struct MenuWindow {
  QWidget window;
  QMenuBar* bar = new QMenuBar(&window);
  QPushButton* side = new QPushButton("Side", &window);
  QPlainTextEdit* text = new QPlainTextEdit(&window);
  QLineEdit* notes = new QLineEdit(&window);
  QPushButton* anchor = new QPushButton("Find", &window);

  MenuWindow() {
    bar->addMenu("&View")->addAction("Zoom In");
    auto* column = new QVBoxLayout(&window);
    column->setMenuBar(bar);
    side->setFocusPolicy(Qt::TabFocus);
    anchor->setFocusPolicy(Qt::TabFocus);
    for (QWidget* widget : {static_cast<QWidget*>(side), static_cast<QWidget*>(text), static_cast<QWidget*>(notes),
                            static_cast<QWidget*>(anchor)}) {
      column->addWidget(widget);
    }
    window.resize(500, 400);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
  }

  QString typed(const QWidget* widget) const {
    return widget == text ? text->toPlainText() : widget == notes ? notes->text() : QString();
  }

  // Alt+V opens the menu; one Escape closes it and leaves the bar in its keyboard mode, holding
  // the keyboard.
  void openAndLeaveMenu() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr) << "Alt+V opened no menu";
    QTest::keyClick(menu, Qt::Key_Escape);
    QApplication::processEvents();
    // The window system hands the window its activation back.
    window.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(bar->hasFocus()) << "the menu bar keeps the keyboard once its menu closed";
  }
};

// The writer leaves a menu with one Escape, then opens a panel and closes it: the keys go back to
// where the writer was working before the menu, not to the menu bar that held the keyboard when
// the panel opened. A panel made once the menu had the keyboard knows no history: the keys go
// where the window puts them by default, its first text (past the button only Tab reaches).
TEST(PopoverTest, AMenuBarHoldingTheKeyboardHandsItBackToTheWorkWhenThePanelCloses) {
  testing::ensureApplication();
  enum class Field { Text, Notes };
  const struct {
    Field workingIn;
    bool byItself;
    bool madeAfterTheMenu;
    Field expected;
    const char* why;
  } cases[] = {
      {Field::Text, true, false, Field::Text, "the text, closed by itself"},
      {Field::Notes, true, false, Field::Notes, "the notes, closed by itself"},
      {Field::Text, false, false, Field::Text, "the text, closed from the model"},
      {Field::Notes, true, true, Field::Text, "made once the menu had the keyboard: the window's text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    MenuWindow w;
    const auto widget = [&w](Field field) -> QWidget* {
      return field == Field::Text ? static_cast<QWidget*>(w.text) : static_cast<QWidget*>(w.notes);
    };
    std::unique_ptr<Popover> popover;
    QLineEdit* field = nullptr;
    const auto makePopover = [&] {
      popover = std::make_unique<Popover>(
          w.anchor,
          [&field](QWidget* parent) {
            field = new QLineEdit(parent);
            return field;
          },
          250);
    };
    if (!c.madeAfterTheMenu) makePopover();
    widget(c.workingIn)->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(widget(c.workingIn)->hasFocus());
    w.openAndLeaveMenu();
    if (c.madeAfterTheMenu) makePopover();

    popover->setPresented(true);
    field->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(field, "lamp");
    if (c.byItself) {
      QTest::keyClick(field, Qt::Key_Escape);
    } else {
      popover->setPresented(false);
    }
    QApplication::processEvents();
    ASSERT_FALSE(popover->isPresented());
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, widget(c.expected)) << "focus is on "
                                         << (focus == w.bar ? "the menu bar" : focus ? "another widget" : "nothing");
    // The next keys land there, as the window system would deliver them.
    if (focus != nullptr) QTest::keyClicks(focus, "ok");
    EXPECT_EQ(w.typed(widget(c.expected)), "ok");
  }
}

}  // namespace
}  // namespace wrenloft::platform
