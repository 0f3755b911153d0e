// Selecting and copying the text of the Markdown view: by mouse, Shift-click and the keys, across
// blocks whose layouts come and go with scrolling.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/markdown/qt/markdown_view.h"
#include "platform/text/qt/scroll_view.h"

namespace wrenloft::platform {
namespace {

QApplication& app() {
  static int argc = 1;
  static char name[] = "wl_platform_markdown_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

struct WithApplication {
  WithApplication() { app(); }
};

// A view in a window of its own, showing `markdown`.
struct Shown : WithApplication {
  explicit Shown(const std::u16string& markdown, QSize size = {600, 400}) {
    view = new MarkdownView(scroll);
    view->setInsets({20, 20, 20, 20});
    view->setDocument(std::make_shared<const MarkdownDocument>(parseMarkdownDocument(markdown)));
    scroll.resize(size);
    scroll.show();
    QApplication::setActiveWindow(&scroll);
    QCoreApplication::processEvents();
    view->layoutVisibleBlocks();
  }
  // A point of the view (its coordinates are the viewport's) at document point `at`.
  QPoint inView(QPointF at) const {
    const Rect visible = scroll.clipView().bounds();
    return (at - QPointF(visible.x(), visible.y())).toPoint();
  }
  void mouse(QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF point = inView(at);
    QMouseEvent event(type, point, view->mapToGlobal(point), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
    QApplication::sendEvent(view, &event);
  }
  void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    mouse(QEvent::MouseButtonPress, from, modifiers);
    mouse(QEvent::MouseMove, (from + to) / 2, modifiers);
    mouse(QEvent::MouseMove, to, modifiers);
    mouse(QEvent::MouseButtonRelease, to, modifiers);
  }
  // Left of a block's first line, and beyond the end of its first line.
  QPointF startOf(std::size_t block) { return {view->blockFrame(block).x() - 10, view->blockFrame(block).y() + 3}; }
  QPointF endOfFirstLine(std::size_t block) {
    const Rect frame = view->blockFrame(block);
    return {frame.maxX() + 5, frame.y() + 3};
  }

  ScrollView scroll;
  MarkdownView* view = nullptr;
};

constexpr char16_t kSample[] =
    u"# Title\n\nFirst *paragraph* with `code`.\n\n[Wrenloft](https://wrenloft.example)\n\n- one\n- two\n\n"
    u"| A | B |\n|---|---|\n| 1 | 2 |\n\n```\nlet x = 1\n```\n\n---\n\nLast words.\n";

TEST(MarkdownViewSelection, TheKeysSelectAndCopyEveryBlockAsPlainTextBeforeAnyShortcutOfTheirs) {
  Shown shown(kSample);
  // An application shortcut on the same key, as the menus hold one, does not take it.
  QAction menuCopy;
  menuCopy.setShortcut(QKeySequence::Copy);
  menuCopy.setShortcutContext(Qt::ApplicationShortcut);
  shown.scroll.addAction(&menuCopy);
  int menuCopies = 0;
  QObject::connect(&menuCopy, &QAction::triggered, [&] { ++menuCopies; });
  shown.view->setFocus();
  QApplication::clipboard()->setText(QStringLiteral("before"));

  QTest::keyClick(shown.view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before")) << "nothing selected, nothing copied";
  QTest::keyClick(shown.view, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(shown.view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(menuCopies, 0);
  EXPECT_EQ(QApplication::clipboard()->text().toStdU16String(),
            u"Title\n\nFirst paragraph with code.\n\nWrenloft\n\none\ntwo\n\nA\tB\n1\t2\n\nlet x = 1\n\nLast words.");
}

TEST(MarkdownViewSelection, DraggingSelectsAcrossBlocksAndAClickFollowsALinkInstead) {
  Shown shown(kSample);
  std::u16string followed;
  shown.view->setLinkHandler([&](const std::u16string& url) { followed = url; });

  shown.drag(shown.startOf(0), shown.endOfFirstLine(1));
  EXPECT_EQ(shown.view->selectedText(), QStringLiteral("Title\n\nFirst paragraph with code."));
  // Shift-click moves where the drag ended and keeps where it began.
  shown.mouse(QEvent::MouseButtonPress, shown.endOfFirstLine(0), Qt::ShiftModifier);
  shown.mouse(QEvent::MouseButtonRelease, shown.endOfFirstLine(0), Qt::ShiftModifier);
  EXPECT_EQ(shown.view->selectedText(), QStringLiteral("Title"));
  // Dragging backwards selects the same text as forwards.
  shown.drag(shown.endOfFirstLine(1), shown.startOf(0));
  EXPECT_EQ(shown.view->selectedText(), QStringLiteral("Title\n\nFirst paragraph with code."));
  // From the first table cell to the second row's second.
  shown.drag(shown.startOf(5), {shown.view->blockFrame(5).maxX() - 4, shown.view->blockFrame(5).maxY() - 4});
  EXPECT_EQ(shown.view->selectedText(), QStringLiteral("A\tB\n1\t2"));
  EXPECT_TRUE(followed.empty());

  const Rect link = shown.view->blockFrame(2);
  const QPointF onLink(link.x() + 4, link.y() + 4);
  shown.mouse(QEvent::MouseButtonPress, onLink);
  shown.mouse(QEvent::MouseButtonRelease, onLink);
  EXPECT_EQ(followed, u"https://wrenloft.example");
  EXPECT_FALSE(shown.view->hasSelection()) << "a click clears the selection";
}

TEST(MarkdownViewSelection, ASelectionOutlivesTheLayoutsScrollingDropsAndANewDocumentClearsIt) {
  std::u16string markdown;
  for (int i = 0; i < 400; ++i) markdown += u"Paragraph number " + std::u16string(1, u'a' + i % 26) + u".\n\n";
  Shown shown(markdown, {400, 200});
  shown.drag(shown.startOf(0), shown.endOfFirstLine(1));
  ASSERT_EQ(shown.view->selectedText(), QStringLiteral("Paragraph number a.\n\nParagraph number b."));
  QScrollBar* bar = shown.scroll.verticalScrollBar();
  bar->setValue(bar->maximum());
  QCoreApplication::processEvents();
  shown.view->grab();  // paints the far end with the selection's blocks laid out no longer
  EXPECT_EQ(shown.view->selectedText(), QStringLiteral("Paragraph number a.\n\nParagraph number b."));
  // Shift-click at the end of the document extends the selection over every block in between.
  const Rect last = shown.view->blockFrame(399);
  shown.mouse(QEvent::MouseButtonPress, {last.maxX() + 5, last.maxY() - 2}, Qt::ShiftModifier);
  shown.mouse(QEvent::MouseButtonRelease, {last.maxX() + 5, last.maxY() - 2}, Qt::ShiftModifier);
  const QString all = shown.view->selectedText();
  EXPECT_EQ(all.count(QStringLiteral("Paragraph number")), 400);
  EXPECT_TRUE(all.endsWith(QStringLiteral("Paragraph number j."))) << all.right(30).toStdString();

  shown.view->setDocument(std::make_shared<const MarkdownDocument>(parseMarkdownDocument(u"Short.")));
  EXPECT_FALSE(shown.view->hasSelection());
  EXPECT_TRUE(shown.view->selectedText().isEmpty());
}

// Each block of prose is set from the start its text gives: Hebrew and Arabic ones from the right
// edge of the column, English ones from the left; code stays as written. Read from the pixels.
TEST(MarkdownViewDirection, RightToLeftBlocksStartAtTheRightEdge) {
  struct Case {
    const char* name;
    bool rightToLeft;
  };
  const std::vector<Case> cases = {
      {"English", false}, {"Hebrew", true},          {"a Hebrew heading", true},
      {"Arabic", true},   {"a Hebrew list item", true}, {"code", false}};
  Shown shown(u"The keeper climbed.\n\n\u05D4\u05E9\u05D5\u05DE\u05E8 \u05E2\u05DC\u05D4.\n\n"
              u"## \u05E4\u05E8\u05E7 \u05E9\u05E0\u05D9\n\n"
              u"\u0635\u0639\u062F \u0627\u0644\u062D\u0627\u0631\u0633.\n\n- \u05E4\u05E8\u05D9\u05D8\n\n```\n\u05E9\u05DC\u05D5\u05DD\n```\n");
  const QImage image = shown.view->grab().toImage();
  const QRgb paper = image.pixel(2, 2);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const Rect frame = shown.view->blockFrame(i);
    int inkLeft = image.width();
    int inkRight = -1;
    for (int y = static_cast<int>(frame.y()); y < static_cast<int>(frame.maxY()) && y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (std::abs(qGray(p) - qGray(paper)) < 90) continue;
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
      }
    }
    ASSERT_GE(inkRight, 0) << "the block shows no ink";
    if (c.rightToLeft) {
      // A list item's marker is on its right, where the column ends.
      EXPECT_NEAR(inkRight, frame.maxX(), 3.0);
      EXPECT_GT(inkLeft, frame.x() + 150);
    } else {
      EXPECT_LT(inkLeft, frame.x() + 40);
      EXPECT_LT(inkRight, frame.x() + 250);
    }
  }
}

}  // namespace
}  // namespace wrenloft::platform
