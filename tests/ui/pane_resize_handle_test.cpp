// A drag of a side column's edge: bounds, direction, overshoot and the one-point threshold.

#include <vector>

#include <QMouseEvent>
#include <gtest/gtest.h>

#include "ui/pane_resize_handle.h"
#include "ui/surface_test_support.h"

namespace wrenloft::testing {
namespace {

// Each case is one drag whose start width never changes. The steps are total translations since
// the press, so every expected width is worked out from the start and not from the step before.
TEST(PaneResizeDragTest, WidthsFollowTheWholeTranslationWithinTheBounds) {
  struct Case {
    const char* name;
    // When false, the translation counts the other way: 300 with 100 to the right is 200, raised
    // to 280, and 420 with 1000 to the left is 1420, cut to 900.
    bool growsToTheRight;
    double minWidth, maxWidth, start;
    std::vector<double> steps;  // translations, in order
    std::vector<std::optional<double>> widths;
  };
  // The maximum is applied last, so it wins over a larger minimum: 450 - 300 = 150 is raised to
  // 500 and then cut to 400. That case also moves by 0.5 in mid-drag and still gets a width,
  // because the one-point threshold holds back just the start of a drag.
  const Case cases[] = {
      {"notes 400, 500 right: its maximum", true, 320, 720, 400, {500}, {720}},
      {"notes 400, 200 left: its minimum", true, 320, 720, 400, {-200}, {320}},
      {"side 300, 100 right: its fixed minimum", false, 280, 760, 300, {100}, {280}},
      {"side, 1000 left: its maximum", false, 280, 900, 420, {-1000}, {900}},
      {"minimum over maximum: always the maximum", true, 500, 400, 450, {-300, 0.5, 300}, {400, 400, 400}},
      {"under a point starts nothing", true, 320, 720, 400, {0.4, -0.9}, {std::nullopt, std::nullopt}},
      {"overshoot and back leaves the bound at once", true, 320, 720, 400, {400, 200, 100}, {720, 600, 500}},
  };
  for (const Case& c : cases) {
    // A drag remembers that it has started and from which width, so each case needs its own
    // object.
    PaneResizeDrag drag(c.growsToTheRight, c.minWidth, c.maxWidth);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(drag.change(c.steps[i], [&] { return c.start; }), c.widths[i]) << c.name << ", step " << i;
    }
  }
}

TEST(PaneResizeDragTest, EachDragCapturesTheWidthAfresh) {
  PaneResizeDrag drag(true, 320, 720);
  double width = 400;
  auto current = [&] { return width; };
  // The result is written back to the variable that the callback reads. Were the width read anew
  // on each step, the second one would give 450 + 60 = 510 and not 460.
  width = *drag.change(50, current);
  width = *drag.change(60, current);
  EXPECT_EQ(width, 460) << "steps add up from the start, not from the last step";
  // Ending the drag drops the captured width. The next change therefore starts from 350 and gives
  // 360.
  drag.end();
  width = 350;
  EXPECT_EQ(drag.change(10, current), 360);
}

TEST(PaneResizeHandleTest, DragsByThePointersGlobalPositionAndWritesThroughTheBinding) {
  // Qt needs its application object before the first widget is built.
  surfaceTestApplication();
  double width = 400;
  std::vector<double> written;
  PaneResizeHandle handle(true, 320, 720, [&] { return width; }, [&](double w) {
    written.push_back(w);
    width = w;
  });
  handle.resize(8, 300);
  auto send = [&](QEvent::Type type, double globalX, Qt::MouseButtons buttons) {
    // The local position stays put, as it does when the handle moves with the column.
    QMouseEvent event(type, QPointF(4, 10), QPointF(globalX, 10), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&handle, &event);
  };
  send(QEvent::MouseButtonPress, 100, Qt::LeftButton);
  // A move without any translation must write nothing, which is why the list below starts with
  // 430.
  send(QEvent::MouseMove, 100, Qt::LeftButton);
  send(QEvent::MouseMove, 130, Qt::LeftButton);
  send(QEvent::MouseMove, 160, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 160, Qt::NoButton);
  // The press at 100 is the origin: 130 gives 400 + 30 and 160 gives 400 + 60. The release at the
  // same place adds no further entry.
  EXPECT_EQ(written, (std::vector<double>{430, 460}));
  EXPECT_EQ(handle.width(), PaneResizeHandle::kWidth);
}

}  // namespace
}  // namespace wrenloft::testing
