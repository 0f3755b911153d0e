// Where a top-level window lands: centred in its screen's available area without a frame of its
// own, moved inside that area with one that lies partly off it.

#include "platform/ui/qt_window_facade.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include "platform/text/qt/test_application.h"

namespace wrenloft::platform {
namespace {

void settle() {
  for (int i = 0; i < 6; ++i) QApplication::processEvents();
}

TEST(WindowPlacementTest, TheWholeFrameLiesInsideTheAvailableArea) {
  testApplication();
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // Where the frame (decorations included) must end up, given the frame as the window shows it.
  enum class Expect { centred, unmoved, onTopEdge, inBottomRightCorner, inTopLeftCorner };
  struct Case {
    const char* name;
    std::optional<QRect> frame;  // what is set (the content's rectangle); none: never given one
    QSize size;
    Expect expect;
  };
  const QSize size(available.width() / 2, available.height() / 2);
  const Case cases[] = {
      {"no frame of its own", std::nullopt, size, Expect::centred},
      {"above the top edge", QRect(QPoint(available.left() + 10, available.top() - 20), size), size,
       Expect::onTopEdge},
      {"past the bottom right", QRect(available.bottomRight() - QPoint(10, 10), size), size,
       Expect::inBottomRightCorner},
      {"inside already", QRect(available.topLeft() + QPoint(30, 40), size), size, Expect::unmoved},
      {"larger than the screen", QRect(available.topLeft() - QPoint(50, 50), available.size() + QSize(100, 100)),
       available.size() + QSize(100, 100), Expect::inTopLeftCorner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    QtWindowFacade facade(&window, nullptr);
    window.resize(c.size);
    if (c.frame) {
      facade.setFrame({double(c.frame->x()), double(c.frame->y()), double(c.frame->width()),
                       double(c.frame->height()), true});
    }
    window.show();
    settle();
    const QRect frame = window.frameGeometry();
    const QPoint margin = window.geometry().topLeft() - frame.topLeft();
    switch (c.expect) {
      case Expect::centred:
        EXPECT_EQ(frame.topLeft(), available.topLeft() + QPoint((available.width() - frame.width()) / 2,
                                                                (available.height() - frame.height()) / 2));
        break;
      case Expect::unmoved: EXPECT_EQ(frame.topLeft(), c.frame->topLeft() - margin); break;
      case Expect::onTopEdge:
        EXPECT_EQ(frame.top(), available.top());
        EXPECT_EQ(frame.left(), c.frame->left() - margin.x());
        break;
      case Expect::inBottomRightCorner: EXPECT_EQ(frame.bottomRight(), available.bottomRight()); break;
      case Expect::inTopLeftCorner: EXPECT_EQ(frame.topLeft(), available.topLeft()); break;
    }
  }
}

}  // namespace
}  // namespace wrenloft::platform
