/*
 * Stands in for the web engine in tests without loading or showing anything. FakeWebEngine hands
 * ownership of each view and window to the caller and keeps a plain pointer, through which the
 * test reads recorded calls and triggers events. Requests are stored as counters, flags or saved
 * callbacks, and a saved callback runs only when the test calls it or uses a helper such as
 * answerScript or pressClose.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/web_profile.h"
#include "platform/web/web_view.h"

namespace wrenloft::platform {

// A website data store that records its user agent and answers clearAll when the test says.
class FakeWebProfile final : public WebProfile {
 public:
  void setCustomUserAgent(std::optional<std::string> userAgent) override {
    // The count also rises when the same value is set again, so a test can tell a repeated
    // assignment from none.
    agent = std::move(userAgent);
    ++userAgentAssignments;
  }
  std::optional<std::string> customUserAgent() const override { return agent; }
  // Nothing is cleared and nothing is answered until the test calls pendingClear. A second
  // clearAll before that replaces the first completion, which is then never called by this class.
  void clearAll(std::function<void(bool)> completion) override { pendingClear = std::move(completion); }

  std::optional<std::string> agent;
  int userAgentAssignments = 0;
  std::function<void(bool)> pendingClear;
};

// A page view driven by the test: it records what it was asked and plays the engine's callbacks.
class FakeWebView final : public WebView {
 public:
  explicit FakeWebView(WebViewConfiguration configuration) : configuration_(std::move(configuration)) {}

  // Only records the request: address, title and loading state stay as they are until the test
  // calls finishLoading or a setter.
  void load(const WebRequest& request) override { loads.push_back(request); }
  void reload() override { ++reloads; }
  void stop() override { ++stops; }
  void goBack() override { ++backs; }
  void goForward() override { ++forwards; }
  std::optional<std::string> title() const override { return title_; }
  std::optional<std::string> url() const override { return url_; }
  bool isLoading() const override { return loading_; }
  double estimatedProgress() const override { return progress_; }
  // Fixed at false whatever goBack and goForward have counted, so history is not simulated.
  bool canGoBack() const override { return false; }
  bool canGoForward() const override { return false; }
  // The delegate is not owned; it must outlive the view or be reset to null before it goes away.
  void setDelegate(WebViewDelegate* delegate) override { delegate_ = delegate; }
  void setPropertyObserver(std::function<void(WebViewProperty)> observer) override { observers_.set(std::move(observer)); }
  // The caller receives whatever observers_.add returns as its handle on the observation, while
  // setPropertyObserver returns none.
  std::shared_ptr<void> observeProperties(std::function<void(WebViewProperty)> observer) override {
    return observers_.add(std::move(observer));
  }
  void pauseAllMedia() override { ++pauses; }
  bool containsKeyboardFocus() const override { return hasFocus; }
  const WebViewConfiguration& configuration() const override { return configuration_; }
  void evaluate(const std::string& script, std::function<void(std::optional<nlohmann::json>)> completion) override {
    evaluations.push_back({script, std::move(completion)});
  }

  WebViewDelegate* delegate() const { return delegate_; }
  // Answers the oldest script still waiting.
  void answerScript(std::optional<nlohmann::json> value) {
    // At least one script must be waiting, since front() on an empty vector is undefined. The
    // completion is moved out and its entry erased before the call, because it may call evaluate
    // again and so change the vector while it runs.
    auto completion = std::move(evaluations.front().second);
    evaluations.erase(evaluations.begin());
    completion(std::move(value));
  }

  // A whole page load as the engine reports it: start, commit (the address), finish.
  void finishLoading(const std::string& url, std::optional<std::string> title = std::nullopt);
  void setUrl(std::optional<std::string> url);
  void setTitle(std::optional<std::string> title);
  void setLoading(bool loading);

  std::vector<WebRequest> loads;
  // Script text and its completion, oldest first; answerScript takes from the front.
  std::vector<std::pair<std::string, std::function<void(std::optional<nlohmann::json>)>>> evaluations;
  int reloads = 0, stops = 0, backs = 0, forwards = 0, pauses = 0;
  bool hasFocus = false;

 private:
  void notify(WebViewProperty property) { observers_.notify(property); }

  WebViewConfiguration configuration_;
  WebViewDelegate* delegate_ = nullptr;
  WebViewPropertyObservers observers_;
  std::optional<std::string> title_;
  std::optional<std::string> url_;
  bool loading_ = false;
  double progress_ = 0;
};

// A popup window reduced to flags and texts. Ordering it front makes it visible without making it
// key; only makeKeyAndOrderFront sets both.
class FakeWebPopupWindow final : public WebPopupWindow {
 public:
  void setTitle(const std::string& text) override { title = text; }
  void setDestination(const std::string& text, const std::optional<std::string>& tip) override {
    destinationText = text;
    toolTip = tip;
  }
  std::string destination() const override { return destinationText; }
  void makeKeyAndOrderFront() override { isKey = visible = true; }
  void orderFront() override { visible = true; }
  void orderOut() override { visible = false; }
  void close() override {
    // The state changes before the handler runs, so a handler that looks at the window already
    // finds it closed and hidden.
    closed = true;
    visible = false;
    if (willClose) willClose();
  }
  bool isKeyWindow() const override { return isKey; }
  void setOpenExternallyHandler(std::function<void()> handler) override { openExternally = std::move(handler); }
  void setWillCloseHandler(std::function<void()> handler) override { willClose = std::move(handler); }

  std::string title, destinationText;
  std::optional<std::string> toolTip;
  bool isKey = false, visible = false, closed = false;
  std::function<void()> openExternally, willClose;
};

// A video window that records its status, its parent and how often it was brought forward. Its
// handlers arrive together through setHandlers, and each is checked before use, so a test may
// leave some unset.
class FakeVideoPlayerWindow final : public WebVideoPlayerWindow {
 public:
  void setHandlers(Handlers given) override { handlers = std::move(given); }
  void setStatus(const std::optional<std::string>& text) override { statusText = text; }
  std::optional<std::string> status() const override { return statusText; }
  void makeKeyAndOrderFront() override { isKey = visible = true; ++fronts; }
  void close() override {
    closed = true;
    visible = isKey = false;
    // Called on every close, including a repeated one; `closed` does not guard against a second
    // call.
    if (handlers.willClose) handlers.willClose();
  }
  bool isKeyWindow() const override { return isKey; }
  void attachToParent(const WeakWindowHandle& given) override {
    parent = given;
    ++attachments;
  }
  // The title bar's close button.
  void pressClose() {
    // Only asks for the return: the window stays open unless the handler closes it.
    if (handlers.requestReturn) handlers.requestReturn();
  }

  Handlers handlers;
  std::optional<std::string> statusText;
  WeakWindowHandle parent;
  bool isKey = false, visible = false, closed = false;
  int fronts = 0, attachments = 0;
};

// Makes fake views and windows and keeps a pointer to each for the test.
class FakeWebEngine final : public WebEngine {
 public:
  std::optional<std::string> startFailure() override {
    // Counted whether or not a failure is set; without one the answer is empty, which means the
    // engine can start.
    ++startChecks;
    return failure;
  }
  std::unique_ptr<WebView> makeWebView(const WebViewConfiguration& configuration) override {
    auto view = std::make_unique<FakeWebView>(configuration);
    // The pointer stays valid when ownership moves to the caller, but dangles once the caller
    // destroys the view. Entries are not removed, so a test must not follow one after that; the
    // same holds for windows and players.
    views.push_back(view.get());
    return view;
  }
  std::unique_ptr<WebPopupWindow> makePopupWindow(WebView&) override {
    auto window = std::make_unique<FakeWebPopupWindow>();
    windows.push_back(window.get());
    return window;
  }

  std::unique_ptr<WebVideoPlayerWindow> makeVideoPlayerWindow(WebView&) override {
    auto window = std::make_unique<FakeVideoPlayerWindow>();
    players.push_back(window.get());
    return window;
  }

  std::vector<FakeWebView*> views;
  std::vector<FakeWebPopupWindow*> windows;
  std::vector<FakeVideoPlayerWindow*> players;
  // What startFailure answers, and how often it was asked.
  std::optional<std::string> failure;
  int startChecks = 0;
};

}  // namespace wrenloft::platform
