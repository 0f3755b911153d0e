#include "platform/text/qt/scroller_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <memory>
#include <string>
#include <vector>

#include "platform/text/qt/scroll_view.h"
#include "platform/text/qt/test_application.h"

namespace wrenloft::platform {
namespace {

struct ScrollerCase {
  std::string name;
  QSize size;
  int value;  // of 0...10000, page 900
  QStyle::State state;
  QStyle::SubControl active;
  bool dark;
  int maximum = 10000;
};

QPalette paletteFor(bool dark) {
  QPalette palette = QStyleFactory::create("fusion")->standardPalette();
  if (dark) {
    palette.setColor(QPalette::Window, QColor(30, 30, 32));
    palette.setColor(QPalette::Button, QColor(45, 45, 48));
    palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
    palette.setColor(QPalette::Highlight, QColor(10, 132, 255));
  }
  return palette;
}

// Drawn for `widget` when given (the one bar a style draws again and again), else for a fresh one.
QImage drawn(const QStyle& style, const ScrollerCase& c, QScrollBar* widget = nullptr) {
  QStyleOptionSlider option;
  option.orientation = Qt::Vertical;
  option.rect = QRect(QPoint(0, 0), c.size);
  option.minimum = 0;
  option.maximum = c.maximum;
  option.pageStep = 900;
  option.singleStep = 10;
  option.sliderPosition = c.value;
  option.sliderValue = c.value;
  option.state = c.state;
  option.subControls = QStyle::SC_All;
  option.activeSubControls = c.active;
  option.palette = paletteFor(c.dark);
  option.direction = Qt::LeftToRight;
  QScrollBar fresh(Qt::Vertical);
  QScrollBar& bar = widget ? *widget : fresh;
  bar.resize(c.size);
  QImage image(c.size, QImage::Format_RGB32);
  image.fill(QColor(200, 40, 90));
  QPainter painter(&image);
  style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
  return image;
}

// A scroll bar drawn in bands has the base style's pixels, for every state a writer can see it in.
TEST(BandedScrollerStyle, DrawsTheBaseStylesPixels) {
  testApplication();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create("fusion"));
  std::unique_ptr<BandedScrollerStyle> banded(BandedScrollerStyle::createForApplicationStyle(nullptr));
  ASSERT_NE(banded, nullptr) << "the tests run in the Fusion style";
  const QStyle::State on = QStyle::State_Enabled | QStyle::State_Active;
  const std::vector<ScrollerCase> cases = {
      {"short, drawn whole", {14, 60}, 300, on, QStyle::SC_None, false},
      {"one row over a band", {14, BandedScrollerStyle::kBandRows + 1}, 5000, on, QStyle::SC_None, false},
      {"window height, top", {14, 907}, 0, on, QStyle::SC_None, false},
      {"window height, middle", {14, 907}, 4321, on, QStyle::SC_None, false},
      {"window height, end", {14, 907}, 10000, on, QStyle::SC_None, false},
      {"bands end on a partial band", {14, 1001}, 2500, on, QStyle::SC_None, false},
      {"hover over the handle", {14, 907}, 6000, on | QStyle::State_MouseOver, QStyle::SC_ScrollBarSlider, false},
      {"handle pressed", {14, 907}, 6000, on | QStyle::State_Sunken, QStyle::SC_ScrollBarSlider, false},
      {"arrow pressed", {14, 907}, 6000, on | QStyle::State_Sunken, QStyle::SC_ScrollBarAddLine, false},
      {"disabled", {14, 907}, 6000, QStyle::State_Active, QStyle::SC_None, false},
      {"inactive window", {14, 907}, 6000, QStyle::State_Enabled, QStyle::SC_None, false},
      {"dark palette", {14, 907}, 7000, on, QStyle::SC_None, true},
      {"wide bar", {31, 500}, 7000, on, QStyle::SC_None, false},
      {"dark, hover", {14, 907}, 3000, on | QStyle::State_MouseOver, QStyle::SC_ScrollBarSlider, true},
  };
  for (const ScrollerCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(drawn(*fusion, c) == drawn(*banded, c));
  }
}

// A page scroll redraws only the bands the handle leaves and reaches; the kept ones must still be
// the base style's pixels. One style draws a long sequence of states, as a writer's paging,
// dragging and hovering would bring them, and each picture must equal the base style's own.
TEST(BandedScrollerStyle, KeptBandsStayTheBaseStylesPixels) {
  testApplication();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create("fusion"));
  std::unique_ptr<BandedScrollerStyle> banded(BandedScrollerStyle::createForApplicationStyle(nullptr));
  ASSERT_NE(banded, nullptr);
  const QStyle::State on = QStyle::State_Enabled | QStyle::State_Active;
  std::vector<ScrollerCase> sequence;
  auto add = [&](const std::string& name, QSize size, int value, QStyle::State state, QStyle::SubControl active,
                 bool dark) { sequence.push_back({name, size, value, state, active, dark}); };
  // Paging down and up in steps that end at every band edge, then the ends themselves.
  for (int value = 0; value <= 10000; value += 97) add("paging down", {14, 907}, value, on, QStyle::SC_None, false);
  add("at the end", {14, 907}, 10000, on, QStyle::SC_None, false);
  for (int value = 10000; value >= 0; value -= 131) add("paging up", {14, 907}, value, on, QStyle::SC_None, false);
  add("at the top", {14, 907}, 0, on, QStyle::SC_None, false);
  add("one step from the top", {14, 907}, 1, on, QStyle::SC_None, false);
  add("one step from the end", {14, 907}, 9999, on, QStyle::SC_None, false);
  add("at the end again", {14, 907}, 10000, on, QStyle::SC_None, false);
  // Jumps far apart, then the same positions in every other state a writer can see.
  const int jumps[] = {5000, 200, 9100, 4321, 0, 7777, 10000, 3000};
  for (int value : jumps) add("jumps", {14, 907}, value, on, QStyle::SC_None, false);
  for (int value : jumps) add("hover", {14, 907}, value, on | QStyle::State_MouseOver, QStyle::SC_ScrollBarSlider, false);
  for (int value : jumps) add("handle pressed", {14, 907}, value, on | QStyle::State_Sunken, QStyle::SC_ScrollBarSlider, false);
  for (int value : jumps) add("arrow pressed", {14, 907}, value, on | QStyle::State_Sunken, QStyle::SC_ScrollBarSubLine, false);
  for (int value : jumps) add("inactive window", {14, 907}, value, QStyle::State_Enabled, QStyle::SC_None, false);
  for (int value : jumps) add("disabled", {14, 907}, value, QStyle::State_Active, QStyle::SC_None, false);
  for (int value : jumps) add("dark palette", {14, 907}, value, on, QStyle::SC_None, true);
  for (int value : jumps) add("light again", {14, 907}, value, on, QStyle::SC_None, false);
  for (int value : jumps) add("resized", {14, 1001}, value, on, QStyle::SC_None, false);
  for (int value : jumps) add("wider", {17, 1001}, value, on, QStyle::SC_None, false);
  // Paging while laid-out paragraphs replace estimates: the range, and with it the handle, changes.
  for (int step = 0; step < 40; ++step) {
    add("range changing", {14, 907}, step * 250, on, QStyle::SC_None, false);
    sequence.back().maximum = 10000 + ((step * 7919) % 23) * 400 - 4000;
  }
  add("no range", {14, 907}, 0, on, QStyle::SC_None, false);
  sequence.back().maximum = 0;
  add("range again", {14, 907}, 0, on, QStyle::SC_None, false);
  QScrollBar bar(Qt::Vertical);
  for (const ScrollerCase& c : sequence) {
    SCOPED_TRACE(c.name + ", value " + std::to_string(c.value));
    ASSERT_TRUE(drawn(*fusion, c) == drawn(*banded, c, &bar));
  }
  EXPECT_GT(banded->reusedBands(), static_cast<int>(sequence.size()) * 5) << "most bands are kept on a page scroll";
}

// The choice itself: tall bars on a plain painter go in bands, anything else the base style's way.
TEST(BandedScrollerStyle, DrawsInBandsOnlyWhereThePixelsCannotDiffer) {
  testApplication();
  std::unique_ptr<BandedScrollerStyle> banded(BandedScrollerStyle::createForApplicationStyle(nullptr));
  ASSERT_NE(banded, nullptr);
  QImage image(40, 1000, QImage::Format_RGB32);
  QPainter painter(&image);
  QScrollBar bar(Qt::Vertical);
  bar.resize(14, 907);
  QScrollBar shortBar(Qt::Vertical);
  shortBar.resize(14, BandedScrollerStyle::kBandRows);
  QStyleOptionSlider option;
  option.rect = bar.rect();
  EXPECT_TRUE(banded->drawsInBands(QStyle::CC_ScrollBar, &option, &painter, &bar));
  EXPECT_FALSE(banded->drawsInBands(QStyle::CC_Slider, &option, &painter, &bar));
  EXPECT_FALSE(banded->drawsInBands(QStyle::CC_ScrollBar, &option, &painter, nullptr));
  option.rect = QRect(0, 5, 14, 902);
  EXPECT_FALSE(banded->drawsInBands(QStyle::CC_ScrollBar, &option, &painter, &bar)) << "not the widget's rectangle";
  option.rect = shortBar.rect();
  EXPECT_FALSE(banded->drawsInBands(QStyle::CC_ScrollBar, &option, &painter, &shortBar));
  option.rect = bar.rect();
  painter.scale(2, 2);
  EXPECT_FALSE(banded->drawsInBands(QStyle::CC_ScrollBar, &option, &painter, &bar));
  painter.resetTransform();
  painter.setOpacity(0.5);
  EXPECT_FALSE(banded->drawsInBands(QStyle::CC_ScrollBar, &option, &painter, &bar));
  painter.setOpacity(1);
  QImage dense(80, 2000, QImage::Format_RGB32);
  dense.setDevicePixelRatio(2);
  QPainter densePainter(&dense);
  EXPECT_FALSE(banded->drawsInBands(QStyle::CC_ScrollBar, &option, &densePainter, &bar));
}

// The scroll view's own scroller, as a widget: the same pixels as a plain scroll bar's, painted
// whole and through a partial repaint of two separate stretches.
TEST(BandedScrollerStyle, ScrollViewScrollerLooksLikeAPlainScrollBar) {
  testApplication();
  ScrollView view;
  view.resize(300, 950);
  view.show();
  QScrollBar* scroller = view.verticalScroller();
  ASSERT_NE(dynamic_cast<BandedScrollerStyle*>(scroller->style()), nullptr);
  scroller->setRange(0, 40000);
  scroller->setPageStep(900);
  QScrollBar plain(Qt::Vertical);
  plain.setRange(0, 40000);
  plain.setPageStep(900);
  plain.resize(scroller->size());
  ASSERT_GT(scroller->height(), BandedScrollerStyle::kBandRows);
  const QRegion whole = QRegion(scroller->rect());
  const QRegion partial = QRegion(0, 20, 14, 70) + QRegion(0, 130, 14, 400);
  for (const QRegion& region : {whole, partial}) {
    for (int value : {0, 123, 20000, 40000}) {
      scroller->setValue(value);
      plain.setValue(value);
      QImage ours(scroller->size(), QImage::Format_RGB32);
      QImage theirs(plain.size(), QImage::Format_RGB32);
      ours.fill(Qt::black);
      theirs.fill(Qt::black);
      scroller->render(&ours, QPoint(), region);
      plain.render(&theirs, QPoint(), region);
      EXPECT_TRUE(ours == theirs) << "value " << value << ", region of " << region.rectCount() << " rectangles";
    }
  }
}

// Paging repaints only the rows around the scroller's handle, where it was and where it went. The
// window must show the bar as a repaint of the whole of it does, after every change a writer's
// scrolling brings: page steps both ways, steps under a pixel, jumps, reaching and leaving either
// end, several moves before one paint, and the range (and with it the handle's length) changing
// as laid-out paragraphs replace their estimated heights.
TEST(BandedScrollerStyle, ScrollerRepaintedAroundItsHandleLooksPaintedWhole) {
  testApplication();
  ScrollView view;
  view.resize(300, 950);
  view.show();
  QScrollBar* scroller = view.verticalScroller();
  scroller->setRange(0, 40000);
  scroller->setPageStep(900);
  scroller->setVisible(true);
  QApplication::processEvents();
  const auto shown = [&] {
    const QPoint at = scroller->mapTo(scroller->window(), QPoint(0, 0));
    return scroller->screen()
        ->grabWindow(scroller->window()->winId(), at.x(), at.y(), scroller->width(), scroller->height())
        .toImage();
  };
  struct Step {
    int value;
    int maximum = 40000;
  };
  struct Case {
    std::string name;
    std::vector<Step> steps;  // all before one paint
  };
  const std::vector<Case> cases = {
      {"a page down from the top", {{900}}},
      {"pages down", {{1800}}},
      {"a page up", {{900}}},
      {"a step under a pixel of the handle", {{903}}},
      {"a jump to the middle", {{20000}}},
      {"two pages before one paint", {{20900}, {21800}}},
      {"down and back up before one paint", {{22700}, {21800}}},
      {"the range grows: the handle shortens", {{22700, 46000}}},
      {"the range shrinks: the handle lengthens", {{23600, 36000}}},
      {"to the end", {{36000, 36000}}},
      {"away from the end", {{35100, 36000}}},
      {"to the top", {{0, 36000}}},
      {"away from the top", {{900, 36000}}},
      {"no range", {{0, 0}}},
      {"a range again", {{900, 36000}}},
      {"the handle's whole length in one step", {{1100, 36000}}},
  };
  for (const Case& c : cases) {
    for (const Step& s : c.steps) {
      scroller->setRange(0, s.maximum);
      scroller->setValue(s.value);
    }
    QApplication::processEvents();
    const QImage partly = shown();
    scroller->repaint();
    EXPECT_TRUE(partly == shown()) << c.name;
  }
}

}  // namespace
}  // namespace wrenloft::platform
