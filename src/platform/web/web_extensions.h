#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/web_profile.h"
#include "platform/web/web_view.h"

namespace wrenloft::platform {

class WebExtensionContext;
class WebExtensionTab;

// The failure an extension's request is answered with.
struct WebExtensionError {
  std::string domain;
  int code = 0;
  std::string description;
  bool operator==(const WebExtensionError&) const = default;
};
// Gets none when a request was carried out, else its failure, once.
using WebExtensionDone = std::function<void(std::optional<WebExtensionError>)>;

// The kind of a browser window as extensions see it.
enum class WebExtensionWindowType { normal = 0, popup = 1 };

// The tab properties a change report names, as bits of one set.
namespace web_extension_tab_property {
inline constexpr unsigned kLoading = 1u << 1;
inline constexpr unsigned kTitle = 1u << 7;
inline constexpr unsigned kUrl = 1u << 8;
}  // namespace web_extension_tab_property

// A browser window as the browser presents it to one extension context.
class WebExtensionWindow {
 public:
  virtual ~WebExtensionWindow() = default;
  virtual std::vector<std::shared_ptr<WebExtensionTab>> tabs(const WebExtensionContext& context) const = 0;
  virtual std::shared_ptr<WebExtensionTab> activeTab(const WebExtensionContext& context) const = 0;
  virtual WebExtensionWindowType windowType(const WebExtensionContext& context) const = 0;
  virtual bool isPrivate(const WebExtensionContext& context) const = 0;
};

// A browser tab as the browser presents it to one extension context, with the requests by which
// the extension would act on it.
class WebExtensionTab {
 public:
  virtual ~WebExtensionTab() = default;
  // None once the window has gone.
  virtual std::shared_ptr<WebExtensionWindow> window(const WebExtensionContext& context) const = 0;
  // None once the page view has gone.
  virtual WebView* webView(const WebExtensionContext& context) const = 0;

  virtual void loadUrl(const std::string& url, const WebExtensionContext& context, WebExtensionDone done) = 0;
  virtual void reload(bool fromOrigin, const WebExtensionContext& context, WebExtensionDone done) = 0;
  virtual void goBack(const WebExtensionContext& context, WebExtensionDone done) = 0;
  virtual void goForward(const WebExtensionContext& context, WebExtensionDone done) = 0;
  virtual void close(const WebExtensionContext& context, WebExtensionDone done) = 0;
};

// The extension made once from a resource folder.
class WebExtension {
 public:
  virtual ~WebExtension() = default;
  virtual std::vector<std::string> requestedPermissions() const = 0;
  virtual std::vector<std::string> requestedMatchPatterns() const = 0;
};

// One loaded web extension's context, as far as the browser side talks to it about its windows
// and tabs. It holds the windows and tabs it is told of weakly.
class WebExtensionContext {
 public:
  virtual ~WebExtensionContext() = default;

  virtual void setUniqueIdentifier(const std::string& identifier) = 0;
  virtual void grantPermission(const std::string& permission) = 0;
  virtual void grantMatchPattern(const std::string& pattern) = 0;
  // Starts the background content; `done` gets nullptr or the failure, once.
  virtual void loadBackgroundContent(std::function<void(std::exception_ptr)> done) = 0;
  virtual std::optional<std::string> optionsPageUrl() const = 0;
  virtual bool hasWebViewConfiguration() const = 0;
  virtual bool isLoaded() const = 0;
  // The context's "errors" value when it is an array (as texts); none otherwise.
  virtual std::optional<std::vector<std::string>> errors() const = 0;

  // What the context has been told is open, and which window it takes for the focused one.
  virtual std::vector<std::shared_ptr<WebExtensionWindow>> openWindows() const = 0;
  virtual std::vector<std::shared_ptr<WebExtensionTab>> openTabs() const = 0;
  virtual std::shared_ptr<WebExtensionWindow> focusedWindow() const = 0;

  virtual void didOpenWindow(const std::shared_ptr<WebExtensionWindow>& window) = 0;
  virtual void didCloseWindow(const std::shared_ptr<WebExtensionWindow>& window) = 0;
  // nullptr: no window of the browser has the focus.
  virtual void didFocusWindow(const std::shared_ptr<WebExtensionWindow>& window) = 0;
  virtual void didOpenTab(const std::shared_ptr<WebExtensionTab>& tab) = 0;
  virtual void didCloseTab(const std::shared_ptr<WebExtensionTab>& tab, bool windowIsClosing) = 0;
  // `properties`: bits of web_extension_tab_property.
  virtual void didChangeTabProperties(unsigned properties, const std::shared_ptr<WebExtensionTab>& tab) = 0;
};

// The browser side of a controller: the windows its extensions see and the answers to their
// requests for new windows and tabs. Called on the main thread, each call about one context.
class WebExtensionControllerDelegate {
 public:
  virtual ~WebExtensionControllerDelegate() = default;
  virtual std::vector<std::shared_ptr<WebExtensionWindow>> openWindows(const WebExtensionContext& context) = 0;
  virtual std::shared_ptr<WebExtensionWindow> focusedWindow(const WebExtensionContext& context) = 0;
  // `done` gets the new window or tab, or none and the failure, once.
  virtual void openNewWindow(
      const WebExtensionContext& context,
      std::function<void(std::shared_ptr<WebExtensionWindow>, std::optional<WebExtensionError>)> done) = 0;
  virtual void openNewTab(
      const WebExtensionContext& context,
      std::function<void(std::shared_ptr<WebExtensionTab>, std::optional<WebExtensionError>)> done) = 0;
};

// Tells its observers that a window became or stopped being the key window, or that the
// application became or stopped being the active one.
class WindowFocusNotifications {
 public:
  virtual ~WindowFocusNotifications() = default;
  // Calls `changed` after each such change until the returned token is released.
  [[nodiscard]] virtual std::shared_ptr<void> observe(std::function<void()> changed) = 0;
};

// What a controller is made with: whether it keeps its state between launches, the website data
// store its extensions use, and the configuration of the page views it makes for them.
struct WebExtensionControllerConfiguration {
  bool persistent = false;
  WebProfile* defaultWebsiteDataStore = nullptr;
  WebViewConfiguration webViewConfiguration;

  static WebExtensionControllerConfiguration nonPersistent() { return {}; }
};

// The engine's extension controller: the contexts loaded into it.
class WebExtensionController {
 public:
  virtual ~WebExtensionController() = default;
  virtual const WebExtensionControllerConfiguration& configuration() const = 0;
  // The delegate is not owned; nullptr removes it.
  virtual void setDelegate(WebExtensionControllerDelegate* delegate) = 0;
  virtual std::vector<std::shared_ptr<WebExtensionContext>> extensionContexts() const = 0;
  // Both throw the controller's error.
  virtual void loadExtensionContext(const std::shared_ptr<WebExtensionContext>& context) = 0;
  virtual void unloadExtensionContext(const std::shared_ptr<WebExtensionContext>& context) = 0;
};

// A hidden page that shows one context's options page. It navigates only to the address it was
// last asked to load; any other navigation (a redirect, a link, a frame elsewhere) is refused.
class ExtensionPage {
 public:
  struct Evaluation {
    std::optional<bool> value;     // the result taken as a Boolean (anything else: false)
    std::string exceptionMessage;  // the script's exception message, when it raised one
    std::exception_ptr error;      // the engine's evaluation error
  };
  virtual ~ExtensionPage() = default;
  // Starts loading `url`; false when no navigation started. `finished` gets nullptr when that very
  // navigation finished, else its failure.
  virtual bool load(const std::string& url, std::function<void(std::exception_ptr)> finished) = 0;
  virtual void stopLoading() = 0;
  // Runs `script` as the body of an asynchronous function in the page's own world.
  virtual void evaluate(const std::string& script, std::function<void(Evaluation)> done) = 0;
};

// Whether the web engine can run web extensions. The Qt backend has no extension runtime: it
// answers false, and content blocking then always runs its compatible engine. Tests use a scripted
// double that answers true.
class WebExtensionSupport {
 public:
  virtual ~WebExtensionSupport() = default;
  virtual bool supportsWebExtensions() const = 0;

  // Only called where extensions are supported.
  virtual void makeExtension(const std::string& folder,
                             std::function<void(std::shared_ptr<WebExtension>, std::exception_ptr)> done) const {
    done(nullptr, nullptr);
    (void)folder;
  }
  virtual std::shared_ptr<WebExtensionContext> makeContext(const std::shared_ptr<WebExtension>&) const {
    return nullptr;
  }
  virtual std::shared_ptr<ExtensionPage> makeOptionsPage(const std::shared_ptr<WebExtensionContext>&) const {
    return nullptr;
  }
  virtual std::shared_ptr<WebExtensionController> makeController(const WebExtensionControllerConfiguration&) const {
    return nullptr;
  }
  // A fresh website data store that keeps nothing on disk.
  virtual std::unique_ptr<WebProfile> makeNonPersistentDataStore() const { return nullptr; }
  // The key-window and active-application changes the browser side of a controller follows.
  virtual WindowFocusNotifications* windowFocusNotifications() const { return nullptr; }
};

}  // namespace wrenloft::platform
