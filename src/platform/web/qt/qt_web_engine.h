#pragma once

#include <memory>

#include "platform/web/web_view.h"

namespace wrenloft::platform {

// Makes QtWebEngine page views and the popup windows around them.
class QtWebEngine final : public WebEngine {
 public:
  std::unique_ptr<WebView> makeWebView(const WebViewConfiguration& configuration) override;
  std::unique_ptr<WebPopupWindow> makePopupWindow(WebView& page) override;
};

}  // namespace wrenloft::platform
