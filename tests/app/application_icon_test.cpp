// The application icon comes from the SVG built into the program: a missing or unreadable
// resource would leave every window and the About box with a blank square.

#include <algorithm>

#include <QColor>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

#include "app/about_window.h"
#include "ui/ui_test_application.h"

namespace wrenloft {
namespace {

TEST(ApplicationIconTest, DrawsTheFeatherOnItsTileAtEverySize) {
  testing::uiTestApplication();
  const QIcon icon = applicationIcon();
  for (int side : {16, 64, 256}) {
    EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side))) << side;
  }
  for (int side : {64, 256}) {
    const QImage image = icon.pixmap(side, side).toImage();
    ASSERT_EQ(image.size(), QSize(side, side));
    const auto at = [&](int x, int y) { return image.pixelColor(x * side / 64, y * side / 64); };
    EXPECT_EQ(at(0, 0).alpha(), 0) << "the tile's rounded corner, at " << side;
    const QColor tile = at(8, 32);
    EXPECT_EQ(tile.alpha(), 255) << side;
    EXPECT_GT(tile.blue(), tile.red() + 80) << "the blue tile, at " << side;
    const QColor vane = at(40, 30);
    EXPECT_GT(std::min({vane.red(), vane.green(), vane.blue()}), 240) << "the paper-white vane, at " << side;
  }
}

}  // namespace
}  // namespace wrenloft
