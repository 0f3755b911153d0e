#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/web/web_extensions.h"
#include "web/blocking/blocking_coordinator.h"
#include "web/blocking/blocking_runtime.h"

namespace wrenloft {

// The browser side of the engine's extension controller for the blocking extension: every
// registered browser web view is a tab of one window (this host). The extension may watch the tabs
// but never act on them: as the controller's delegate, the host refuses every request to open,
// load, reload, navigate or close with the browser-controls error. It follows the window focus
// through `focus` and each tab's address and loading state through its view.
class WebBlockingBrowserExtensionHost final : public WebBlockingExtensionHost,
                                              public platform::WebExtensionControllerDelegate {
 public:
  WebBlockingBrowserExtensionHost(std::shared_ptr<platform::WebExtensionController> controller,
                                  std::function<bool()> isApplicationActive,
                                  platform::WindowFocusNotifications* focus = nullptr);
  ~WebBlockingBrowserExtensionHost() override;
  WebBlockingBrowserExtensionHost(const WebBlockingBrowserExtensionHost&) = delete;
  WebBlockingBrowserExtensionHost& operator=(const WebBlockingBrowserExtensionHost&) = delete;

  platform::WebExtensionController& controller() { return *controller_; }

  void openTab(const std::shared_ptr<WebBlockingWebView>& view);
  void closeTab(const WebBlockingWebView& view);
  // Tells a context just loaded into the controller about the window and every tab.
  void announceTabs(platform::WebExtensionContext& context);
  // A key window or the application's active state changed.
  void focusChanged();
  // A tab's address or loading state changed.
  void tabPropertiesChanged(const WebBlockingWebView& view);

  // The window is focused when the application is active and a live tab lies in the key window.
  bool hasFocusedWindow() const;
  // The first live tab in the key window, else the first tab; none without tabs.
  std::optional<platform::WebExtensionTabId> activeTab() const;
  std::size_t tabCount() const { return tabs_.size(); }

  void extensionRequested(platform::WebExtensionRequest request, std::optional<platform::WebExtensionTabId> tab,
                          std::function<void(std::optional<platform::WebExtensionError>)> done) override;

 private:
  struct Tab {
    const WebBlockingWebView* id;
    std::weak_ptr<WebBlockingWebView> view;
  };
  void syncFocusedWindow(platform::WebExtensionContext& context);

  std::shared_ptr<platform::WebExtensionController> controller_;
  std::function<bool()> isApplicationActive_;
  std::vector<Tab> tabs_;
  std::shared_ptr<void> focusObservation_;
};

// The error every request by which the extension would act on the browser receives.
inline constexpr const char* kBrowserControlsErrorDomain = "WrenloftBrowserBlocking";
inline constexpr int kBrowserControlsErrorCode = 1;
inline constexpr const char* kBrowserControlsRefusal =
    "Use Wrenloft Browser controls to navigate or reload. Your webpage was kept open.";
platform::WebExtensionError makeBrowserControlsError();

}  // namespace wrenloft
