#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/web/web_extensions.h"
#include "web/blocking/blocking_coordinator.h"

namespace wrenloft {

class WebBlockingExtensionTab;

// The browser side of the engine's extension controller for the blocking extension. It owns the
// controller, answers as its delegate, and presents every registered browser web view as a tab of
// one window: the host itself, a normal window that is never private. The extension may watch the
// tabs but never act on them: every request to open a window or tab, load, reload, go back or
// forward, or close is refused with the browser-controls error. Main thread only.
class WebBlockingExtensionHost final : public platform::WebExtensionControllerDelegate,
                                       public platform::WebExtensionWindow,
                                       public std::enable_shared_from_this<WebBlockingExtensionHost> {
 public:
  struct Services {
    const platform::WebExtensionSupport& extensions;
    // Whether the application is the active one (the focused window needs it).
    std::function<bool()> isApplicationActive;
  };

  // A host whose controller is non-persistent and uses `dataStore` for its extensions and their
  // pages; the store must outlive the host. None where the engine makes no controller.
  static std::shared_ptr<WebBlockingExtensionHost> make(Services services, platform::WebProfile& dataStore);
  // A host on a fresh non-persistent data store of its own, for a trial that must not touch the
  // browser's data.
  static std::shared_ptr<WebBlockingExtensionHost> makeThrowaway(Services services);

  ~WebBlockingExtensionHost() override;
  WebBlockingExtensionHost(const WebBlockingExtensionHost&) = delete;
  WebBlockingExtensionHost& operator=(const WebBlockingExtensionHost&) = delete;

  platform::WebExtensionController& controller() const { return *controller_; }
  const std::shared_ptr<platform::WebExtensionController>& sharedController() const { return controller_; }

  void openTab(const std::shared_ptr<WebBlockingWebView>& view);
  void closeTab(const WebBlockingWebView& view);
  // Tells a context just loaded into the controller about the window and every tab.
  void announceTabs(platform::WebExtensionContext& context);
  // A key window or the application's active state changed.
  void focusChanged();

  // The host while the application is active and a live tab lies in the key window; else none.
  std::shared_ptr<platform::WebExtensionWindow> currentFocusedWindow() const;
  // The first live tab in the key window, else the first tab; none without tabs.
  std::shared_ptr<WebBlockingExtensionTab> activeTab() const;
  std::size_t tabCount() const { return tabsByView_.size(); }

  // As the controller's delegate.
  std::vector<std::shared_ptr<platform::WebExtensionWindow>> openWindows(
      const platform::WebExtensionContext& context) override;
  std::shared_ptr<platform::WebExtensionWindow> focusedWindow(const platform::WebExtensionContext& context) override;
  void openNewWindow(
      const platform::WebExtensionContext& context,
      std::function<void(std::shared_ptr<platform::WebExtensionWindow>, std::optional<platform::WebExtensionError>)>
          done) override;
  void openNewTab(
      const platform::WebExtensionContext& context,
      std::function<void(std::shared_ptr<platform::WebExtensionTab>, std::optional<platform::WebExtensionError>)> done)
      override;

  // As the window.
  std::vector<std::shared_ptr<platform::WebExtensionTab>> tabs(
      const platform::WebExtensionContext& context) const override;
  std::shared_ptr<platform::WebExtensionTab> activeTab(const platform::WebExtensionContext& context) const override;
  platform::WebExtensionWindowType windowType(const platform::WebExtensionContext& context) const override;
  bool isPrivate(const platform::WebExtensionContext& context) const override;

 private:
  friend class WebBlockingExtensionTab;
  WebBlockingExtensionHost(std::function<bool()> isApplicationActive,
                           std::shared_ptr<platform::WebExtensionController> controller,
                           std::unique_ptr<platform::WebProfile> ownDataStore);
  static std::shared_ptr<WebBlockingExtensionHost> makeOn(Services services, platform::WebProfile& dataStore,
                                                          std::unique_ptr<platform::WebProfile> ownDataStore);
  void syncFocusedWindow(platform::WebExtensionContext& context);
  void tabPropertiesChanged(const std::shared_ptr<WebBlockingExtensionTab>& tab);

  std::function<bool()> isApplicationActive_;
  // The throwaway host's own store, kept as long as the controller that uses it.
  std::unique_ptr<platform::WebProfile> ownDataStore_;
  std::shared_ptr<platform::WebExtensionController> controller_;
  std::vector<std::pair<const WebBlockingWebView*, std::shared_ptr<WebBlockingExtensionTab>>> tabsByView_;
  std::shared_ptr<void> focusObservation_;
};

// One registered browser web view as a tab of the host's window. It holds both its view and its
// host weakly, watches the view's address and loading state while it is registered, and refuses
// every request to act on the page.
class WebBlockingExtensionTab final : public platform::WebExtensionTab,
                                      public std::enable_shared_from_this<WebBlockingExtensionTab> {
 public:
  ~WebBlockingExtensionTab() override;
  WebBlockingExtensionTab(const WebBlockingExtensionTab&) = delete;
  WebBlockingExtensionTab& operator=(const WebBlockingExtensionTab&) = delete;

  // Whether the tab's view still exists and lies in the key window.
  bool isInKeyWindow() const;

  std::shared_ptr<platform::WebExtensionWindow> window(const platform::WebExtensionContext& context) const override;
  platform::WebView* webView(const platform::WebExtensionContext& context) const override;
  void loadUrl(const std::string& url, const platform::WebExtensionContext& context,
               platform::WebExtensionDone done) override;
  void reload(bool fromOrigin, const platform::WebExtensionContext& context, platform::WebExtensionDone done) override;
  void goBack(const platform::WebExtensionContext& context, platform::WebExtensionDone done) override;
  void goForward(const platform::WebExtensionContext& context, platform::WebExtensionDone done) override;
  void close(const platform::WebExtensionContext& context, platform::WebExtensionDone done) override;

 private:
  // Made only by the host, when it opens a tab.
  friend class WebBlockingExtensionHost;
  WebBlockingExtensionTab(std::weak_ptr<WebBlockingWebView> view, std::weak_ptr<WebBlockingExtensionHost> host);
  void startObserving();
  void stopObserving();
  void propertiesChanged();

  std::weak_ptr<WebBlockingWebView> view_;
  std::weak_ptr<WebBlockingExtensionHost> host_;
  bool observing_ = false;
};

// The error every request by which the extension would act on the browser receives.
inline constexpr const char* kBrowserControlsErrorDomain = "WrenloftBrowserBlocking";
inline constexpr int kBrowserControlsErrorCode = 1;
inline constexpr const char* kBrowserControlsRefusal =
    "Use Wrenloft Browser controls to navigate or reload. Your webpage was kept open.";
platform::WebExtensionError makeBrowserControlsError();
// Loading, title and address together: what every change report of a tab names.
inline constexpr unsigned kBlockingTabChangedProperties = platform::web_extension_tab_property::kLoading |
                                                          platform::web_extension_tab_property::kTitle |
                                                          platform::web_extension_tab_property::kUrl;

}  // namespace wrenloft
