// The popup window around a page the page itself named.
#include "platform/web/qt/qt_web_engine.h"

#include <gtest/gtest.h>

#include "platform/web/qt/web_test_application.h"

#include <QLabel>
#include <QWebEngineView>
#include <QWindow>

#include "platform/ui/testing/shown_text.h"
#include "platform/web/qt/qt_web_view.h"

namespace wrenloft::platform {
namespace {

TEST(QtWebEngine, APopupShowsThePageTitleAndAddressAsWritten) {
  testing::webTestApplication();
  QtWebEngine engine;
  const std::unique_ptr<WebView> page = engine.makeWebView({});
  const std::unique_ptr<WebPopupWindow> popup = engine.makePopupWindow(*page);
  QWidget* window = static_cast<QtWebView&>(*page).widget()->window();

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

}  // namespace
}  // namespace wrenloft::platform
