/*
 * Connects the browser session's callback interface to the coroutine-based blocking coordinator.
 * Asynchronous steps are spawned on the main executor and end in one bool answer, with a thrown
 * error counted as false. Page views are wrapped for the coordinator and kept in a map keyed by
 * the view's address, so that unregistering finds the same wrapper again. The settings' view of
 * the session is a plain forwarder.
 */
#include "web/browser/blocking/coordinator_browser_blocking.h"

#include "platform/core/task.h"
#include "platform/web/content_controller.h"
#include "platform/web/web_view.h"
#include "web/browser/web_companion_session.h"

namespace wrenloft {
namespace {

// A page view as the coordinator serves it: the content controller its configuration carries.
class ServedWebView final : public WebBlockingWebView {
 public:
  // Holds the view by reference, so the view must be unregistered before it is destroyed.
  explicit ServedWebView(platform::WebView& view) : view_(view) {}
  std::shared_ptr<platform::ContentController> contentController() const override {
    return view_.configuration().contentController;
  }
  bool isInKeyWindow() const override { return view_.containsKeyboardFocus(); }
  platform::WebView* webView() const override { return &view_; }
  // Beside the browser session's own observer of the page.
  void observeAddressAndLoading(std::function<void()> changed) override {
    // The old observation ends before a new one starts, so there is at most one per wrapper;
    // passing an empty callback just stops observing.
    observation_.reset();
    if (!changed) return;
    observation_ = view_.observeProperties([changed = std::move(changed)](platform::WebViewProperty property) {
      if (property == platform::WebViewProperty::url || property == platform::WebViewProperty::isLoading) changed();
    });
  }

 private:
  platform::WebView& view_;
  std::shared_ptr<void> observation_;
};

// Runs the coordinator's step and hands its outcome on; a step that fails answers false.
platform::Task<void> answerWhenDone(std::shared_ptr<WebBlockingCoordinator> coordinator,
                                    std::function<platform::Task<bool>(WebBlockingCoordinator&)> step,
                                    std::function<void(bool)> answer) {
  bool outcome = false;
  try {
    outcome = co_await step(*coordinator);
  } catch (const std::exception&) {
    outcome = false;
  }
  // Called outside the try block, so an exception from the callback is not mistaken for a failed
  // step and answered a second time.
  answer(outcome);
}

}  // namespace

CoordinatorBrowserBlocking::CoordinatorBrowserBlocking(std::shared_ptr<WebBlockingCoordinator> coordinator,
                                                       platform::Executor& mainExecutor)
    : coordinator_(std::move(coordinator)), mainExecutor_(mainExecutor) {}

// The coordinator is shared and may outlive this object, so the views still served are withdrawn
// while their wrappers exist.
CoordinatorBrowserBlocking::~CoordinatorBrowserBlocking() {
  for (const auto& [view, served] : served_) coordinator_->unregisterWebView(*served);
}

void CoordinatorBrowserBlocking::prepareForNavigation(platform::WebProfile& profile, std::function<void(bool)> answer) {
  // The profile is captured by reference and used when the task runs, so it must stay alive until
  // the answer arrives.
  platform::spawn(mainExecutor_, answerWhenDone(
                                     coordinator_,
                                     [&profile](WebBlockingCoordinator& coordinator) {
                                       return coordinator.prepareForNavigation(profile);
                                     },
                                     std::move(answer)));
}

void CoordinatorBrowserBlocking::configureWebViewConfiguration(platform::WebViewConfiguration& configuration,
                                                               platform::WebProfile& profile) {
  // Each configuration gets a content controller of its own, so page views do not share one. It is
  // set before the coordinator is called, which installs the filters into the configuration, and
  // ServedWebView later hands out the same controller.
  configuration.contentController = std::make_shared<platform::ContentController>();
  coordinator_->configureWebViewConfiguration(configuration, profile);
}

void CoordinatorBrowserBlocking::registerWebView(platform::WebView& view) {
  auto served = std::make_shared<ServedWebView>(view);
  served_[&view] = served;
  coordinator_->registerWebView(served);
}

void CoordinatorBrowserBlocking::unregisterWebView(platform::WebView& view) {
  const auto found = served_.find(&view);
  if (found == served_.end()) return;
  // The wrapper is moved out and its entry erased before the coordinator is told. The local
  // pointer keeps it alive during the call, and a nested call for the same view would find nothing
  // left to do. An unknown view is ignored.
  const std::shared_ptr<WebBlockingWebView> served = std::move(found->second);
  served_.erase(found);
  coordinator_->unregisterWebView(*served);
}

void CoordinatorBrowserBlocking::applyForReload(platform::WebProfile& profile, bool rollback,
                                                std::function<void(bool)> answer) {
  platform::spawn(mainExecutor_, answerWhenDone(
                                     coordinator_,
                                     [&profile, rollback](WebBlockingCoordinator& coordinator) {
                                       return coordinator.applyForReload(profile, rollback);
                                     },
                                     std::move(answer)));
}

void BrowserBlockingSession::applyBlockingAndReload(bool rollback) { session_.applyBlockingAndReload(rollback); }
bool BrowserBlockingSession::isClearingData() const { return session_.isClearingData(); }
bool BrowserBlockingSession::isClearingHistory() const { return session_.isClearingHistory(); }

}  // namespace wrenloft
