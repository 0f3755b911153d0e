// A translucent window needs an alpha channel in its surface only where its content lets the
// desktop through; without one nothing is cleared behind the content before each paint.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "platform/text/qt/test_application.h"
#include "platform/ui/qt_window_facade.h"
#include "platform/ui/theme_colors.h"

namespace wrenloft::platform {
namespace {

void settle() {
  for (int i = 0; i < 6; ++i) QApplication::processEvents();
}

TEST(WindowSurfaceTest, OnlyATranslucentWindowWhoseContentLetsTheDesktopThroughGetsAlpha) {
  testApplication();
  struct Case {
    const char* name;
    bool opaque;
    bool contentOpaque;
    bool alpha;
  };
  const Case cases[] = {
      {"solid", true, true, false},
      {"solid, an image behind the text", true, false, false},
      {"translucent, opaque content", false, true, false},
      {"translucent, an image behind the text", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    QtWindowFacade facade(&window, nullptr);
    facade.setContentOpaque(c.contentOpaque);
    facade.setOpaque(c.opaque);
    facade.setBackground(std::nullopt);
    EXPECT_EQ(window.testAttribute(Qt::WA_TranslucentBackground), c.alpha);
  }
}

TEST(WindowSurfaceTest, ASurfaceMadeWithoutAlphaKeepsItAndShowsThePaperWhereNothingIsPainted) {
  testApplication();
  QWidget window;
  QtWindowFacade facade(&window, nullptr);
  facade.setOpaque(false);
  facade.setBackground(std::nullopt);
  window.resize(200, 100);
  window.show();
  settle();

  // A background image turns up after the window was made.
  facade.setContentOpaque(false);
  EXPECT_FALSE(window.testAttribute(Qt::WA_TranslucentBackground)) << "the surface is fixed once made";
  const QColor shown = window.grab().toImage().pixelColor(100, 50);
  const Rgba paper = editorPaperColor(false).resolved(false);
  EXPECT_NEAR(shown.redF(), paper.red, 1.0 / 255);
  EXPECT_NEAR(shown.greenF(), paper.green, 1.0 / 255);
  EXPECT_NEAR(shown.blueF(), paper.blue, 1.0 / 255);
}

}  // namespace
}  // namespace wrenloft::platform
