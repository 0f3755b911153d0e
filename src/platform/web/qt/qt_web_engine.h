#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/web/web_view.h"

class QWidget;

namespace wrenloft::platform {

// Makes QtWebEngine page views and the popup windows around them.
class QtWebEngine final : public WebEngine {
 public:
  // `parentWidget` finds a document window's top-level widget, the floating player's parent.
  // Made before the engine starts: it lets the engine give its pages to a screen reader (only
  // while one is active, as the engine decides).
  explicit QtWebEngine(std::function<QWidget*(const WindowHandle&)> parentWidget = {});

  // Asked once: the conditions do not change while the process runs.
  std::optional<std::string> startFailure() override;
  std::unique_ptr<WebView> makeWebView(const WebViewConfiguration& configuration) override;
  std::unique_ptr<WebPopupWindow> makePopupWindow(WebView& page) override;
  std::unique_ptr<WebVideoPlayerWindow> makeVideoPlayerWindow(WebView& page) override;

 private:
  std::function<QWidget*(const WindowHandle&)> parentWidget_;
  std::optional<std::optional<std::string>> startFailure_;
};

}  // namespace wrenloft::platform
