#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/web/web_view.h"

namespace wrenloft {

class WebCompanionSession;

// A sign-in popup: its own page view (sharing the opener's website data) in a small window with
// the page's address and an "Open in Default Browser" button. The session holds it; it holds the
// session weakly.
class WebCompanionPopup {
 public:
  static constexpr const char* kOpeningWebsite = "Opening website\u2026";
  static constexpr const char* kWindowTitleSuffix = " \u2014 Wrenloft Browser";
  static constexpr const char* kCouldNotLoad = "This website could not load. Try Open in Default Browser.";
  static constexpr const char* kStoppedResponding = "This website stopped responding. Try Open in Default Browser.";
  static constexpr const char* kOpenFirst = "Open a website first, or enter its address.";
  static constexpr const char* kDefaultBrowserRefused = "The default browser could not open this website.";

  WebCompanionPopup(const platform::WebViewConfiguration& configuration, std::weak_ptr<WebCompanionSession> session,
                    platform::WebEngine& engine);
  ~WebCompanionPopup();
  WebCompanionPopup(const WebCompanionPopup&) = delete;
  WebCompanionPopup& operator=(const WebCompanionPopup&) = delete;

  platform::WebView& webView() { return *webView_; }
  const platform::WebView& webView() const { return *webView_; }
  platform::WebPopupWindow& window() { return *window_; }
  const platform::WebPopupWindow& window() const { return *window_; }

  // The address label shows a failure text.
  void showFailure(const std::string& text) { window_->setDestination(text, std::nullopt); }
  void openExternally();

  // Until the page's first navigation is decided: the kind of request that opened it is only then
  // known, and only when that navigation loads the address the popup was opened for.
  bool awaitsFirstDecision = true;
  std::optional<std::string> openedFor;

 private:
  void addressChanged();
  void windowWillClose();

  std::weak_ptr<WebCompanionSession> session_;
  std::unique_ptr<platform::WebView> webView_;
  std::unique_ptr<platform::WebPopupWindow> window_;
  bool closed_ = false;
};

}  // namespace wrenloft
