/*
 * Shows one clip's embed page in a separate window and, on a return request, reads the playback
 * position before that window goes. Window actions, the timer and script answers reach the object
 * through weak references to self_, while the web view calls it as its delegate. requestReturn
 * starts a timer and a page script; whichever reports first makes finishReturn close the window
 * and pass on the time. A direct close skips that step, and windowWillClose does the teardown.
 */
#include "web/browser/web_companion_video_player.h"

#include <algorithm>
#include <cctype>

#include "platform/core/main_queue.h"
#include "platform/format/url.h"
#include "web/browser/video_clip.h"
#include "web/browser/website_address.h"

namespace wrenloft {
namespace {

std::string lowered(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::tolower(c); });
  return result;
}

}  // namespace

WebCompanionVideoPlayer::WebCompanionVideoPlayer(platform::WebViewConfiguration configuration, Callbacks callbacks,
                                                 std::string clip, const platform::WeakWindowHandle& parent,
                                                 platform::WebEngine& engine, platform::MainQueue& queue)
    : clip_(std::move(clip)),
      callbacks_(std::move(callbacks)),
      queue_(queue),
      self_(std::make_shared<WebCompanionVideoPlayer*>(this)) {
  configuration.javaScriptCanOpenWindowsAutomatically = false;
  // The handed second plays at once.
  configuration.mediaPlaybackRequiresUserGesture = false;
  webView_ = engine.makeWebView(configuration);
  window_ = engine.makeVideoPlayerWindow(*webView_);
  std::weak_ptr<WebCompanionVideoPlayer*> weak = self_;
  auto run = [weak](void (WebCompanionVideoPlayer::*action)()) {
    return [weak, action] {
      if (auto self = weak.lock()) ((*self)->*action)();
    };
  };
  window_->setHandlers({.reload = run(&WebCompanionVideoPlayer::reloadVideo),
                        .requestReturn = run(&WebCompanionVideoPlayer::requestReturn),
                        .openExternally = run(&WebCompanionVideoPlayer::openExternally),
                        .willClose = run(&WebCompanionVideoPlayer::windowWillClose)});
  if (!parent.expired()) attachToParentWindow(parent);
  webView_->setDelegate(this);
  webView_->setPropertyObserver([weak](platform::WebViewProperty property) {
    if (property != platform::WebViewProperty::url) return;
    if (auto self = weak.lock(); self && (*self)->callbacks_.onPageNavigation) (*self)->callbacks_.onPageNavigation();
  });
}

WebCompanionVideoPlayer::~WebCompanionVideoPlayer() {
  // Dropped first, so handlers, the timer and a pending script answer find nothing to lock while
  // the rest is taken down. onClose is not called from here.
  self_.reset();
  if (returnTimeout_) returnTimeout_->cancel();
  webView_->setPropertyObserver({});
  webView_->setDelegate(nullptr);
  window_->setHandlers({});
}

void WebCompanionVideoPlayer::attachToParentWindow(const platform::WeakWindowHandle& parent) {
  if (closed_) return;
  // Two handles with neither ordered before the other share an owner. The expiry test keeps an
  // empty or dead parent_ from counting as a match, so a first attach goes through.
  const bool same = !parent_.owner_before(parent) && !parent.owner_before(parent_) && !parent_.expired();
  if (same) return;
  parent_ = parent;
  window_->attachToParent(parent);
}

void WebCompanionVideoPlayer::load(const platform::WebRequest& request) {
  lastRequest_ = request;
  window_->makeKeyAndOrderFront();
  webView_->load(request);
}

void WebCompanionVideoPlayer::reloadVideo() {
  if (!lastRequest_ || (callbacks_.canNavigate && !callbacks_.canNavigate())) return;
  window_->setStatus(std::nullopt);
  webView_->load(*lastRequest_);
}

void WebCompanionVideoPlayer::openExternally() {
  if (callbacks_.openInBrowser) callbacks_.openInBrowser();
}

// The player's own getCurrentTime is preferred, with the video element's currentTime as fallback.
// A missing video id passes, a different one gives null; a time of 0 is a valid answer, distinct
// from null.
std::string WebCompanionVideoPlayer::playbackTimeScript(const std::string& clip) {
  return "(() => {\n"
         "    const p = document.getElementById('movie_player');\n"
         "    if (!p || p.classList.contains('ad-showing') || p.classList.contains('ad-interrupting')) return null;\n"
         "    const id = p.getVideoData?.()?.video_id;\n"
         "    if (id && id !== '" + clip + "') return null;\n"
         "    const v = p.querySelector('video');\n"
         "    const time = typeof p.getCurrentTime === 'function' ? p.getCurrentTime() : v?.currentTime;\n"
         "    return v && v.readyState >= 1 && Number.isFinite(time) && time >= 0 ? time : null;\n"
         "})()";
}

void WebCompanionVideoPlayer::requestReturn() {
  if (closed_ || returnID_) return;
  const platform::Uuid id = platform::Uuid::random();
  returnID_ = id;
  returnContext_ = callbacks_.captureReturnContext ? std::optional(callbacks_.captureReturnContext()) : std::nullopt;
  std::weak_ptr<WebCompanionVideoPlayer*> weak = self_;
  // Posted before the script is evaluated, so an answer that came back at once would find the
  // timer to cancel rather than leave it running.
  returnTimeout_ = queue_.postAfter(kReturnTimeout, [weak, id] {
    if (auto self = weak.lock()) (*self)->finishReturn(id, std::nullopt);
  });
  webView_->evaluate(playbackTimeScript(clip_), [weak, id](std::optional<nlohmann::json> answer) {
    auto self = weak.lock();
    if (!self) return;
    std::optional<double> seconds;
    if (answer && answer->is_number()) seconds = answer->get<double>();
    (*self)->finishReturn(id, seconds);
  });
}

void WebCompanionVideoPlayer::finishReturn(const platform::Uuid& id, std::optional<double> seconds) {
  // The timer and the script answer carry the same id. The first to arrive clears returnID_, so
  // the second stops here, as does one that belongs to an earlier request or comes after
  // windowWillClose.
  if (returnID_ != id) return;
  returnID_.reset();
  if (returnTimeout_) returnTimeout_->cancel();
  returnTimeout_.reset();
  // Moved out before the close, since windowWillClose resets returnContext_.
  const std::optional<platform::Uuid> context = std::exchange(returnContext_, std::nullopt);
  // The callbacks are read before closing: the session may let the player go when it closes.
  auto isCurrent = callbacks_.isReturnContextCurrent;
  auto onReturn = callbacks_.onReturnToWeb;
  window_->close();
  if (context && isCurrent && isCurrent(*context) && onReturn) onReturn(seconds);
}

void WebCompanionVideoPlayer::close() {
  if (!closed_) window_->close();
}

void WebCompanionVideoPlayer::windowWillClose() {
  if (closed_) return;
  // Set before the rest, so a repeated call returns at once, onClose runs once and later return,
  // close and attach calls do nothing.
  closed_ = true;
  returnContext_.reset();
  returnID_.reset();
  if (returnTimeout_) returnTimeout_->cancel();
  returnTimeout_.reset();
  webView_->setPropertyObserver({});
  webView_->pauseAllMedia();
  webView_->stop();
  webView_->setDelegate(nullptr);
  // A local copy, called as the last step: the callback may destroy this object, and callbacks_
  // with it, while it runs.
  if (auto onClose = callbacks_.onClose) onClose();
}

void WebCompanionVideoPlayer::didStartProvisionalNavigation(platform::WebView&) {
  if (callbacks_.onPageNavigation) callbacks_.onPageNavigation();
  window_->setStatus(std::nullopt);
}

void WebCompanionVideoPlayer::didFailNavigation(platform::WebView&, const platform::WebError& error) {
  if (error.code == platform::kWebErrorCancelled) return;
  // WebKit reports this when a policy decision turns a load away, so a refusal doesn't put up the
  // error text. Codes are unique only within a domain, hence both tests.
  if (error.domain == platform::kWebKitErrorDomain && error.code == platform::kWebErrorFrameLoadInterrupted) return;
  window_->setStatus(std::string(kCouldNotLoad));
}

void WebCompanionVideoPlayer::webContentProcessDidTerminate(platform::WebView&) {
  window_->setStatus(std::string(kStoppedResponding));
}

platform::WebPolicy WebCompanionVideoPlayer::decidePolicyForNavigationAction(
    platform::WebView&, const platform::WebNavigationAction& action) {
  using platform::WebPolicy;
  if (callbacks_.canNavigate && !callbacks_.canNavigate()) return WebPolicy::cancel;
  // A request without a target frame wants a new window; it is held to the same rule as the main
  // frame.
  if (!action.hasTargetFrame || action.targetIsMainFrame) {
    const std::optional<platform::Url> url = action.url ? platform::Url::parse(*action.url) : std::nullopt;
    if (!url || !url->host()) return WebPolicy::cancel;
    const std::string host = lowered(*url->host());
    const bool playerHost =
        std::find(std::begin(kVideoPlayerHosts), std::end(kVideoPlayerHosts), host) != std::end(kVideoPlayerHosts);
    // Compared whole, not as a prefix: for clip "abc", "/embed/abc" passes while "/embed/abcd" is
    // cancelled.
    const bool embedPath = url->path() == "/embed/" + clip_;
    return playerHost && url->scheme() == "https" && embedPath ? WebPolicy::allow : WebPolicy::cancel;
  }
  // Subframes follow the general rule instead: web addresses, plus about:blank and about:srcdoc
  // because isMainFrame is false.
  return isAllowedNavigationTarget(action.url, false, false) ? WebPolicy::allow : WebPolicy::cancel;
}

}  // namespace wrenloft
