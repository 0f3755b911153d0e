#pragma once

#include <functional>
#include <string>

namespace wrenloft {

namespace platform {
class WebProfile;
class WebView;
struct WebViewConfiguration;
}  // namespace platform

// What the browser session asks of the content-blocking coordinator: filters ready before a page
// loads, installed into every page view it makes, and applied (or rolled back) before a reload.
// Answers arrive on the main thread, possibly at once.
class WebBrowserBlocking {
 public:
  virtual ~WebBrowserBlocking() = default;

  // True when the page may load now; on false `status()` says why.
  virtual void prepareForNavigation(platform::WebProfile& profile, std::function<void(bool allowed)> answer) = 0;
  // Sets the configuration's profile and installs the active filters into it.
  virtual void configureWebViewConfiguration(platform::WebViewConfiguration& configuration,
                                             platform::WebProfile& profile) = 0;
  virtual void registerWebView(platform::WebView& view) = 0;
  virtual void unregisterWebView(platform::WebView& view) = 0;
  // True when the new (or, with `rollback`, the previous) filters are active and pages should reload.
  virtual void applyForReload(platform::WebProfile& profile, bool rollback, std::function<void(bool applied)> answer) = 0;
  virtual void markReloadPending() = 0;
  virtual void cancelPendingActivation() = 0;
  virtual void updateNeedsReload() = 0;
  virtual void setDocumentReloadPending(bool pending) = 0;

  // Filters are being applied or rolled back: navigation, popups, Back, Forward and Reload wait.
  virtual bool isApplying() const = 0;
  // The user-facing state of the filters.
  virtual std::string status() const = 0;
};

}  // namespace wrenloft
