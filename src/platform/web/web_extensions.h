#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wrenloft::platform {

// The identity of a browser tab as extension contexts are told of it.
using WebExtensionTabId = const void*;

// One loaded web extension's context, as far as the browser side talks to it about its single
// window and its tabs.
// The extension made once from a resource folder.
class WebExtension {
 public:
  virtual ~WebExtension() = default;
  virtual std::vector<std::string> requestedPermissions() const = 0;
  virtual std::vector<std::string> requestedMatchPatterns() const = 0;
};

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

  virtual bool knowsWindow() const = 0;
  virtual bool knowsTab(WebExtensionTabId tab) const = 0;
  virtual bool isWindowFocused() const = 0;

  virtual void didOpenWindow() = 0;
  virtual void didCloseWindow() = 0;
  virtual void didFocusWindow(bool focused) = 0;
  virtual void didOpenTab(WebExtensionTabId tab) = 0;
  virtual void didCloseTab(WebExtensionTabId tab, bool windowIsClosing) = 0;
  // Loading, title and address changed together.
  virtual void didChangeTabProperties(WebExtensionTabId tab) = 0;
};

// What a web extension may ask the browser to do with its windows and tabs.
enum class WebExtensionRequest { openWindow, openTab, loadUrl, reload, goBack, goForward, closeTab };

// The failure an extension's request is answered with.
struct WebExtensionError {
  std::string domain;
  int code = 0;
  std::string description;
  bool operator==(const WebExtensionError&) const = default;
};

// The browser side of a controller: it answers the requests the controller's extensions make.
class WebExtensionControllerDelegate {
 public:
  virtual ~WebExtensionControllerDelegate() = default;
  // `tab` is the tab a request is about (none for a new window or tab). `done` gets none when the
  // request was carried out, else its failure, once.
  virtual void extensionRequested(WebExtensionRequest request, std::optional<WebExtensionTabId> tab,
                                  std::function<void(std::optional<WebExtensionError>)> done) = 0;
};

// Tells its observers that a window became or stopped being the key window, or that the
// application became or stopped being the active one.
class WindowFocusNotifications {
 public:
  virtual ~WindowFocusNotifications() = default;
  // Calls `changed` after each such change until the returned token is released.
  [[nodiscard]] virtual std::shared_ptr<void> observe(std::function<void()> changed) = 0;
};

// The engine's extension controller: the contexts loaded into it.
class WebExtensionController {
 public:
  virtual ~WebExtensionController() = default;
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
};

}  // namespace wrenloft::platform
