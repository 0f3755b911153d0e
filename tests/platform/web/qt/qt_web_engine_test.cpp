// The popup window around a page the page itself named.
#include "platform/web/qt/qt_web_engine.h"

#include <gtest/gtest.h>

#include "platform/web/qt/web_test_application.h"

#include <QApplication>
#include <QLabel>
#include <QWebEngineView>
#include <QWindow>

#include "platform/ui/testing/shown_text.h"
#include "platform/web/qt/qt_web_view.h"

namespace wrenloft::platform {
namespace {

// A popup window around a page of a real engine.
class PopupWindow : public ::testing::Test {
 protected:
  bool started = (testing::webTestApplication(), true);  // before the engine's first page
  QtWebEngine engine;
  const std::unique_ptr<WebView> page = engine.makeWebView({});
  const std::unique_ptr<WebPopupWindow> popup = engine.makePopupWindow(*page);
  QWidget* window = static_cast<QtWebView&>(*page).widget()->window();
};

TEST_F(PopupWindow, ShowsThePageTitleAndAddressAsWritten) {
  const std::string title = "Sign in [*] <b>Q&A</b>";
  const std::string address = "https://sign.example/?next=<img src=x>&a=1";
  popup->setTitle(title);
  popup->setDestination(address, address);
  window->winId();
  EXPECT_EQ(window->windowHandle()->title().toStdString(), title);
  auto* label = window->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->text().toStdString(), address);
  EXPECT_EQ(platform::testing::shownToolTip(label->toolTip()).toStdString(), address);
}

// A long address is shortened in the middle, keeping its host and its end in view; only a whole
// address can be selected, and the tooltip and the popup keep it whole.
TEST_F(PopupWindow, AnAddressTooLongForItsRowIsShortenedInTheMiddle) {
  window->show();
  auto* label = window->findChild<QLabel*>();
  ASSERT_NE(label, nullptr);

  const std::string address = "https://accounts.example/o/oauth2/auth?" + std::string(400, 'q') + "&end=callback";
  popup->setDestination(address, address);
  QApplication::processEvents();
  const QString shown = label->text();
  EXPECT_TRUE(shown.startsWith("https://accounts.example/")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("callback")) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
  EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);
  EXPECT_EQ(popup->destination(), address);
  EXPECT_EQ(platform::testing::shownToolTip(label->toolTip()).toStdString(), address);

  popup->setDestination("https://short.example/", "https://short.example/");
  EXPECT_EQ(label->text(), "https://short.example/");
  EXPECT_EQ(label->textInteractionFlags(), Qt::TextSelectableByMouse);
  window->close();
}

}  // namespace
}  // namespace wrenloft::platform
