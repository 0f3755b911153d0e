// The formatting bar's text button and the statistics popover's row.

#include "ui/bar_views.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

#include "ui/ui_test_application.h"

namespace wrenloft {
namespace {

// Qt needs a QApplication before a widget or a QFontMetrics is made, so each test here calls this
// before it builds anything.
QApplication& application() { return testing::uiTestApplication(); }

TEST(BarViewsTest, ATextButtonShowsItsWholeTitleInItsFontAndRunsItsAction) {
  application();
  int runs = 0;
  const QString title = "Strikethrough, the long way round";
  BottomBarTextButton button(title, QFont::DemiBold, true, true, [&runs] { ++runs; });
  EXPECT_EQ(button.font().pixelSize(), 12);
  EXPECT_EQ(button.font().weight(), QFont::DemiBold);
  EXPECT_TRUE(button.font().italic());
  EXPECT_TRUE(button.font().strikeOut());
  // The expected width is measured in the button's own font, because weight and italics change how
  // wide the title runs; 14 pixels are added to it, and the height is 26 whatever the title.
  EXPECT_EQ(button.sizeHint(), QSize(QFontMetrics(button.font()).horizontalAdvance(title) + 14, 26))
      << "grows to fit its title";
  EXPECT_EQ(button.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed) << "never squeezed by the bar";
  button.click();
  EXPECT_EQ(runs, 1);
}

TEST(BarViewsTest, AStatisticRowKeepsItsWidthWhileItsNumberChanges) {
  application();
  StatisticRow row("Words", "1,111");
  EXPECT_EQ(row.valueView()->font().pixelSize(), 13);
  EXPECT_EQ(row.labelView()->textFormat(), Qt::PlainText);
  const int width = row.valueView()->sizeHint().width();
  // Each value has four digits and one comma, like the starting "1,111". In a font whose 1 is
  // narrower than its 8 the hint would change, so equal widths need digits of one width.
  for (const char* value : {"8,888", "4,071", "1,000"}) {
    row.setValue(value);
    EXPECT_EQ(row.valueView()->sizeHint().width(), width) << value;
  }
  row.setValue("11,111");
  EXPECT_GT(row.valueView()->sizeHint().width(), width) << "one more digit is wider";
  EXPECT_NE(row.labelView()->palette().color(QPalette::WindowText), row.palette().color(QPalette::WindowText))
      << "the label is in the secondary colour";
}

}  // namespace
}  // namespace wrenloft
