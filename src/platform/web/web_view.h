#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/web/web_request.h"
#include "platform/window/window_handle.h"

namespace wrenloft::platform {

class ContentController;
class WebExtensionController;
class WebProfile;
class WebView;

// What a page view is made with; made before the page.
struct WebViewConfiguration {
  WebProfile* profile = nullptr;
  std::shared_ptr<ContentController> contentController;
  // The controller whose extensions see the page, where the engine runs web extensions.
  std::shared_ptr<WebExtensionController> webExtensionController;
  // Whether scripts may open windows without a user action.
  bool javaScriptCanOpenWindowsAutomatically = true;
  // Whether audio and video wait for a click before they play.
  bool mediaPlaybackRequiresUserGesture = true;
};

enum class WebNavigationType { linkActivated, formSubmitted, backForward, reload, other };

struct WebNavigationAction {
  std::optional<std::string> url;  // absolute text
  // False for a navigation that opens a new window.
  bool hasTargetFrame = true;
  bool targetIsMainFrame = true;
  WebNavigationType type = WebNavigationType::other;
};

enum class WebPolicy { allow, cancel };

// A failed load: the cancellation of a load is code -999 whatever the engine's own code was.
struct WebError {
  std::string domain;
  int code = 0;
  std::string localizedDescription;
};
inline constexpr int kWebErrorCancelled = -999;
// A load that received nothing for its request's time-out.
inline constexpr int kWebErrorTimedOut = -1001;
inline constexpr const char* kURLErrorDomain = "NSURLErrorDomain";
inline constexpr const char* kTimedOutDescription = "The request timed out.";
inline constexpr const char* kWebKitErrorDomain = "WebKitErrorDomain";
// The frame load was interrupted by a policy decision (after a refused download).
inline constexpr int kWebErrorFrameLoadInterrupted = 102;

enum class WebMediaCaptureType { camera, microphone, cameraAndMicrophone };

enum class WebViewProperty { title, url, isLoading, estimatedProgress, canGoBack, canGoForward };

// The property observers of a page view: the one its owner sets, and those others add beside it
// for as long as they hold their token.
class WebViewPropertyObservers {
 public:
  void set(std::function<void(WebViewProperty)> observer) { owner_ = std::move(observer); }
  [[nodiscard]] std::shared_ptr<void> add(std::function<void(WebViewProperty)> observer) {
    auto held = std::make_shared<std::function<void(WebViewProperty)>>(std::move(observer));
    std::erase_if(added_, [](const auto& each) { return each.expired(); });
    added_.push_back(held);
    return held;
  }
  void clear() {
    owner_ = nullptr;
    added_.clear();
  }
  // Tells every observer; one may add or release observers meanwhile.
  void notify(WebViewProperty property) const {
    if (owner_) {
      const auto owner = owner_;
      owner(property);
    }
    const auto added = added_;
    for (const auto& each : added) {
      if (const auto observer = each.lock()) (*observer)(property);
    }
  }

 private:
  std::function<void(WebViewProperty)> owner_;
  std::vector<std::weak_ptr<std::function<void(WebViewProperty)>>> added_;
};

// The navigation and UI decisions of a page view's owner, all called on the main thread.
class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  virtual void didStartProvisionalNavigation(WebView&) {}
  // The first main-frame address change after a start, or the end of a load that changed none.
  virtual void didCommitNavigation(WebView&) {}
  virtual void didFinishNavigation(WebView&) {}
  virtual void didFailNavigation(WebView&, const WebError&) {}
  virtual WebPolicy decidePolicyForNavigationAction(WebView&, const WebNavigationAction&) { return WebPolicy::allow; }
  // A download the page asked for (a link, or a response to be saved); it is always cancelled.
  virtual void downloadRequested(WebView&) {}
  virtual void webContentProcessDidTerminate(WebView&) {}
  // A file chooser; it is always answered with no files.
  virtual void runOpenPanel(WebView&) {}
  // True grants the capture.
  virtual bool requestMediaCapturePermission(WebView&, WebMediaCaptureType) { return false; }
  // A page opening a window: the new page view, made with `configuration`, or none to refuse it.
  virtual WebView* createWebView(WebView& opener, const WebViewConfiguration& configuration,
                                 const WebNavigationAction& action) {
    (void)opener, (void)configuration, (void)action;
    return nullptr;
  }
  // A page's script closed its window.
  virtual void webViewDidClose(WebView&) {}
};

// One page view.
class WebView {
 public:
  virtual ~WebView() = default;

  virtual void load(const WebRequest& request) = 0;
  virtual void reload() = 0;
  virtual void stop() = 0;
  virtual void goBack() = 0;
  virtual void goForward() = 0;

  virtual std::optional<std::string> title() const = 0;
  virtual std::optional<std::string> url() const = 0;
  virtual bool isLoading() const = 0;
  virtual double estimatedProgress() const = 0;
  virtual bool canGoBack() const = 0;
  virtual bool canGoForward() const = 0;

  // None clears it. Called while the view's callbacks may be running.
  virtual void setDelegate(WebViewDelegate* delegate) = 0;
  // Told after each change of one of the observed properties.
  virtual void setPropertyObserver(std::function<void(WebViewProperty)> observer) = 0;
  // Told too, beside that observer, until the returned token is released.
  [[nodiscard]] virtual std::shared_ptr<void> observeProperties(std::function<void(WebViewProperty)> observer) = 0;

  // Pauses audio and video in every frame.
  virtual void pauseAllMedia() = 0;
  // Whether the keyboard focus of the active window lies in this view.
  virtual bool containsKeyboardFocus() const = 0;
  virtual const WebViewConfiguration& configuration() const = 0;

  // Runs `script` in the main frame's own world (where the page's objects live) and hands its value
  // to `completion` on the main thread: numbers, flags, texts, records and lists as JSON; none
  // when the script failed or gave nothing.
  virtual void evaluate(const std::string& script, std::function<void(std::optional<nlohmann::json>)> completion) = 0;
};

// The small window of the floating video player: a toolbar (Reload, Return, Open in Default
// Browser, Close) above a failure line and the player's page. Closing it by hand asks first.
class WebVideoPlayerWindow {
 public:
  struct Handlers {
    std::function<void()> reload;
    // The title bar's close button, Return and Close: the window stays until it is closed.
    std::function<void()> requestReturn;
    std::function<void()> openExternally;
    // The window is closing (close() or the application ending).
    std::function<void()> willClose;
  };

  virtual ~WebVideoPlayerWindow() = default;
  virtual void setHandlers(Handlers handlers) = 0;
  // The failure line; none hides it.
  virtual void setStatus(const std::optional<std::string>& text) = 0;
  virtual std::optional<std::string> status() const = 0;
  virtual void makeKeyAndOrderFront() = 0;
  // Closes at once, without asking: the will-close handler runs.
  virtual void close() = 0;
  virtual bool isKeyWindow() const = 0;
  // Makes the window a child of `parent` (the document window), kept above it and hidden while
  // the application is inactive.
  virtual void attachToParent(const WeakWindowHandle& parent) = 0;
};

// A stand-alone window that shows one popup page under a header with its address and an "Open in
// Default Browser" button.
class WebPopupWindow {
 public:
  virtual ~WebPopupWindow() = default;
  virtual void setTitle(const std::string& title) = 0;
  // The header's address text and its tooltip (none: no tooltip).
  virtual void setDestination(const std::string& text, const std::optional<std::string>& toolTip) = 0;
  virtual std::string destination() const = 0;
  virtual void makeKeyAndOrderFront() = 0;
  virtual void orderFront() = 0;
  virtual void orderOut() = 0;
  // Closes the window; its will-close handler runs.
  virtual void close() = 0;
  virtual bool isKeyWindow() const = 0;
  virtual void setOpenExternallyHandler(std::function<void()> handler) = 0;
  virtual void setWillCloseHandler(std::function<void()> handler) = 0;
};

// Makes the page views and popup windows of the browser.
class WebEngine {
 public:
  virtual ~WebEngine() = default;
  // Why the engine cannot run in this process, in words for the writer; none when it can. An
  // engine that fails to start may end the whole process, so the browser asks before it makes its
  // first profile or page view, and makes neither when there is a reason.
  virtual std::optional<std::string> startFailure() = 0;
  virtual std::unique_ptr<WebView> makeWebView(const WebViewConfiguration& configuration) = 0;
  virtual std::unique_ptr<WebPopupWindow> makePopupWindow(WebView& page) = 0;
  virtual std::unique_ptr<WebVideoPlayerWindow> makeVideoPlayerWindow(WebView& page) = 0;
};

}  // namespace wrenloft::platform
