#include "platform/text/qt/scroller_style.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <memory>
#include <string>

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

QImage drawn(const QStyle& style, const ScrollerCase& c) {
  QStyleOptionSlider option;
  option.orientation = Qt::Vertical;
  option.rect = QRect(QPoint(0, 0), c.size);
  option.minimum = 0;
  option.maximum = 10000;
  option.pageStep = 900;
  option.singleStep = 10;
  option.sliderPosition = c.value;
  option.sliderValue = c.value;
  option.state = c.state;
  option.subControls = QStyle::SC_All;
  option.activeSubControls = c.active;
  option.palette = paletteFor(c.dark);
  option.direction = Qt::LeftToRight;
  QScrollBar bar(Qt::Vertical);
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

}  // namespace
}  // namespace wrenloft::platform
