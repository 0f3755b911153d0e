// The floating player's window: its toolbar's symbol buttons.
#include "platform/web/qt/qt_video_player_window.h"

#include <gtest/gtest.h>

#include "platform/web/qt/web_test_application.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>

#include "platform/web/qt/qt_web_view.h"

namespace wrenloft::platform {
namespace {

// Gets at widgets through their object names, since the test holds the player only as a
// WebVideoPlayerWindow. The search covers the descendants of each top-level widget, not the
// top-level widget itself, and gives null when none matches, so callers assert before
// dereferencing.
template <class Widget>
Widget* findInWindows(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* found = top->findChild<Widget*>(name)) return found;
  }
  return nullptr;
}

TEST(QtVideoPlayerWindow, ToolbarButtonsShowTheirSymbolsAndKeepTheirTitles) {
  testing::webTestApplication();
  QtWebView page(WebViewConfiguration{.mediaPlaybackRequiresUserGesture = false});
  const std::unique_ptr<WebVideoPlayerWindow> player = makeQtVideoPlayerWindow(page, {});

  const struct {
    const char* name;
    const char* title;
  } buttons[] = {{"web.video.reload", "Reload"},
                 {"web.video.return", "Return to Wrenloft Browser"},
                 {"web.video.external", "Open in Default Browser"},
                 {"web.video.close", "Close Video and Return to Wrenloft Browser"}};
  for (const auto& row : buttons) {
    auto* button = findInWindows<QToolButton>(row.name);
    ASSERT_NE(button, nullptr) << row.name;
    EXPECT_FALSE(button->icon().isNull()) << row.name;
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << row.name;
    // The buttons show only icons, so the title has to survive as both tooltip and accessible
    // name.
    EXPECT_EQ(button->toolTip(), row.title);
    EXPECT_EQ(button->accessibleName(), row.title);
    EXPECT_EQ(button->size(), QSize(28, 28)) << row.name;
  }
  auto* mark = findInWindows<QLabel>("web.video.mark");
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->pixmap().isNull());

  // The name and the failure line are small; the line holds two lines of text at most, and the
  // page is black until the video draws.
  auto* name = findInWindows<QLabel>("web.video.name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "YouTube");
  EXPECT_EQ(name->font().pixelSize(), 12);
  EXPECT_EQ(name->font().weight(), QFont::Medium);
  auto* status = findInWindows<QLabel>("web.video.error");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->font().pixelSize(), 12);
  EXPECT_TRUE(status->wordWrap());
  // Two line spacings plus 16 pixels: with a line spacing of 15 the limit would be 46.
  EXPECT_EQ(status->maximumHeight(), 2 * status->fontMetrics().lineSpacing() + 16);
  // isVisibleTo asks whether the label would show if its window did, so the check doesn't depend
  // on the window being on screen.
  EXPECT_FALSE(status->isVisibleTo(status->window()));
  player->setStatus("Video couldn\u2019t load. Try Reload or Open in Default Browser.");
  EXPECT_TRUE(status->isVisibleTo(status->window()));
  EXPECT_EQ(page.page()->backgroundColor(), QColor(Qt::black));

  // A new look redraws the symbols in its text colour.
  auto* reload = findInWindows<QToolButton>("web.video.reload");
  // An icon's cache key changes when its contents do, so a differing key later shows that the icon
  // was replaced.
  const qint64 before = reload->icon().cacheKey();
  QPalette dark = reload->window()->palette();
  dark.setColor(QPalette::ButtonText, Qt::white);
  // The palette is set on the window, not on the button, and the icon is read straight afterwards
  // without running the event loop, so the redraw has to happen during this call.
  reload->window()->setPalette(dark);
  EXPECT_NE(reload->icon().cacheKey(), before);
}

}  // namespace
}  // namespace wrenloft::platform
